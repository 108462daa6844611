#include "forms/conversions.h"

#include "forms/runtime_error.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>

#include <cmath>
#include <map>
#include <string>

namespace forms {

namespace {

QPalette::ColorRole SystemRole(int index)
{
    switch (index) {
    case 0: return QPalette::Button;           // scroll bars
    case 1: return QPalette::Window;           // desktop
    case 2: return QPalette::Highlight;        // active title bar
    case 3: return QPalette::Mid;              // inactive title bar
    case 4: return QPalette::Base;             // menu
    case 5: return QPalette::Base;             // window background
    case 6: return QPalette::Shadow;           // window frame
    case 7: return QPalette::Text;             // menu text
    case 8: return QPalette::Text;             // window text
    case 9: return QPalette::HighlightedText;  // active title bar text
    case 10: return QPalette::Button;          // active border
    case 11: return QPalette::Button;          // inactive border
    case 12: return QPalette::Mid;             // application workspace
    case 13: return QPalette::Highlight;       // highlight
    case 14: return QPalette::HighlightedText; // highlighted text
    case 15: return QPalette::Button;          // button face
    case 16: return QPalette::Dark;            // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;      // button text
    case 19: return QPalette::Midlight;        // inactive title bar text
    case 20: return QPalette::Light;           // button highlight
    case 21: return QPalette::Shadow;          // dark 3-D shadow
    case 22: return QPalette::Midlight;        // light 3-D
    case 23: return QPalette::ToolTipText;     // tooltip text
    case 24: return QPalette::ToolTipBase;     // tooltip background
    default: return QPalette::NColorRoles;
    }
}

} // namespace

int TwipsToPixels(double twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

QColor ToQColor(Color color)
{
    if (color & 0x80000000u) {
        const int index = static_cast<int>(color & 0x00FFFFFFu);
        const QPalette::ColorRole role = SystemRole(index);
        if (role == QPalette::NColorRoles)
            Raise(ErrorKind::PropertyCallFailed, "no system colour " + std::to_string(index));
        return QApplication::palette().color(QPalette::Active, role);
    }
    if (color > 0x00FFFFFFu)
        Raise(ErrorKind::PropertyCallFailed, "invalid colour value");
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

std::uint32_t ShownRgb(Color color)
{
    return ToQColor(color).rgb() & 0x00FFFFFFu;
}

QFont ToQFont(const FontRecord& record)
{
    QFont font;
    // Metric-compatible and common faces that carry Cyrillic letters.
    font.setFamilies({QString::fromStdU16String(record.Name), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(record.Size);
    font.setBold(record.Bold);
    font.setItalic(record.Italic);
    return font;
}

QStringList InstalledFace(const QStringList& faces)
{
    // Asked once per face.
    static std::map<QString, bool> installed;
    for (const QString& face : faces) {
        const auto [known, added] = installed.try_emplace(face, false);
        if (added)
            known->second = QFontDatabase::hasFamily(face);
        if (known->second)
            return {face};
    }
    return faces;
}

} // namespace forms
