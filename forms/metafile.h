// Reading the bitmap out of a placeable Windows metafile: the pictures of the
// image controls are metafiles that stretch one 24-bit bitmap over their frame.
#pragma once

#include "forms/bitmap.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace forms {

// Checks the whole metafile and its bitmap's header without decoding the
// pixels: where they lie in `data`. On failure: nothing, and *error (if
// given) says what is wrong in plain words.
std::optional<DibLayout> CheckPlaceableMetafile(const QByteArray& data, QString* error = nullptr);

// The bitmap that a placeable metafile stretches over its frame.
// On failure: a null QImage, and *error (if given) says what is wrong in plain words.
QImage ReadPlaceableMetafile(const QByteArray& data, QString* error = nullptr);

} // namespace forms
