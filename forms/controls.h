// The controls as the window's procedures see them: properties in the run
// time's terms (captions, truth values -1/0, twips, 0x00BBGGRR colours),
// each backed by a Qt widget of its own class.
#pragma once

#include "forms/layout.h"
#include "forms/runtime.h"

#include <QPointer>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

class QString;
class QWidget;

namespace forms {

namespace detail {
class ButtonWidget;
class FrameWidget;
class ImageWidget;
class LabelWidget;
class LineWidget;
class OptionWidget;
} // namespace detail

class Form;

// The procedure run for an event; it takes nothing and returns nothing.
using Procedure = std::function<void()>;

// Controls with a window of their own lie in front of the others.
bool IsWindowed(ControlClass cls);
// Only these take the focus and a place in the tab order.
bool TakesFocus(ControlClass cls);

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

    // The widget behind the control, for the layer itself and for tests.
    virtual QWidget* Widget() const = 0;

protected:
    // Sets up the class's new widget as the record says; the class keeps it.
    Control(Form& form, const ControlRecord& record, QWidget& widget);
    // The widget that holds a new control: its container, else the form.
    static QWidget* Holder(Form& form, QWidget* container);
    // The widget, unless it is gone: then the property raises.
    QWidget& Checked(const char* property) const;
    template <typename W>
    W& Checked(const QPointer<W>& widget, const char* property) const
    {
        if (!widget)
            Gone(property);
        return *widget;
    }
    Form& form_;

private:
    [[noreturn]] void Gone(const char* property) const;

    ControlRecord record_;
    bool visible_;
};

// A control that takes a box of its container: every class but the line.
class BoxControl : public Control {
public:
    Single Left() const { return static_cast<Single>(left_); }
    Single Top() const { return static_cast<Single>(top_); }
    Single Width() const { return width_; }
    Single Height() const { return static_cast<Single>(height_); }
    void SetWidth(Single twips);

protected:
    BoxControl(Form& form, const ControlRecord& record, QWidget& widget);
    // For a box that its content sizes; ApplyGeometry shows it.
    void TakeSize(Single width, double height);
    void ApplyGeometry();

private:
    double left_, top_, height_;
    Single width_;
};

// A control that shows a caption in a font and a fore colour.
class TextControl : public BoxControl {
public:
    std::u16string Caption() const;
    void SetCaption(std::u16string_view text);

    Single FontSize() const;
    void SetFontSize(Single points);

    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color color);
    Color BackColor() const { return backColor_; }

protected:
    TextControl(Form& form, const ControlRecord& record, QWidget& widget, Color back, Color fore);
    // The stored caption, colours and box, once the class's widget is kept.
    void ApplyStored();
    void ApplyColors();

private:
    // Puts the caption on the widget as the class shows captions.
    virtual void ShowCaption(const QString& caption) = 0;

    std::u16string caption_; // exactly as last written
    Color backColor_;
    Color foreColor_;
};

class CommandButton : public TextControl {
public:
    CommandButton(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    // The procedure of the button's Click.
    void OnClick(Procedure procedure) { click_ = std::move(procedure); }
    QWidget* Widget() const override;

private:
    CommandButton(Form& form, const ControlRecord& record, detail::ButtonWidget& widget);
    void ShowCaption(const QString& caption) override;

    QPointer<detail::ButtonWidget> widget_;
    Procedure click_;
};

class Label : public TextControl {
public:
    Label(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    QWidget* Widget() const override;

private:
    Label(Form& form, const ControlRecord& record, detail::LabelWidget& widget);
    void ShowCaption(const QString& caption) override;

    QPointer<detail::LabelWidget> widget_;
};

class OptionButton : public TextControl {
public:
    OptionButton(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    // -1 chosen, 0 not.
    Integer Value() const;
    void SetValue(Integer value);
    QWidget* Widget() const override;

private:
    OptionButton(Form& form, const ControlRecord& record, detail::OptionWidget& widget);
    void ShowCaption(const QString& caption) override;

    QPointer<detail::OptionWidget> widget_;
};

class Frame : public TextControl {
public:
    Frame(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    QWidget* Widget() const override;

private:
    Frame(Form& form, const ControlRecord& record, detail::FrameWidget& widget);
    void ShowCaption(const QString& caption) override;

    QPointer<detail::FrameWidget> widget_;
};

class Image : public BoxControl {
public:
    Image(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    bool HasPicture() const;
    QWidget* Widget() const override;

private:
    Image(Form& form, const ControlRecord& record, detail::ImageWidget& widget);

    QPointer<detail::ImageWidget> widget_;
};

// Placed by its two ends, it has no box to move or size.
class Line : public Control {
public:
    Line(Form& form, const ControlRecord& record, QWidget* container = nullptr);
    QWidget* Widget() const override;

private:
    Line(Form& form, const ControlRecord& record, detail::LineWidget& widget);

    QPointer<detail::LineWidget> widget_;
};

} // namespace forms
