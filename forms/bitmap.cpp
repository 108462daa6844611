/*
 * Turns the bytes of 24-bit BMP pictures and of 1, 4 and 8-bit icons into QImages, refusing
 * damaged input with a message. Bitmaps go in two steps: CheckBmpFile or CheckDib proves that
 * header and pixels lie within the data and returns a DibLayout, and DecodeDib then copies rows
 * without checking again. Icons are checked and decoded in one pass by ReadIcon. Sizes are
 * computed in 64 bits, so that 32-bit header fields cannot wrap.
 */
#include "forms/bitmap.h"

#include "forms/little_endian.h"

#include <QImageIOHandler>
#include <QImageReader>

#include <cstdlib>

namespace forms {
namespace {

using namespace little_endian;

// Larger than any picture a window shows; keeps a forged header from asking
// for gigabytes before the size check against the data can even be made.
constexpr qint64 kMaxDimension = 32767;
constexpr qint64 kBmpFileHeaderSize = 14;
constexpr qint64 kIconDirSize = 6;
constexpr qint64 kIconEntrySize = 16;
constexpr qint64 kMaxIconDimension = 256;

// Returns the empty value of T, which is no layout for an optional and a null image for QImage.
// Callers that need no message pass a null error.
template <typename T>
T Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return {};
}

} // namespace

bool WithinAllocationLimit(const DibLayout& layout)
{
    // Measured as Qt's own readers measure it, in whole megabytes of RGB32.
    const qint64 limit = QImageReader::allocationLimit();
    // A limit of 0 means none. At 256 MB, 8000 by 8000 pixels take 256,000,000 bytes and pass;
    // 8200 by 8200 take 268,960,000, more than 268,435,456, and fail.
    return limit == 0 || qint64(layout.width) * layout.height * 4 <= (limit << 20);
}

// The caller guarantees that size bytes from offset on lie within data. pixelsAt counts from the
// bitmap header; a negative value means that the pixels follow the header and colour table
// directly. The layout returned counts from the start of data instead.
std::optional<DibLayout> CheckDib(const QByteArray& data, qint64 offset, qint64 size, qint64 pixelsAt,
                                  QString* error)
{
    using Result = std::optional<DibLayout>;
    const char* p = data.constData() + offset;
    if (size < 4)
        return Fail<Result>(error, QStringLiteral("there is no bitmap header"));
    const quint32 headerSize = U32(p);
    qint64 width = 0;
    qint64 height = 0;
    quint16 planes = 0;
    quint16 bitCount = 0;
    quint32 compression = 0;
    // Stays 0 for the 12-byte header, which has no colour count. For the others the count is
    // widened before it is multiplied by 4.
    qint64 paletteBytes = 0;
    if (headerSize == 12) {
        // BITMAPCOREHEADER: 16-bit sizes, always bottom-up, no compression.
        if (size < 12)
            return Fail<Result>(error, QStringLiteral("the bitmap header is cut off"));
        width = U16(p + 4);
        height = U16(p + 6);
        planes = U16(p + 8);
        bitCount = U16(p + 10);
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 ||
               headerSize == 108 || headerSize == 124) {
        if (size < qint64(headerSize))
            return Fail<Result>(error, QStringLiteral("the bitmap header of %1 bytes is cut off after %2 bytes")
                                           .arg(headerSize)
                                           .arg(size));
        // Signed, unlike in the 12-byte header: a negative height marks rows stored from the top
        // down.
        width = I32(p + 4);
        height = I32(p + 8);
        planes = U16(p + 12);
        bitCount = U16(p + 14);
        compression = U32(p + 16);
        // A 24-bit bitmap may still carry a colour table of this many entries.
        paletteBytes = qint64(U32(p + 32)) * 4;
    } else {
        return Fail<Result>(error,
                            QStringLiteral("the bitmap header has an unknown size of %1 bytes").arg(headerSize));
    }

    if (planes != 1)
        return Fail<Result>(error, QStringLiteral("the bitmap has %1 colour planes instead of 1").arg(planes));
    if (bitCount != 24)
        return Fail<Result>(
            error, QStringLiteral("the bitmap has %1 bits per pixel; only 24-bit bitmaps are read").arg(bitCount));
    if (compression != 0)
        return Fail<Result>(
            error,
            QStringLiteral("the bitmap is compressed (method %1); only uncompressed bitmaps are read").arg(compression));
    const bool topDown = height < 0;
    // Taken in 64 bits, so even the lowest 32-bit height has a positive counterpart, which the
    // size limit then refuses.
    height = std::llabs(height);
    if (width <= 0 || height == 0)
        return Fail<Result>(error,
                            QStringLiteral("the bitmap is %1 by %2 pixels: it has no pixels").arg(width).arg(height));
    if (width > kMaxDimension || height > kMaxDimension)
        return Fail<Result>(
            error, QStringLiteral("the bitmap claims an absurd size of %1 by %2 pixels").arg(width).arg(height));

    // Rows are padded to four bytes: 5 pixels take 15 bytes and a stride of 16, 4 pixels take 12
    // and need no padding.
    const qint64 stride = (width * 3 + 3) / 4 * 4;
    if (pixelsAt >= 0 && pixelsAt < qint64(headerSize))
        return Fail<Result>(error, QStringLiteral("the pixels are said to start at byte %1, inside the %2-byte header")
                                       .arg(pixelsAt)
                                       .arg(headerSize));
    // A stated start wins over the computed one, so a gap between colour table and pixels is
    // accepted.
    const qint64 pixelsStart = pixelsAt >= 0 ? pixelsAt : qint64(headerSize) + paletteBytes;
    // With a 40-byte header, no colour table and 5 by 2 pixels this is 40 + 16 * 2 = 72 bytes. The
    // last row must have its padding too.
    const qint64 needed = pixelsStart + stride * height;
    if (needed > size) {
        return Fail<Result>(error, QStringLiteral("the bitmap of %1 by %2 pixels needs %3 bytes but %4 are there")
                                       .arg(width)
                                       .arg(height)
                                       .arg(needed)
                                       .arg(size));
    }
    // The size limit above makes the casts to int exact.
    const DibLayout layout{offset + pixelsStart, stride, int(width), int(height), topDown};
    if (!WithinAllocationLimit(layout))
        return Fail<Result>(error, QStringLiteral("the bitmap of %1 by %2 pixels is larger than an image may be (%3 MB)")
                                       .arg(width)
                                       .arg(height)
                                       .arg(QImageReader::allocationLimit()));
    return layout;
}

