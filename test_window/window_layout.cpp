/*
 * Holds the test window's stored appearance as data: one form record and one record for each
 * control, with captions, positions in twips, colours, fonts and starting visibility. WindowLayout
 * builds the whole set once through Build and hands out the same object from then on. Form1 looks
 * the controls up by name and class, so the names here must stay those it asks for. The three long
 * captions are put together by public functions that Build calls too, so whoever checks a caption
 * compares the very text that is stored.
 */
#include "test_window/window_layout.h"

namespace test_window {

using forms::ControlClass;
using forms::ControlRecord;
using forms::FontRecord;

namespace {

std::u16string Blanks(std::size_t count)
{
    // Parentheses, not braces: with braces the initializer-list constructor would be chosen and
    // count taken as a character.
    return std::u16string(count, u' ');
}

// Sets size, in points, and weight; the other fields, such as Italic, keep their defaults.
constexpr FontRecord Bold(forms::Single size)
{
    FontRecord font;
    font.Size = size;
    font.Bold = true;
    return font;
}

FontRecord Regular(forms::Single size)
{
    FontRecord font;
    font.Size = size;
    return font;
}

forms::Layout Build()
{
    forms::Layout layout;
    // Fields left out keep FormRecord's defaults, and those given must follow its order of
    // declaration. At 15 twips to the pixel (96 dpi) the client area is 929 by 562 pixels.
    // Highlight is a system colour, taken from the desktop palette when shown.
    layout.Form = forms::FormRecord{
        .Name = "Form1",
        .Caption = WindowTitle(),
        .BackColor = 0x00FFFFFF,
        .ForeColor = forms::Highlight,
        .WindowState = 2,
        .StartUpPosition = 3,
        .ClientWidth = 13935,
        .ClientHeight = 8430,
        .Icon = ":/pictures/window_icon.ico",
    };

    constexpr forms::Color White = 0x00FFFFFF;
    // Colours are 0x00BBGGRR, with red in the low byte: LightBlue is red 192, green 192, blue 255,
    // and DarkRed is red 128 alone.
    constexpr forms::Color LightBlue = 0x00FFC0C0;
    constexpr forms::Color DarkRed = 0x00000080;
    constexpr forms::Color DarkBlue = 0x00C00000;

    // The order carries meaning: among windowless controls, and among windowed ones, an earlier
    // record lies in front. Line2 and Line1 therefore come before Label4, which they cross at 3900
    // and 3840 twips, and Command4 comes before Frame1, which it overlaps. Positions of the
    // options count from the top-left of Frame1; Option1 reaches 240 + 8265 = 8505 twips, past the
    // frame's 6015, and what lies beyond the frame's edge is clipped. Style 1 makes a button paint
    // its own BackColor.
    layout.Controls = {
        {.Name = "Command4", .Class = ControlClass::CommandButton, .Left = 4800, .Top = 5880, .Width = 2295,
         .Height = 735, .Visible = false, .TabIndex = 10, .Style = 1, .Caption = u"конец",
         .BackColor = 0x008080FF, .Font = Bold(18), .MaskColor = 0x008080FF},
        {.Name = "Command3", .Class = ControlClass::CommandButton, .Left = 5160, .Top = 7560, .Width = 1935,
         .Height = 735, .Visible = false, .TabIndex = 9, .Style = 1, .Caption = u"оценка",
         .BackColor = LightBlue, .Font = Bold(12)},
        {.Name = "Command2", .Class = ControlClass::CommandButton, .Left = 5160, .Top = 7440, .Width = 1935,
         .Height = 735, .TabIndex = 8, .Style = 1, .Caption = u"вопрос", .BackColor = LightBlue,
         .Font = Bold(13.5f)},
        {.Name = "Command1", .Class = ControlClass::CommandButton, .Left = 4680, .Top = 7080, .Width = 2535,
         .Height = 735, .TabIndex = 7, .Style = 1, .Caption = u"пуск", .BackColor = White, .Font = Bold(18),
         .MaskColor = White},
        {.Name = "Frame1", .Class = ControlClass::Frame, .Left = 360, .Top = 2040, .Width = 6015,
         .Height = 5205, .TabIndex = 1, .Caption = u"выберите ответ", .BackColor = White,
         .ForeColor = 0x00004080, .Font = Bold(13.5f)},
        {.Name = "Option4", .Class = ControlClass::OptionButton, .Container = "Frame1", .Left = 240,
         .Top = 4320, .Width = 5535, .Height = 735, .TabIndex = 13, .BackColor = forms::ActiveTitleBarText,
         .ForeColor = DarkRed, .Font = Regular(13.5f)},
        {.Name = "Option3", .Class = ControlClass::OptionButton, .Container = "Frame1", .Left = 240,
         .Top = 2880, .Width = 8325, .Height = 975, .TabIndex = 11, .BackColor = White, .ForeColor = DarkRed,
         .Font = Regular(13.5f)},
        {.Name = "Option2", .Class = ControlClass::OptionButton, .Container = "Frame1", .Left = 240,
         .Top = 1560, .Width = 8265, .Height = 1155, .TabIndex = 3, .Caption = u"  ", .BackColor = White,
         .ForeColor = DarkRed, .Font = Regular(13.5f)},
        {.Name = "Option1", .Class = ControlClass::OptionButton, .Container = "Frame1", .Left = 240,
         .Top = 480, .Width = 8265, .Height = 1095, .TabIndex = 2, .Caption = u"  ", .BackColor = White,
         .ForeColor = DarkRed, .Font = Regular(13.5f)},
        {.Name = "Image8", .Class = ControlClass::Image, .Left = 11520, .Top = 3720, .Width = 495,
         .Height = 1095},
        {.Name = "Image7", .Class = ControlClass::Image, .Left = 1440, .Top = 2640, .Width = 2475,
         .Height = 4755, .Visible = false, .Picture = ":/pictures/side_ratios.bmp", .Stretch = true},
        {.Name = "Image6", .Class = ControlClass::Image, .Left = 1440, .Top = 2640, .Width = 1680,
         .Height = 4545, .Visible = false, .Picture = ":/pictures/side_ratios_crop.bmp", .Stretch = false},
        {.Name = "Image5", .Class = ControlClass::Image, .Left = 7800, .Top = 1440, .Width = 3780,
         .Height = 2460, .Visible = false, .Picture = ":/pictures/scalene_triangle.bmp", .Stretch = true},
        {.Name = "Image2", .Class = ControlClass::Image, .Left = 8760, .Top = 1080, .Width = 4215,
         .Height = 2475, .Visible = false, .Picture = ":/pictures/triangle.wmf", .Stretch = true},
        {.Name = "Image4", .Class = ControlClass::Image, .Left = 4440, .Top = 360, .Width = 1875,
         .Height = 975, .Visible = false, .Picture = ":/pictures/bc_over_ac.wmf", .Stretch = true},
        {.Name = "Image3", .Class = ControlClass::Image, .Left = 4920, .Top = 360, .Width = 1605,
         .Height = 855, .Visible = false, .Picture = ":/pictures/bc_over_ba.bmp", .Stretch = true},
        {.Name = "Image1", .Class = ControlClass::Image, .Left = 8280, .Top = 2880, .Width = 3090,
         .Height = 3960, .Visible = false, .Picture = ":/pictures/formulas.wmf", .Stretch = true},
        {.Name = "Label5", .Class = ControlClass::Label, .Left = 10560, .Top = 7440, .Width = 1935,
         .Height = 735, .Visible = false, .TabIndex = 12, .BackColor = 0x00FF0000, .ForeColor = White,
         .Font = Bold(12)},
        {.Name = "Line2", .Class = ControlClass::Line, .X1 = 780, .Y1 = 3900, .X2 = 11070, .Y2 = 3900,
         .BorderColor = 0x000000FF},
        {.Name = "Line1", .Class = ControlClass::Line, .X1 = 750, .Y1 = 3840, .X2 = 11070, .Y2 = 3840,
         .BorderColor = 0x000000C0},
        {.Name = "Label4", .Class = ControlClass::Label, .Left = 3600, .Top = 2520, .Width = 7065,
         .Height = 4575, .TabIndex = 6, .Caption = InstructionsCaption(), .BackColor = forms::WindowBackground,
         .ForeColor = forms::Highlight, .Font = Bold(12)},
        {.Name = "Label3", .Class = ControlClass::Label, .Left = 750, .Top = 2160, .Width = 3495, .Height = 375,
         .TabIndex = 5, .Caption = u"  рекомендации:", .BackColor = White, .ForeColor = 0x000000C0,
         .Font = FontRecord{.Size = 13.5f, .Bold = true, .Italic = true}},
        {.Name = "Label2", .Class = ControlClass::Label, .Left = 1800, .Top = 480, .Width = 6945,
         .Height = 1365, .TabIndex = 4, .Caption = TopicCaption(), .BackColor = forms::WindowBackground,
         .ForeColor = DarkBlue, .Font = Bold(13.5f)},
        {.Name = "Label1", .Class = ControlClass::Label, .Left = 1920, .Top = 600, .Width = 8175,
         .Height = 1455, .TabIndex = 0, .BackColor = White, .ForeColor = DarkBlue, .Font = Bold(13.5f)},
    };
    return layout;
}

} // namespace

std::u16string WindowTitle()
{
    // The 86 blanks are part of the title: the first piece is 36 characters with its leading
    // blank, so the second begins at index 122.
    return u" Синус, косинус, тангенс, котангенс." + Blanks(86) + u"Миртанова Велина Радимовна";
}

std::u16string TopicCaption()
{
    // 24 characters and 32 blanks put the topic at index 56. Blanks returns a std::u16string,
    // which is what lets + join it to plain literals.
    return u"Вы открыли тест по теме:" + Blanks(32) +
           u"Синус, косинус, тангенс, котангенс острого угла прямоугольного треугольника.";
}

std::u16string InstructionsCaption()
{
    return u"Внимательно читайте вопрос и все варианты ответа. После чего щелкните мышью по "
           u"правильному по Вашему мнению варианту ответа. Затем на кнопку ВОПРОС. Для начала "
           u"теста нажмите на кнопку ПУСК." +
           Blanks(138) +
           u"Миртанова Велина Радимовна Учитель математики,  информатики и вычислительной техники. ";
}

const forms::Layout& WindowLayout()
{
    // A function-local static: built at the first call, even when several threads race for it, and
    // alive until the program exits, so callers may keep the reference.
    static const forms::Layout layout = Build();
    return layout;
}

} // namespace test_window
