// A form's stored layout: the records a window is built from, with
// properties in the run time's terms (twips, 0x00BBGGRR colours).
#pragma once

#include "forms/runtime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// 0x00BBGGRR; 0x80000000 + n is system colour n.
using Color = std::uint32_t;
inline constexpr Color SystemColor(int n) { return 0x80000000u + static_cast<Color>(n); }

inline constexpr Color WindowBackground = SystemColor(5);
inline constexpr Color WindowText = SystemColor(8);
inline constexpr Color ActiveTitleBarText = SystemColor(9);
inline constexpr Color Highlight = SystemColor(13);
inline constexpr Color ButtonFace = SystemColor(15);
inline constexpr Color ButtonText = SystemColor(18);

enum class ControlClass { CommandButton, Label, OptionButton, Frame, Image, Line };

struct FontRecord {
    std::u16string Name = u"MS Sans Serif";
    Single Size = 8.25f; // points
    bool Bold = false;
    bool Italic = false;
};

// One control of a stored layout. Only what differs from the class's
// defaults need be given.
struct ControlRecord {
    std::string Name;
    ControlClass Class = ControlClass::Label;
    std::string Container; // empty: the form's client area
    int Left = 0, Top = 0, Width = 0, Height = 0; // twips
    bool Visible = true;
    int TabIndex = -1; // -1: no place in the tab order
    int Style = 0;     // 1: graphical button
    std::u16string Caption;
    std::optional<Color> BackColor;
    std::optional<Color> ForeColor;
    FontRecord Font;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // a line's ends, twips
    Color BorderColor = WindowText;
    std::string Picture; // resource path; empty: no picture
    bool Stretch = false;
    std::optional<Color> MaskColor;
};

struct FormRecord {
    std::string Name;
    std::u16string Caption;
    Color BackColor = SystemColor(15);
    Color ForeColor = SystemColor(18);
    int WindowState = 0;     // 2: maximized
    int StartUpPosition = 3; // 3: the system's default place
    int ClientWidth = 0, ClientHeight = 0; // twips, the restored client area
    std::string Icon; // resource path
};

struct Layout {
    FormRecord Form;
    std::vector<ControlRecord> Controls; // stored order
};

} // namespace forms
