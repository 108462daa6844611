/*
 * Encodes images as Windows BMP, placeable WMF and icon data, building the bytes in memory and
 * leaving the writing to disk to the caller. Values are appended in order through the Put helpers,
 * so the sequence of calls is the file layout. Dib24 supplies the body that Bmp24 and
 * PlaceableMetafile wrap in their own headers; IconImage16 makes the block that IcoFile embeds and
 * IconGroup describes.
 */
#include "writers.h"

#include <QtEndian>

namespace generator {
namespace {

// 96 dots per inch, as pixels per metre.
constexpr qint32 kPixelsPerMetre = 3780;

void PutU8(QByteArray& out, quint8 v) { out.append(char(v)); }

// Low byte first whatever the machine's byte order: 0x0107 is stored as 07 01.
void PutU16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void PutU32(QByteArray& out, quint32 v)
{
    PutU16(out, quint16(v & 0xFFFF));
    PutU16(out, quint16(v >> 16));
}

void PutInfoHeader(QByteArray& out, qint32 width, qint32 height, quint16 bitCount,
                   quint32 imageSize, qint32 pixelsPerMetre)
{
    // The header's own length in bytes; the fields below add up to it.
    PutU32(out, 40);
    PutU32(out, quint32(width));
    PutU32(out, quint32(height));
    PutU16(out, 1);          // planes
    PutU16(out, bitCount);
    PutU32(out, 0);          // BI_RGB
    PutU32(out, imageSize);
    PutU32(out, quint32(pixelsPerMetre));
    PutU32(out, quint32(pixelsPerMetre));
    PutU32(out, 0);          // colours used: all
    PutU32(out, 0);          // colours important: all
}

// Rows are padded to a multiple of 4 bytes: 218 pixels need 654 and get 656, while 180 need 540
// and stay at 540.
int Stride24(int width) { return (width * 3 + 3) / 4 * 4; }

} // namespace

// The order matters: IconImage16 writes this table into the icon and stores positions in it as
// pixel values.
QVector<QRgb> Windows16Palette()
{
    return {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
}

QByteArray Dib24(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const int stride = Stride24(width);
    QByteArray out;
    out.reserve(40 + stride * height);
    PutInfoHeader(out, width, height, 24, quint32(stride * height), kPixelsPerMetre);
    // A positive height in the header means the bottom row is stored first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            // The format wants blue, green, red. Alpha is dropped.
            PutU8(out, quint8(qBlue(p)));
            PutU8(out, quint8(qGreen(p)));
            PutU8(out, quint8(qRed(p)));
        }
        for (int pad = width * 3; pad < stride; ++pad)
            PutU8(out, 0);
    }
    return out;
}

QByteArray Bmp24(const QImage& image)
{
    const QByteArray dib = Dib24(image);
    QByteArray out;
    out.append("BM", 2);
    PutU32(out, quint32(14 + dib.size()));
    PutU16(out, 0);
    PutU16(out, 0);
    // Offset of the pixels: both headers, with no colour table at 24 bits.
    PutU32(out, 14 + 40);
    out.append(dib);
    return out;
}

QByteArray PlaceableMetafile(const QImage& image, int frameWidth, int frameHeight)
{
    const QByteArray dib = Dib24(image);

    // Records, each a 32-bit size in words, a 16-bit function, then its fields.
    QByteArray records;
    // META_SETSTRETCHBLTMODE, COLORONCOLOR: the stretch drops rows and columns
    // rather than blending them, as pictures of drawings want.
    PutU32(records, 4);
    PutU16(records, 0x0107);
    PutU16(records, 3);
    // META_STRETCHDIB over the whole frame, in frame units.
    const quint32 stretchWords = quint32((28 + dib.size()) / 2);
    PutU32(records, stretchWords);
    PutU16(records, 0x0F43);
    PutU32(records, 0x00CC0020); // SRCCOPY
    PutU16(records, 0);          // DIB_RGB_COLORS
    // The record stores its parameters in reverse of the function call, hence height before width
    // and y before x.
    PutU16(records, quint16(image.height()));
    PutU16(records, quint16(image.width()));
    PutU16(records, 0);          // source y
    PutU16(records, 0);          // source x
    PutU16(records, quint16(frameHeight));
    PutU16(records, quint16(frameWidth));
    PutU16(records, 0);          // destination y
    PutU16(records, 0);          // destination x
    records.append(dib);
    // META_EOF
    PutU32(records, 3);
    PutU16(records, 0x0000);

    QByteArray out;
    // Placeable header; its checksum is the XOR of its first ten words.
    PutU32(out, 0x9AC6CDD7);
    PutU16(out, 0);              // handle
    PutU16(out, 0);              // left
    PutU16(out, 0);              // top
    PutU16(out, quint16(frameWidth));
    PutU16(out, quint16(frameHeight));
    PutU16(out, 1440);
    PutU32(out, 0);
    quint16 checksum = 0;
    // Reads back the 20 bytes written so far, so the fields above must be complete before this
    // runs.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(out.constData() + 2 * i);
    PutU16(out, checksum);

    // Metafile header: on-disk, 9 words, version 3.0.
    PutU16(out, 1);
    PutU16(out, 9);
    PutU16(out, 0x0300);
    // Counts words from this header on, without the 22-byte placeable header. For a 218 x 153
    // image that is 9 + 4 + 50218 + 3 = 50234.
    PutU32(out, quint32(9 + records.size() / 2));
    PutU16(out, 0);              // objects
    PutU32(out, stretchWords);   // largest record
    PutU16(out, 0);
    out.append(records);
    return out;
}

