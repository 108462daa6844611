// Reading the bitmap out of a placeable Windows metafile: the pictures of the
// image controls are metafiles that stretch one 24-bit bitmap over their frame.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace forms {

// The bitmap that a placeable metafile stretches over its frame.
// On failure: a null QImage, and *error (if given) says what is wrong in plain words.
QImage ReadPlaceableMetafile(const QByteArray& data, QString* error = nullptr);

} // namespace forms