// The size field in the file header is not consulted; the real length of the data sets the bounds.
std::optional<DibLayout> CheckBmpFile(const QByteArray& data, QString* error)
{
    using Result = std::optional<DibLayout>;
    const qint64 size = data.size();
    if (size < kBmpFileHeaderSize)
        return Fail<Result>(error, QStringLiteral("%1 bytes are too few for a BMP file header").arg(size));
    if (!data.startsWith("BM"))
        return Fail<Result>(error, QStringLiteral("not a BMP file"));
    const qint64 pixels = U32(data.constData() + 10);
    // The lower bound matters for the call below: a start inside the file header would become
    // negative, which CheckDib takes as "not stated".
    if (pixels < kBmpFileHeaderSize || pixels > size)
        return Fail<Result>(error, QStringLiteral("the pixels are said to start at byte %1 of %2").arg(pixels).arg(size));
    // Both numbers are shifted to count from the bitmap header: pixels at byte 54 of the file
    // become 40.
    return CheckDib(data, kBmpFileHeaderSize, size - kBmpFileHeaderSize, pixels - kBmpFileHeaderSize, error);
}

// Needs a layout that CheckDib or CheckBmpFile returned for this same data. A null image means
// that the memory was refused.
QImage DecodeDib(const QByteArray& data, const DibLayout& layout)
{
    QImage image;
    if (!QImageIOHandler::allocateImage(QSize(layout.width, layout.height), QImage::Format_RGB32, &image))
        return {};
    for (int row = 0; row < layout.height; ++row) {
        const auto* source = reinterpret_cast<const uchar*>(data.constData() + layout.pixels + row * layout.stride);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(layout.topDown ? row : layout.height - 1 - row));
        // Pixels are stored as blue, green, red. qRgb reorders them and sets the alpha byte to
        // 255.
        for (int x = 0; x < layout.width; ++x, source += 3)
            target[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

// Tests the first two words only, 0 and then type 1 for icons; cursor files carry type 2 and are
// refused.
bool IsIconFile(const QByteArray& data)
{
    return data.size() >= 4 && U16(data.constData()) == 0 && U16(data.constData() + 2) == 1;
}

// Reads the first image of the file and ignores any further entries. Failure gives a null image.
QImage ReadIcon(const QByteArray& data, QString* error)
{
    const char* p = data.constData();
    const qint64 size = data.size();
    if (size < kIconDirSize + kIconEntrySize || !IsIconFile(data))
        return Fail<QImage>(error, QStringLiteral("not an icon file"));
    if (U16(p + 4) == 0)
        return Fail<QImage>(error, QStringLiteral("the icon file holds no image"));
    const qint64 bytes = U32(p + kIconDirSize + 8);
    const qint64 offset = U32(p + kIconDirSize + 12);
    // offset is tested first, so size - offset is not negative, and no sum of two untrusted
    // numbers is needed.
    if (offset > size || bytes > size - offset)
        return Fail<QImage>(error, QStringLiteral("the icon's image of %1 bytes at byte %2 runs past the end of the file")
                                       .arg(bytes)
                                       .arg(offset));
    const char* h = p + offset;
    // The order counts: the header size is read only once 40 bytes are known to be there, and the
    // header must then fit into the image's own bytes.
    if (bytes < 40 || U32(h) < 40 || U32(h) > bytes)
        return Fail<QImage>(error, QStringLiteral("the icon's image has no bitmap header"));
    const qint64 headerSize = U32(h);
    const qint64 width = I32(h + 4);
    const qint64 doubleHeight = I32(h + 8); // colour rows, then mask rows
    const quint16 planes = U16(h + 12);
    const quint16 bitCount = U16(h + 14);
    // An odd height cannot be split into equally many colour and mask rows. The limits also keep
    // the products below small.
    if (width <= 0 || width > kMaxIconDimension || doubleHeight <= 0 || doubleHeight % 2 != 0 ||
        doubleHeight > 2 * kMaxIconDimension)
        return Fail<QImage>(
            error, QStringLiteral("the icon claims a size of %1 by %2 pixels").arg(width).arg(doubleHeight / 2.0));
    if (planes != 1 || U32(h + 16) != 0)
        return Fail<QImage>(error, QStringLiteral("the icon's bitmap has %1 planes or is compressed").arg(planes));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        return Fail<QImage>(error, QStringLiteral("the icon has %1 bits per pixel; 1, 4 and 8 are read").arg(bitCount));
    const qint64 height = doubleHeight / 2;
    // A count of 0 stands for the full table, so 4 bits per pixel mean 16 colours.
    const qint64 tableColours = U32(h + 32) ? qint64(U32(h + 32)) : qint64(1) << bitCount;
    if (tableColours > 256)
        return Fail<QImage>(error, QStringLiteral("the icon claims %1 colours").arg(tableColours));
    // Rows are padded to 32 bits: 20 pixels of 4 bits are 80 bits, so 3 words or 12 bytes; their
    // mask row takes 4 bytes.
    const qint64 colourStride = (width * bitCount + 31) / 32 * 4;
    const qint64 maskStride = (width + 31) / 32 * 4;
    const qint64 colours = headerSize + tableColours * 4;
    // Offsets count from the header. For 16 by 16 pixels with 16 colours the table starts at 40,
    // the colour rows at 104 and the mask at 232, and the image needs 296 bytes.
    const qint64 mask = colours + colourStride * height;
    if (mask + maskStride * height > bytes)
        return Fail<QImage>(error, QStringLiteral("the icon's image needs %1 bytes but holds %2")
                                       .arg(mask + maskStride * height)
                                       .arg(bytes));

    // Pixels are either 0 or fully opaque, so the premultiplied values equal the plain ones.
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Fail<QImage>(error, QStringLiteral("no memory for the icon"));
    const auto* table = reinterpret_cast<const uchar*>(h + headerSize);
    for (qint64 y = 0; y < height; ++y) {
        const qint64 row = height - 1 - y; // stored bottom-up
        const auto* bits = reinterpret_cast<const uchar*>(h + colours + row * colourStride);
        const auto* maskBits = reinterpret_cast<const uchar*>(h + mask + row * maskStride);
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 is byte 1, shifted by 5.
            // Such a pixel is skipped before its colour index is looked at.
            if ((maskBits[x / 8] >> (7 - x % 8)) & 1) {
                target[x] = 0; // shows what lies behind
                continue;
            }
            const qint64 bit = x * bitCount;
            // With 4 bits per pixel, x = 2 starts at bit 8 and takes the upper half of byte 1
            // (shift 4), x = 3 the lower half (shift 0). The mask removes the neighbours to the
            // left.
            const int index = (bits[bit / 8] >> (8 - bitCount - bit % 8)) & ((1 << bitCount) - 1);
            // A table may hold fewer colours than the bits can express, and an index beyond it
            // would read pixel data as a colour.
            if (index >= tableColours)
                return Fail<QImage>(
                    error, QStringLiteral("an icon pixel takes colour %1 of a table of %2").arg(index).arg(tableColours));
            // Entries are four bytes: blue, green, red and one that is not read.
            const uchar* entry = table + 4 * index;
            target[x] = qRgb(entry[2], entry[1], entry[0]);
        }
    }
    // Clears any message left in the caller's string by an earlier attempt, so empty text means
    // success.
    if (error)
        error->clear();
    return image;
}

} // namespace forms