QByteArray IconImage16(const QImage& source, QString* error)
{
    // Gives unpremultiplied colours, so they can be compared with the palette directly.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const QVector<QRgb> palette = Windows16Palette();
    // Four bits a pixel, rounded up to 32-bit units: 32 pixels take 16 bytes a row, and 4 in the
    // one-bit mask.
    const int colourStride = (width * 4 + 31) / 32 * 4;
    const int maskStride = (width + 31) / 32 * 4;

    QByteArray out;
    // The height is doubled because the block holds the colour rows and the mask rows one after
    // the other.
    PutInfoHeader(out, width, height * 2, 4, quint32((colourStride + maskStride) * height), 0);
    for (QRgb c : palette) {
        PutU8(out, quint8(qBlue(c)));
        PutU8(out, quint8(qGreen(c)));
        PutU8(out, quint8(qRed(c)));
        PutU8(out, 0);
    }

    QByteArray colours(colourStride * height, '\0');
    QByteArray mask(maskStride * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y; // bottom-up
        for (int x = 0; x < width; ++x) {
            const QRgb p = image.pixel(x, y);
            int index = 0;
            if (qAlpha(p) == 0) {
                // A set mask bit means transparent, the leftmost pixel being the highest bit: x =
                // 10 sets 0x20 in byte 1. The colour index stays 0, as the format expects there.
                mask[row * maskStride + x / 8] = char(mask[row * maskStride + x / 8] | (0x80 >> (x % 8)));
            } else {
                index = int(palette.indexOf(qRgb(qRed(p), qGreen(p), qBlue(p))));
                // One mask bit cannot express partial transparency, so such a pixel is refused
                // like a foreign colour.
                if (qAlpha(p) != 255 || index < 0) {
                    if (error)
                        *error = QStringLiteral("icon pixel (%1, %2) is not a palette colour").arg(x).arg(y);
                    return {};
                }
            }
            char& byte = colours[row * colourStride + x / 2];
            // Two pixels share a byte, the even x in the high half: index 6 followed by 15 gives
            // 0x6F. The other half is preserved.
            byte = char(x % 2 == 0 ? (byte & 0x0F) | (index << 4) : (byte & 0xF0) | index);
        }
    }
    out.append(colours);
    out.append(mask);
    return out;
}

QByteArray IcoFile(const QByteArray& iconImage, int width, int height)
{
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 1);  // icon
    PutU16(out, 1);  // one image
    // One byte holds the size; 256 wraps to 0, which the format reads as 256.
    PutU8(out, quint8(width));
    PutU8(out, quint8(height));
    PutU8(out, 16);  // colours
    PutU8(out, 0);
    PutU16(out, 1);  // planes
    PutU16(out, 4);  // bits per pixel
    PutU32(out, quint32(iconImage.size()));
    // Offset of the image: 6 bytes of directory and one 16-byte entry.
    PutU32(out, 6 + 16);
    out.append(iconImage);
    return out;
}

// The same directory as in IcoFile, but the entry ends in a 16-bit resource id instead of a 32-bit
// offset, and the image is not appended. That makes 6 + 14 = 20 bytes.
QByteArray IconGroup(const QByteArray& iconImage, int width, int height, quint16 iconId)
{
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU8(out, quint8(width));
    PutU8(out, quint8(height));
    PutU8(out, 16);
    PutU8(out, 0);
    PutU16(out, 1);
    PutU16(out, 4);
    PutU32(out, quint32(iconImage.size()));
    PutU16(out, iconId);
    return out;
}

} // namespace generator
