// From the run time's terms to Qt's: twips to pixels, stored colours and
// fonts to the ones shown.
#pragma once

#include "forms/layout.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include <cstdint>

namespace forms {

// Twips to device-independent pixels for a logical DPI.
int TwipsToPixels(double twips, double logicalDpi);

// System colours come from the desktop's palette; an unknown system colour
// or a value beyond 0x00FFFFFF raises.
QColor ToQColor(Color color);

// The colour shown for a run-time colour, as 0x00RRGGBB. Exposed for tests.
std::uint32_t ShownRgb(Color color);

// The stored face first, then faces that can stand in for it.
QFont ToQFont(const FontRecord& record);

// The first of a font's faces that is installed, alone: Qt would search all
// fonts for a missing face before trying the next, and for the fallbacks of
// the face it takes whenever more faces follow. With none installed, the
// faces stay for Qt to fall back from.
QStringList InstalledFace(const QStringList& faces);

} // namespace forms
