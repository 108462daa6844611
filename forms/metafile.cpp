/*
 * Finds the first bitmap that a placeable metafile stretches over its frame, and decodes it on
 * request. The check goes from the outside in: the placeable header, the metafile header, then the
 * chain of records up to the end-of-file record, with lengths tested before the bytes they cover
 * are read. The bitmap's place goes to CheckDib, and the DibLayout that comes back is what the
 * reading function gives to DecodeDib with the same bytes. Failures are returned as an empty
 * result and a message.
 */
#include "forms/metafile.h"

#include "forms/little_endian.h"

namespace forms {
namespace {

using namespace little_endian;

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qint64 kPlaceableHeaderSize = 22;
constexpr qint64 kMetafileHeaderSize = 18;

constexpr quint16 kMetaEof = 0x0000;
constexpr quint16 kMetaStretchDib = 0x0F43;
constexpr quint16 kMetaDibStretchBlt = 0x0B41;

// Parameter bytes before the bitmap in the two bitmap records.
constexpr qint64 kStretchDibFields = 22;
constexpr qint64 kDibStretchBltFields = 20;

// Pads to the given number of digits but does not cut: 0x300 with 4 digits gives 0x0300. The
// prefix is joined after toUpper, which would turn its x into a capital.
QString Hex(quint32 value, int digits)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

std::optional<DibLayout> Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<DibLayout> CheckPlaceableMetafile(const QByteArray& data, QString* error)
{
    const char* p = data.constData();
    const qint64 size = data.size();

    if (size < kPlaceableHeaderSize)
        return Fail(error, QStringLiteral("%1 bytes are too few for a placeable metafile header").arg(size));
    if (U32(p) != kPlaceableKey)
        return Fail(error, QStringLiteral("not a placeable metafile: the key is %1 instead of 0x9AC6CDD7").arg(Hex(U32(p), 8)));
    // The checksum is the XOR of the ten words in front of it, bytes 0 to 19; the stored one lies
    // at byte 20.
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
    // The size counts 16-bit words. It is widened before doubling, as 32 bits could wrap:
    // 0x80000009 words would come out as 18 bytes and pass the tests below.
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
    // Bytes after the declared size stay out of the walk. A size of 12 words gives 24 bytes and an
    // end at 46: just room for the header and a 6-byte end-of-file record at byte 40.
    const qint64 end = kPlaceableHeaderSize + declaredBytes;

    // Walk every record to the end-of-file record; keep the first bitmap.
    qint64 dibOffset = -1;
    qint64 dibSize = 0;
    qint64 offset = kPlaceableHeaderSize + kMetafileHeaderSize;
    for (;;) {
        // A record starts with 4 bytes of size and 2 of function; both can be read once this test
        // has passed.
        if (offset + 6 > end)
            return Fail(error, QStringLiteral("the metafile ends at byte %1 without an end-of-file record").arg(offset));
        const qint64 recordBytes = qint64(U32(p + offset)) * 2;
        const quint16 function = U16(p + offset + 4);
        // This also keeps the walk moving: a size of 0 would leave offset where it is forever.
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
        // Once a bitmap is found, later records are stepped over with just their lengths checked.
        if (dibOffset < 0) {
            qint64 fields = -1;
            // kMetaDibStretchBlt also has a form without a bitmap, told by its length: 0x0B41 >> 8
            // gives 11 parameter words, and 3 for the record's head make 14 words, or 28 bytes.
            // Taken for the other form, it would yield 28 - 6 - 20 = 2 stray bytes as a bitmap.
            if (function == kMetaStretchDib)
                fields = kStretchDibFields;
            else if (function == kMetaDibStretchBlt && recordBytes != ((kMetaDibStretchBlt >> 8) + 3) * 2)
                fields = kDibStretchBltFields; // this form carries a bitmap
            if (fields >= 0) {
                if (recordBytes < 6 + fields) {
                    return Fail(error, QStringLiteral("the bitmap record at byte %1 is too short for its fields")
                                           .arg(offset));
                }
                // Counted from the start of data, not of the record, because CheckDib gets the
                // whole file. A kMetaStretchDib record at byte 40 has its bitmap at 40 + 6 + 22 =
                // 68.
                dibOffset = offset + 6 + fields;
                dibSize = recordBytes - 6 - fields;
            }
        }
        offset += recordBytes;
    }

    if (dibOffset < 0)
        return Fail(error, QStringLiteral("the metafile has no stretched-bitmap record"));
    QString dibError;
    const std::optional<DibLayout> layout = CheckDib(data, dibOffset, dibSize, -1, &dibError);
    if (!layout)
        return Fail(error, QStringLiteral("in its bitmap record, ") + dibError);
    // A caller may reuse one string: no message from an earlier failure is left after a success.
    if (error)
        error->clear();
    return layout;
}

QImage ReadPlaceableMetafile(const QByteArray& data, QString* error)
{
    const std::optional<DibLayout> layout = CheckPlaceableMetafile(data, error);
    if (!layout)
        return {};
    QImage image = DecodeDib(data, *layout);
    // The check has already filled error if it failed and cleared it if it passed, so just a
    // failed decode is left to explain.
    if (image.isNull() && error)
        *error = QStringLiteral("no memory for a bitmap of %1 by %2 pixels").arg(layout->width).arg(layout->height);
    return image;
}

} // namespace forms
