// File writers for the pictures: every byte is laid down here, so the files
// come out the same on every machine and in exactly the classic layouts.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QVector>

namespace generator {

// The standard 16-colour palette of Windows, in palette order.
QVector<QRgb> Windows16Palette();

// A 24-bit bottom-up DIB: 40-byte BITMAPINFOHEADER, no palette, rows padded
// to four bytes.
QByteArray Dib24(const QImage& image);

// A BMP file: 14-byte file header followed by Dib24.
QByteArray Bmp24(const QImage& image);

// A placeable metafile at 1440 units per inch whose frame is
// frameWidth by frameHeight units and that stretches `image` over it.
QByteArray PlaceableMetafile(const QImage& image, int frameWidth, int frameHeight);

// The image entry of a one-image ICO: BITMAPINFOHEADER (double height),
// 16-colour palette, 4-bit colour rows and the 1-bit AND mask.
// Fully transparent pixels become colour 0 with the mask bit set; every
// other pixel must be exactly one of the 16 palette colours.
QByteArray IconImage16(const QImage& image, QString* error);

// A one-image ICO file holding `iconImage` (as made by IconImage16).
QByteArray IcoFile(const QByteArray& iconImage, int width, int height);

// The RT_GROUP_ICON data of a group whose one entry is icon `iconId`.
QByteArray IconGroup(const QByteArray& iconImage, int width, int height, quint16 iconId);

} // namespace generator
