#include "forms/metafile.h"

#include <QtEndian>

#include <cstdlib>

namespace forms {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qint64 kPlaceableHeaderSize = 22;
constexpr qint64 kMetafileHeaderSize = 18;

constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kMetaStretchDib = 0x0F43;
constexpr quint16 kMetaDibStretchBlt = 0x0B41;

// Parameter bytes before the bitmap in the two bitmap records.
constexpr qint64 kStretchDibFields = 22;
constexpr qint64 kDibStretchBltFields = 20;

// Larger than any picture a window shows; keeps a forged header from asking
// for gigabytes before the size check against the data can even be made.
constexpr qint64 kMaxDimension = 32767;

// Little-endian reads from a byte range whose bounds the caller has checked.
quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const char* p) { return qFromLittleEndian<qint32>(p); }

QString Hex(quint32 value, int digits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QImage Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return {};
}

// A 24-bit BI_RGB device-independent bitmap of `size` bytes at `p`.
QImage DecodeDib(const char* p, qint64 size, QString* error)
{
    if (size < 4)
        return Fail(error, QStringLiteral("the bitmap record holds no bitmap header"));
    const quint32 headerSize = U32(p);
    qint64 width = 0;
    qint64 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    qint64 paletteBytes = 0;
    if (headerSize == 12) {
        // BITMAPCOREHEADER: 16-bit sizes, always bottom-up, no compression.
        if (size < 12)
            return Fail(error, QStringLiteral("the bitmap header is cut off"));
        width = U16(p + 4);
        height = U16(p + 6);
        planes = U16(p + 8);
        bitCount = U16(p + 10);
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
               headerSize == 108 || headerSize == 124) {
        if (size < qint64(headerSize))
            return Fail(error, QStringLiteral("the bitmap header of %1 bytes is cut off after %2 bytes")
                                   .arg(headerSize)
                                   .arg(size));
        width = I32(p + 4);
        height = I32(p + 8);
        planes = U16(p + 12);
        bitCount = U16(p + 14);
        compression = U32(p + 16);
        // A 24-bit bitmap may still carry a colour table of this many entries.
        paletteBytes = qint64(U32(p + 32)) * 4;
    } else {
        return Fail(error, QStringLiteral("the bitmap header has an unknown size of %1 bytes").arg(headerSize));
    }

    if (planes != 1)
        return Fail(error, QStringLiteral("the bitmap has %1 colour planes instead of 1").arg(planes));
    if (bitCount != 24)
        return Fail(error, QStringLiteral("the bitmap has %1 bits per pixel; only 24-bit bitmaps are read").arg(bitCount));
    if (compression != 0)
        return Fail(error, QStringLiteral("the bitmap is compressed (method %1); only uncompressed bitmaps are read").arg(compression));
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (width <= 0 || height == 0)
        return Fail(error, QStringLiteral("the bitmap is %1 by %2 pixels: it has no pixels").arg(width).arg(height));
    if (width > kMaxDimension || height > kMaxDimension)
        return Fail(error, QStringLiteral("the bitmap claims an absurd size of %1 by %2 pixels").arg(width).arg(height));

    const qint64 stride = (width * 3 + 3) / 4 * 4;
    const qint64 pixelsStart = qint64(headerSize) + paletteBytes;
    const qint64 needed = pixelsStart + stride * height;
    if (needed > size) {
        return Fail(error, QStringLiteral("the bitmap of %1 by %2 pixels needs %3 bytes but the record holds %4")
                               .arg(width)
                               .arg(height)
                               .arg(needed)
                               .arg(size));
    }

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return Fail(error, QStringLiteral("no memory for a bitmap of %1 by %2 pixels").arg(width).arg(height));
    for (qint64 row = 0; row < height; ++row) {
        const auto* source = reinterpret_cast<const uchar*>(p + pixelsStart + row * stride);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(int(topDown ? row : height - 1 - row)));
        for (qint64 x = 0; x < width; ++x, source += 3)
            target[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

} // namespace

QImage ReadPlaceableMetafile(const QByteArray& data, QString* error)
{
    const char* p = data.constData();
    const qint64 size = data.size();

    if (size < kPlaceableHeaderSize)
        return Fail(error, QStringLiteral("%1 bytes are too few for a placeable metafile header").arg(size));
    if (U32(p) != kPlaceableKey)
        return Fail(error, QStringLiteral("not a placeable metafile: the key is %1 instead of 0x9AC6CDD7").arg(Hex(U32(p), 8)));
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= U16(p + 2 * i);
    if (checksum != U16(p + 20)) {
        return Fail(error, QStringLiteral("the placeable header's checksum is %1 but its words give %2")
                               .arg(Hex(U16(p + 20), 4), Hex(checksum, 4)));
    }
    if (U16(p + 14) == 0)
        return Fail(error, QStringLiteral("the placeable header gives 0 units per inch"));

    if (size < kPlaceableHeaderSize + kMetafileHeaderSize)
        return Fail(error, QStringLiteral("the metafile header is cut off"));
    const char* header = p + kPlaceableHeaderSize;
    const quint16 type = U16(header);
    const quint16 headerWords = U16(header + 2);
    const quint16 version = U16(header + 4);
    const qint64 declaredBytes = qint64(U32(header + 6)) * 2;
    if (type != 1 && type != 2)
        return Fail(error, QStringLiteral("the metafile header has type %1 instead of 1 or 2").arg(type));
    if (headerWords != 9)
        return Fail(error, QStringLiteral("the metafile header claims %1 words instead of 9").arg(headerWords));
    if (version != 0x0100 && version != 0x0300)
        return Fail(error, QStringLiteral("the metafile has unknown version %1").arg(Hex(version, 4)));
    if (declaredBytes < kMetafileHeaderSize)
        return Fail(error, QStringLiteral("the metafile header declares a size of %1 bytes, less than itself").arg(declaredBytes));
    if (kPlaceableHeaderSize + declaredBytes > size) {
        return Fail(error, QStringLiteral("the metafile is cut off: it declares %1 bytes but %2 follow the placeable header")
                               .arg(declaredBytes)
                               .arg(size - kPlaceableHeaderSize));
    }
    const qint64 end = kPlaceableHeaderSize + declaredBytes;

    // Walk every record to the end-of-file record; keep the first bitmap.
    qint64 dibOffset = -1;
    qint64 dibSize = 0;
    qint64 offset = kPlaceableHeaderSize + kMetafileHeaderSize;
    for (;;) {
        if (offset + 6 > end)
            return Fail(error, QStringLiteral("the metafile ends at byte %1 without an end-of-file record").arg(offset));
        const qint64 recordBytes = qint64(U32(p + offset)) * 2;
        const quint16 function = U16(p + offset + 4);
        if (recordBytes < 6) {
            return Fail(error, QStringLiteral("the record at byte %1 has a size of %2 words; a record has at least 3")
                                   .arg(offset)
                                   .arg(recordBytes / 2));
        }
        if (offset + recordBytes > end) {
            return Fail(error, QStringLiteral("the record at byte %1 (function %2) runs %3 bytes past the end of the metafile")
                                   .arg(offset)
                                   .arg(Hex(function, 4))
                                   .arg(offset + recordBytes - end));
        }
        if (function == kMetaEof)
            break;
        if (dibOffset < 0) {
            qint64 fields = -1;
            if (function == kMetaStretchDib)
                fields = kStretchDibFields;
            else if (function == kMetaDibStretchBlt && recordBytes != ((kMetaDibStretchBlt >> 8) + 3) * 2)
                fields = kDibStretchBltFields; // this form carries a bitmap
            if (fields >= 0) {
                if (recordBytes < 6 + fields) {
                    return Fail(error, QStringLiteral("the bitmap record at byte %1 is too short for its fields")
                                           .arg(offset));
                }
                dibOffset = offset + 6 + fields;
                dibSize = recordBytes - 6 - fields;
            }
        }
        offset += recordBytes;
    }

    if (dibOffset < 0)
        return Fail(error, QStringLiteral("the metafile has no stretched-bitmap record"));
    QString dibError;
    QImage image = DecodeDib(p + dibOffset, dibSize, &dibError);
    if (image.isNull())
        return Fail(error, dibError);
    if (error)
        error->clear();
    return image;
}

} // namespace forms
