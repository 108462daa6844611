#include "forms/controls.h"

#include "forms/conversions.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "forms/runtime_error.h"
#include "forms/widgets.h"

#include <QObject>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// Buttons, options and frames would take "&" as an access-key mark;
// doubled, it shows as itself and grabs no shortcut.
QString WithoutAccessKeys(const QString& caption)
{
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

} // namespace

bool IsWindowed(ControlClass cls)
{
    return cls == ControlClass::CommandButton || cls == ControlClass::Frame ||
           cls == ControlClass::OptionButton;
}

bool TakesFocus(ControlClass cls)
{
    return cls == ControlClass::CommandButton || cls == ControlClass::OptionButton;
}

// --- Control ----------------------------------------------------------------

Control::Control(Form& form, const ControlRecord& record, QWidget& widget)
    : form_(form), record_(record), visible_(record.Visible)
{
    widget.setObjectName(QString::fromStdString(record.Name));
    widget.setStyle(detail::ControlStyle());
    widget.setFont(ToQFont(record.Font));
    widget.setFocusPolicy(TakesFocus(record.Class) ? Qt::StrongFocus : Qt::NoFocus);
    // A child shows with its container unless hidden. Showing it now, before
    // it has a size, would make Qt measure its caption and load its font.
    if (!record.Visible)
        widget.setVisible(false);
}

Control::~Control() = default;

QWidget* Control::Holder(Form& form, QWidget* container)
{
    return container ? container : form.Widget();
}

QWidget& Control::Checked(const char* property) const
{
    QWidget* widget = Widget();
    if (!widget)
        Gone(property);
    return *widget;
}

void Control::Gone(const char* property) const
{
    Raise(ErrorKind::PropertyCallFailed, record_.Name + "." + property + ": the control is gone");
}

Integer Control::Visible() const
{
    Checked("Visible");
    return visible_ ? True : False;
}

void Control::SetVisible(Integer value)
{
    QWidget& widget = Checked("Visible");
    visible_ = value != 0;
    widget.setVisible(visible_);
}

// --- BoxControl -------------------------------------------------------------

BoxControl::BoxControl(Form& form, const ControlRecord& record, QWidget& widget)
    : Control(form, record, widget), left_(record.Left), top_(record.Top), height_(record.Height),
      width_(static_cast<Single>(record.Width))
{
}

void BoxControl::SetWidth(Single twips)
{
    Checked("Width");
    // Beyond what a widget can measure is as invalid as a negative width.
    if (!std::isfinite(twips) || twips < 0 ||
        (left_ + twips) * form_.LogicalDpi() / 1440.0 > QWIDGETSIZE_MAX)
        Raise(ErrorKind::PropertyCallFailed, Name() + ".Width: invalid value");
    width_ = twips;
    ApplyGeometry();
}

void BoxControl::TakeSize(Single width, double height)
{
    width_ = width;
    height_ = height;
}

void BoxControl::ApplyGeometry()
{
    QWidget& widget = Checked("Width");
    const double dpi = form_.LogicalDpi();
    // Edges are rounded, not sizes, so controls that meet in twips meet on
    // screen.
    const int x = TwipsToPixels(left_, dpi);
    const int y = TwipsToPixels(top_, dpi);
    const int right = TwipsToPixels(left_ + width_, dpi);
    const int bottom = TwipsToPixels(top_ + height_, dpi);
    widget.setGeometry(x, y, right - x, bottom - y);
}

// --- TextControl ------------------------------------------------------------

TextControl::TextControl(Form& form, const ControlRecord& record, QWidget& widget, Color back,
                         Color fore)
    : BoxControl(form, record, widget), backColor_(record.BackColor.value_or(back)),
      foreColor_(record.ForeColor.value_or(fore))
{
}

std::u16string TextControl::Caption() const
{
    Checked("Caption");
    return caption_;
}

void TextControl::SetCaption(std::u16string_view text)
{
    QWidget& widget = Checked("Caption");
    const QString caption = QString::fromStdU16String(std::u16string(text));
    ShowCaption(caption);
    caption_ = std::u16string(text);
    widget.setAccessibleName(caption);
}

Single TextControl::FontSize() const
{
    return static_cast<Single>(Checked("FontSize").font().pointSizeF());
}

void TextControl::SetFontSize(Single points)
{
    QWidget& widget = Checked("FontSize");
    if (!std::isfinite(points) || points <= 0 || points > 2048)
        Raise(ErrorKind::PropertyCallFailed, Name() + ".FontSize: invalid value");
    QFont font = widget.font();
    font.setPointSizeF(points);
    widget.setFont(font);
}

void TextControl::SetForeColor(Color color)
{
    Checked("ForeColor");
    ToQColor(color); // an invalid colour fails before anything changes
    foreColor_ = color;
    ApplyColors();
}

void TextControl::ApplyStored()
{
    SetCaption(Stored().Caption);
    ApplyColors();
    ApplyGeometry();
}

void TextControl::ApplyColors()
{
    QWidget& widget = Checked("ForeColor");
    QPalette palette = widget.palette();
    const QColor back = ToQColor(backColor_);
    const QColor fore = ToQColor(foreColor_);
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::ButtonText, fore);
    palette.setColor(QPalette::Text, fore);
    widget.setPalette(palette);
}

// --- CommandButton ----------------------------------------------------------

CommandButton::CommandButton(Form& form, const ControlRecord& record, QWidget* container)
    : CommandButton(form, record, *new detail::ButtonWidget(Holder(form, container)))
{
}

