// Little-endian reads from a byte range whose bounds the caller has checked,
// for the readers of the picture files.
#pragma once

#include <QtEndian>

namespace forms::little_endian {

inline quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
inline qint32 I32(const char* p) { return qFromLittleEndian<qint32>(p); }

} // namespace forms::little_endian
