// Loading the pictures and the icon that the stored layout names.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace forms {

// Reads a picture file (typically a resource such as ":/pictures/triangle.wmf")
// and decides by its content: a placeable metafile gives the bitmap it
// stretches, anything else is read as an image file (BMP, ICO, ...).
// A missing, unreadable or undecodable file raises InvalidPicture.
QImage LoadPicture(const QString& path);

// The same for the window icon.
QIcon LoadIcon(const QString& path);

} // namespace forms
