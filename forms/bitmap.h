// The bitmaps inside the picture files. A 24-bit bitmap is checked from its
// header, without touching its pixels, long before it is decoded; an icon is
// small and decoded as it is read.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace forms {

// Where the pixels of a checked 24-bit bitmap lie in the bytes holding it.
struct DibLayout {
    qint64 pixels = 0; // offset of the first stored row
    qint64 stride = 0; // bytes from one stored row to the next
    int width = 0;
    int height = 0;
    bool topDown = false;
};

// Checks the uncompressed 24-bit device-independent bitmap of `size` bytes
// at `offset` in `data`: its header, and that all its pixels are there.
// `pixelsAt` is where the pixels start from `offset`, or negative for right
// after the header and colour table. On failure: nothing, and *error says
// why in plain words.
std::optional<DibLayout> CheckDib(const QByteArray& data, qint64 offset, qint64 size, qint64 pixelsAt,
                                  QString* error);

// A BMP file: its file header, then a bitmap as CheckDib takes it.
std::optional<DibLayout> CheckBmpFile(const QByteArray& data, QString* error);

// The pixels of a checked bitmap. Null only when they may not be allocated
// (no memory, or beyond the image allocation limit that Qt's readers keep).
QImage DecodeDib(const QByteArray& data, const DibLayout& layout);

// Whether the decoded bitmap fits the image allocation limit.
bool WithinAllocationLimit(const DibLayout& layout);

// Whether the data starts as an icon file does.
bool IsIconFile(const QByteArray& data);

// The first image of an icon file, of 1, 4 or 8 bits with a colour table,
// transparent where its mask is set. On failure: a null image, and *error
// says why.
QImage ReadIcon(const QByteArray& data, QString* error);

} // namespace forms
