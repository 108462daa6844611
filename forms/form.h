// A form and its controls as the window's procedures see them: properties in
// the run time's terms (captions, truth values -1/0, twips, 0x00BBGGRR
// colours), each control backed by a real Qt widget.
#pragma once

#include "forms/runtime.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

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

// Twips to device-independent pixels for a logical DPI.
int TwipsToPixels(double twips, double logicalDpi);

class Form;

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    const std::string& Name() const { return record_.Name; }
    ControlClass Class() const { return record_.Class; }
    const ControlRecord& Stored() const { return record_; }

    // The control's own flag, whether or not its container shows.
    Integer Visible() const;
    void SetVisible(Integer value);

    Single Left() const { return static_cast<Single>(left_); }
    Single Top() const { return static_cast<Single>(top_); }
    Single Width() const { return width_; }
    Single Height() const { return static_cast<Single>(height_); }
    void SetWidth(Single twips);

    // The widget behind the control, for the layer itself and for tests.
    QWidget* Widget() const { return widget_.data(); }

protected:
    Control(Form& form, const ControlRecord& record, QWidget* widget);
    // The widget that holds a new control: its container, else the form.
    static QWidget* Holder(Form& form, QWidget* container);
    QWidget& Checked(const char* property) const;
    void ApplyGeometry();
    Form& form_;

private:
    friend class Form;
    ControlRecord record_;
    QPointer<QWidget> widget_;
    bool visible_;

protected:
    double left_, top_, height_;
    Single width_;
};

// A control that shows a caption in a font and a fore colour.
class TextControl : public Control {
public:
    std::u16string Caption() const;
    void SetCaption(std::u16string_view text);

    Single FontSize() const;
    void SetFontSize(Single points);

    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color);
    Color BackColor() const { return backColor_; }

protected:
    TextControl(Form& form, const ControlRecord& record, QWidget* widget, Color back, Color fore);
    void ApplyColors();

private:
    std::u16string caption_; // exactly as last written
    Color backColor_;
    Color foreColor_;
};

// The procedure run for an event; it takes nothing and returns nothing.
using Procedure = std::function<void()>;

class CommandButton : public TextControl {
public:
    CommandButton(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    // The procedure of the button's Click.
    void OnClick(Procedure procedure) { click_ = std::move(procedure); }

private:
    Procedure click_;
};

class Label : public TextControl {
public:
    Label(Form& form, const ControlRecord& record, QWidget* container = nullptr);
};

class OptionButton : public TextControl {
public:
    OptionButton(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    // -1 chosen, 0 not.
    Integer Value() const;
    void SetValue(Integer value);
};

class Frame : public TextControl {
public:
    Frame(Form& form, const ControlRecord& record, QWidget* container = nullptr);
};

class Image : public Control {
public:
    Image(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    bool HasPicture() const;
};

class Line : public Control {
public:
    Line(Form& form, const ControlRecord& record, QWidget* container = nullptr);
};

class Form {
public:
    explicit Form(const Layout& layout);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    const FormRecord& Stored() const { return record_; }
    std::u16string Caption() const;

    Control* Find(const std::string& name) const;
    template <typename T>
    T& Get(const std::string& name) const
    {
        T* control = dynamic_cast<T*>(Find(name));
        if (!control)
            Raise(ErrorKind::PropertyCallFailed, "no control " + name + " of that class");
        return *control;
    }
    // Controls in stored order.
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    // The procedure of the form's Load.
    void OnLoad(Procedure procedure) { load_ = std::move(procedure); }

    // Raises Load once; call before the window is first shown.
    void RaiseLoad();
    // Shows the window as its stored state says (maximized), raising Load
    // first if that has not happened yet.
    void Show();

    // Runs one event's procedure; a raised error or the end of the program
    // stops it there and ends the run.
    void Dispatch(const Procedure& procedure);

    bool Ended() const { return ended_; }
    int ExitStatus() const { return exitStatus_; }

    QWidget* Widget() const { return widget_.get(); }
    double LogicalDpi() const;

private:
    void Build(const Layout& layout);
    void ArrangeStacking();
    void ArrangeTabOrder();
    // A hidden control that kept the focus would still take keys.
    void MoveFocusOffHiddenControl(QWidget* heldBefore);
    void ResolveFaces();
    void Finish(int status);
    QWidget* ContainerWidget(const std::string& name) const;

    FormRecord record_;
    std::unique_ptr<QWidget> widget_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> tabStops_; // by TabIndex
    std::map<std::string, Control*> byName_;
    Procedure load_;
    bool loaded_ = false;
    bool ended_ = false;
    int exitStatus_ = 0;
};

// Converts a run-time colour to the colour shown, system colours through
// the desktop's palette. Exposed for tests.
std::uint32_t ShownRgb(Color color);

} // namespace forms
