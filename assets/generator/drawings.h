// The drawings of the window icon and of the seven pictures.
#pragma once

#include <QImage>
#include <QString>

namespace generator {

// Outline fonts, loaded from files so that the drawings do not depend on
// what the font configuration of the machine would pick.
struct Fonts {
    QString sansItalic;
    QString sansUpright;
    QString serifUpright;
    QString serifItalic;
};

// Finds the fonts in the usual system folders; on failure, says which is missing.
bool FindFonts(Fonts* fonts, QString* error);

// 32x32 ARGB: fully transparent outside the drawing, else a palette colour.
QImage DrawWindowIcon();

QImage DrawTriangle(const Fonts& fonts);          // 218x153
QImage DrawFormulas(const Fonts& fonts);          // 223x297
QImage DrawBcOverBa(const Fonts& fonts);          // 97x52
QImage DrawBcOverAc(const Fonts& fonts);          // 133x69
QImage DrawScaleneTriangle(const Fonts& fonts);   // 180x132
QImage DrawSideRatiosCrop(const Fonts& fonts);    // 112x303
QImage DrawSideRatios(const Fonts& fonts);        // 178x334

} // namespace generator