CommandButton::CommandButton(Form& form, const ControlRecord& record, detail::ButtonWidget& widget)
    : TextControl(form, record, widget, ButtonFace, ButtonText), widget_(&widget)
{
    widget.setGraphical(record.Style == 1);
    ApplyStored();
    QObject::connect(&widget, &QPushButton::clicked, &widget, [this, button = &widget] {
        // Keys still reach a hidden button that kept the focus, and a screen
        // reader can press one; neither may run its procedure.
        if (!button->isVisibleTo(form_.Widget()) || !click_)
            return;
        const Procedure procedure = click_; // the procedure may bind another
        form_.Dispatch(procedure);
    });
}

QWidget* CommandButton::Widget() const
{
    return widget_.data();
}

void CommandButton::ShowCaption(const QString& caption)
{
    Checked(widget_, "Caption").setText(WithoutAccessKeys(caption));
}

// --- Label ------------------------------------------------------------------

Label::Label(Form& form, const ControlRecord& record, QWidget* container)
    : Label(form, record, *new detail::LabelWidget(Holder(form, container)))
{
}

Label::Label(Form& form, const ControlRecord& record, detail::LabelWidget& widget)
    : TextControl(form, record, widget, ButtonFace, ButtonText), widget_(&widget)
{
    ApplyStored();
}

QWidget* Label::Widget() const
{
    return widget_.data();
}

void Label::ShowCaption(const QString& caption)
{
    Checked(widget_, "Caption").setText(caption); // plain text: "&" is shown as it is
}

// --- OptionButton -----------------------------------------------------------

OptionButton::OptionButton(Form& form, const ControlRecord& record, QWidget* container)
    : OptionButton(form, record, *new detail::OptionWidget(Holder(form, container)))
{
}

OptionButton::OptionButton(Form& form, const ControlRecord& record, detail::OptionWidget& widget)
    : TextControl(form, record, widget, ButtonFace, ButtonText), widget_(&widget)
{
    // The circle and its dot keep the desktop's window colours, so the choice
    // shows on a dark scheme too, whatever the option's own colours.
    widget.setIndicatorColors(ToQColor(WindowBackground), ToQColor(WindowText));
    ApplyStored();
}

QWidget* OptionButton::Widget() const
{
    return widget_.data();
}

void OptionButton::ShowCaption(const QString& caption)
{
    Checked(widget_, "Caption").setText(WithoutAccessKeys(caption));
}

Integer OptionButton::Value() const
{
    return Checked(widget_, "Value").isChecked() ? True : False;
}

void OptionButton::SetValue(Integer value)
{
    detail::OptionWidget& option = Checked(widget_, "Value");
    if (value == False)
        option.clear();
    else
        option.setChecked(true); // the group clears the others
}

// --- Frame ------------------------------------------------------------------

Frame::Frame(Form& form, const ControlRecord& record, QWidget* container)
    : Frame(form, record, *new detail::FrameWidget(Holder(form, container)))
{
}

Frame::Frame(Form& form, const ControlRecord& record, detail::FrameWidget& widget)
    : TextControl(form, record, widget, ButtonFace, ButtonText), widget_(&widget)
{
    ApplyStored();
}

QWidget* Frame::Widget() const
{
    return widget_.data();
}

void Frame::ShowCaption(const QString& caption)
{
    Checked(widget_, "Caption").setTitle(WithoutAccessKeys(caption));
}

// --- Image ------------------------------------------------------------------

Image::Image(Form& form, const ControlRecord& record, QWidget* container)
    : Image(form, record, *new detail::ImageWidget(Holder(form, container)))
{
}

Image::Image(Form& form, const ControlRecord& record, detail::ImageWidget& widget)
    : BoxControl(form, record, widget), widget_(&widget)
{
    if (!record.Picture.empty()) {
        const Picture picture = Picture::Open(QString::fromStdString(record.Picture));
        widget.setPicture(picture, record.Stretch);
        // Checked whole by now; failing at its first drawing takes running
        // out of memory, which ends the run as any picture that won't load.
        const std::string path = record.Picture;
        QObject::connect(&widget, &detail::ImageWidget::pictureFailed, &widget, [&form, path](const QString& reason) {
            form.Dispatch([&] { Raise(ErrorKind::InvalidPicture, path + ": " + reason.toStdString()); });
        });
        if (!record.Stretch) {
            // Unstretched, the box takes the picture's size in pixels.
            const double twipsPerPixel = 1440.0 / form.LogicalDpi();
            TakeSize(static_cast<Single>(picture.size().width() * twipsPerPixel),
                     picture.size().height() * twipsPerPixel);
        }
    }
    ApplyGeometry();
}

QWidget* Image::Widget() const
{
    return widget_.data();
}

bool Image::HasPicture() const
{
    return !Checked(widget_, "Picture").picture().isNull();
}

// --- Line -------------------------------------------------------------------

Line::Line(Form& form, const ControlRecord& record, QWidget* container)
    : Line(form, record, *new detail::LineWidget(Holder(form, container)))
{
}

Line::Line(Form& form, const ControlRecord& record, detail::LineWidget& widget)
    : Control(form, record, widget), widget_(&widget)
{
    const double dpi = form.LogicalDpi();
    const QPoint from(TwipsToPixels(record.X1, dpi), TwipsToPixels(record.Y1, dpi));
    const QPoint to(TwipsToPixels(record.X2, dpi), TwipsToPixels(record.Y2, dpi));
    // Not QRect::normalized(): for ends given right to left or bottom to top
    // it moves both edges in by a pixel and cuts the line.
    const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                    QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
    widget.setGeometry(box);
    widget.setLine(from - box.topLeft(), to - box.topLeft(), ToQColor(record.BorderColor));
}

QWidget* Line::Widget() const
{
    return widget_.data();
}

} // namespace forms
