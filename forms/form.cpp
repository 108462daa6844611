#include "forms/form.h"

#include "forms/picture.h"
#include "forms/widgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

// One style for every control, so the stored colours show on every desktop
// (some desktop styles repaint buttons in their own colours).
QStyle* ControlStyle()
{
    static QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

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

QFont ToQFont(const FontRecord& record)
{
    QFont font;
    // The stored face first, then metric-compatible and common faces that
    // carry Cyrillic letters.
    font.setFamilies({QString::fromStdU16String(record.Name), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(record.Size);
    font.setBold(record.Bold);
    font.setItalic(record.Italic);
    return font;
}

// The first of a font's faces that is installed, alone: Qt would search all
// fonts for a missing face before trying the next, and for the fallbacks of
// the face it takes whenever more faces follow. Asked once per face; with
// none installed, the faces stay for Qt to fall back from.
QStringList InstalledFace(const QStringList& faces)
{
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

bool IsWindowed(ControlClass cls)
{
    return cls == ControlClass::CommandButton || cls == ControlClass::Frame ||
           cls == ControlClass::OptionButton;
}

bool TakesFocus(ControlClass cls)
{
    return cls == ControlClass::CommandButton || cls == ControlClass::OptionButton;
}

} // namespace

int TwipsToPixels(double twips, double logicalDpi)
{
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}

std::uint32_t ShownRgb(Color color)
{
    return ToQColor(color).rgb() & 0x00FFFFFFu;
}

// --- Control ----------------------------------------------------------------

Control::Control(Form& form, const ControlRecord& record, QWidget* widget)
    : form_(form), record_(record), widget_(widget), visible_(record.Visible), left_(record.Left),
      top_(record.Top), height_(record.Height), width_(static_cast<Single>(record.Width))
{
    widget->setObjectName(QString::fromStdString(record.Name));
    widget->setStyle(record.Class == ControlClass::Frame ? detail::FrameWidget::Style() : ControlStyle());
    widget->setFont(ToQFont(record.Font));
    widget->setFocusPolicy(TakesFocus(record.Class) ? Qt::StrongFocus : Qt::NoFocus);
    // A child shows with its container unless hidden. Showing it now, before
    // it has a size, would make Qt measure its caption and load its font.
    if (!record.Visible)
        widget->setVisible(false);
}

Control::~Control() = default;

QWidget* Control::Holder(Form& form, QWidget* container)
{
    return container ? container : form.Widget();
}

QWidget& Control::Checked(const char* property) const
{
    if (!widget_)
        Raise(ErrorKind::PropertyCallFailed, record_.Name + "." + property + ": the control is gone");
    return *widget_;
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

void Control::SetWidth(Single twips)
{
    Checked("Width");
    if (record_.Class == ControlClass::Line)
        Raise(ErrorKind::PropertyCallFailed, record_.Name + ".Width: a line has no width");
    // Beyond what a widget can measure is as invalid as a negative width.
    if (!std::isfinite(twips) || twips < 0 ||
        (left_ + twips) * form_.LogicalDpi() / 1440.0 > QWIDGETSIZE_MAX)
        Raise(ErrorKind::PropertyCallFailed, record_.Name + ".Width: invalid value");
    width_ = twips;
    ApplyGeometry();
}

void Control::ApplyGeometry()
{
    QWidget& widget = Checked("Width");
    const double dpi = form_.LogicalDpi();
    if (record_.Class == ControlClass::Line) {
        const QPoint from(TwipsToPixels(record_.X1, dpi), TwipsToPixels(record_.Y1, dpi));
        const QPoint to(TwipsToPixels(record_.X2, dpi), TwipsToPixels(record_.Y2, dpi));
        // Not QRect::normalized(): for ends given right to left or bottom to
        // top it moves both edges in by a pixel and cuts the line.
        const QRect box(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                        QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())));
        widget.setGeometry(box);
        static_cast<detail::LineWidget&>(widget).setLine(from - box.topLeft(), to - box.topLeft(),
                                                         ToQColor(record_.BorderColor));
        return;
    }
    // Edges are rounded, not sizes, so controls that meet in twips meet on
    // screen.
    const int x = TwipsToPixels(left_, dpi);
    const int y = TwipsToPixels(top_, dpi);
    const int right = TwipsToPixels(left_ + width_, dpi);
    const int bottom = TwipsToPixels(top_ + height_, dpi);
    widget.setGeometry(x, y, right - x, bottom - y);
}

// --- TextControl ------------------------------------------------------------

TextControl::TextControl(Form& form, const ControlRecord& record, QWidget* widget, Color back,
                         Color fore)
    : Control(form, record, widget), backColor_(record.BackColor.value_or(back)),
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
    // Buttons and frames would take "&" as an access-key mark; doubled, it
    // shows as itself and grabs no shortcut.
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(caption); // plain text: "&" is shown as it is
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        button->setText(shown);
    else if (auto* box = qobject_cast<QGroupBox*>(&widget))
        box->setTitle(shown);
    else
        Raise(ErrorKind::PropertyCallFailed, Name() + ".Caption: not supported");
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

// --- the control classes ----------------------------------------------------

CommandButton::CommandButton(Form& form, const ControlRecord& record, QWidget* container)
    : TextControl(form, record, new detail::ButtonWidget(Holder(form, container)), ButtonFace, ButtonText)
{
    static_cast<detail::ButtonWidget*>(Widget())->setGraphical(record.Style == 1);
    SetCaption(record.Caption);
    ApplyColors();
    ApplyGeometry();
    auto* button = static_cast<QPushButton*>(Widget());
    QObject::connect(button, &QPushButton::clicked, button, [this, button] {
        // Keys still reach a hidden button that kept the focus, and a screen
        // reader can press one; neither may run its procedure.
        if (!button->isVisibleTo(form_.Widget()) || !click_)
            return;
        const Procedure procedure = click_; // the procedure may bind another
        form_.Dispatch(procedure);
    });
}

Label::Label(Form& form, const ControlRecord& record, QWidget* container)
    : TextControl(form, record, new detail::LabelWidget(Holder(form, container)), ButtonFace, ButtonText)
{
    SetCaption(record.Caption);
    ApplyColors();
    ApplyGeometry();
}

OptionButton::OptionButton(Form& form, const ControlRecord& record, QWidget* container)
    : TextControl(form, record, new detail::OptionWidget(Holder(form, container)), ButtonFace, ButtonText)
{
    SetCaption(record.Caption);
    ApplyColors();
    // The circle and its dot keep the desktop's window colours, so the choice
    // shows on a dark scheme too, whatever the option's own colours.
    static_cast<detail::OptionWidget*>(Widget())->setIndicatorColors(ToQColor(WindowBackground),
                                                                       ToQColor(WindowText));
    ApplyGeometry();
}

Integer OptionButton::Value() const
{
    return static_cast<QRadioButton&>(Checked("Value")).isChecked() ? True : False;
}

void OptionButton::SetValue(Integer value)
{
    auto& button = static_cast<detail::OptionWidget&>(Checked("Value"));
    if (value == False)
        button.clear();
    else
        button.setChecked(true); // the group clears the others
}

Frame::Frame(Form& form, const ControlRecord& record, QWidget* container)
    : TextControl(form, record, new detail::FrameWidget(Holder(form, container)), ButtonFace, ButtonText)
{
    SetCaption(record.Caption);
    ApplyColors();
    ApplyGeometry();
}

Image::Image(Form& form, const ControlRecord& record, QWidget* container)
    : Control(form, record, new detail::ImageWidget(Holder(form, container)))
{
    auto* widget = static_cast<detail::ImageWidget*>(Widget());
    if (!record.Picture.empty()) {
        const Picture picture = Picture::Open(QString::fromStdString(record.Picture));
        widget->setPicture(picture, record.Stretch);
        // Checked whole by now; failing at its first drawing takes running
        // out of memory, which ends the run as any picture that won't load.
        const std::string path = record.Picture;
        QObject::connect(widget, &detail::ImageWidget::pictureFailed, widget, [&form, path](const QString& reason) {
            form.Dispatch([&] { Raise(ErrorKind::InvalidPicture, path + ": " + reason.toStdString()); });
        });
        if (!record.Stretch) {
            // Unstretched, the box takes the picture's size in pixels.
            const double twipsPerPixel = 1440.0 / form.LogicalDpi();
            width_ = static_cast<Single>(picture.size().width() * twipsPerPixel);
            height_ = picture.size().height() * twipsPerPixel;
        }
    }
    ApplyGeometry();
}

bool Image::HasPicture() const
{
    return !static_cast<detail::ImageWidget&>(Checked("Picture")).picture().isNull();
}

Line::Line(Form& form, const ControlRecord& record, QWidget* container)
    : Control(form, record, new detail::LineWidget(Holder(form, container)))
{
    ApplyGeometry();
}

// --- Form -------------------------------------------------------------------

Form::Form(const Layout& layout) : record_(layout.Form), widget_(std::make_unique<detail::FormWidget>())
{
    Build(layout);
}

Form::~Form()
{
    controls_.clear();
}

double Form::LogicalDpi() const
{
    return widget_->logicalDpiX();
}

std::u16string Form::Caption() const
{
    return widget_->windowTitle().toStdU16String();
}

void Form::Build(const Layout& layout)
{
    QWidget& window = *widget_;
    window.setObjectName(QString::fromStdString(record_.Name));
    window.setWindowTitle(QString::fromStdU16String(record_.Caption));
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, ToQColor(record_.BackColor));
    palette.setColor(QPalette::WindowText, ToQColor(record_.ForeColor));
    window.setPalette(palette);
    if (!record_.Icon.empty())
        window.setWindowIcon(LoadIcon(QString::fromStdString(record_.Icon)));

    for (const ControlRecord& record : layout.Controls) {
        if (byName_.count(record.Name))
            Raise(ErrorKind::PropertyCallFailed, "two controls named " + record.Name);
        // Made in its container from the start: a later change of parent
        // would hide the widget whatever its Visible flag says.
        QWidget* container = ContainerWidget(record.Container);
        std::unique_ptr<Control> control;
        switch (record.Class) {
        case ControlClass::CommandButton: control = std::make_unique<CommandButton>(*this, record, container); break;
        case ControlClass::Label: control = std::make_unique<Label>(*this, record, container); break;
        case ControlClass::OptionButton: control = std::make_unique<OptionButton>(*this, record, container); break;
        case ControlClass::Frame: control = std::make_unique<Frame>(*this, record, container); break;
        case ControlClass::Image: control = std::make_unique<Image>(*this, record, container); break;
        case ControlClass::Line: control = std::make_unique<Line>(*this, record, container); break;
        }
        byName_[record.Name] = control.get();
        controls_.push_back(std::move(control));
    }
    ArrangeStacking();
    ArrangeTabOrder();
    // A screen reader can focus a control whose container is hidden, where
    // it would take keys; the focus stays where it was.
    QObject::connect(qApp, &QApplication::focusChanged, widget_.get(), [this](QWidget* old, QWidget* now) {
        QWidget* window = widget_.get();
        if (!now || now == window || now->window() != window || now->isVisibleTo(window))
            return;
        if (old && old->window() == window && old->isVisibleTo(window))
            old->setFocus(Qt::OtherFocusReason);
        else
            window->setFocus(Qt::OtherFocusReason);
    });
}

QWidget* Form::ContainerWidget(const std::string& name) const
{
    if (name.empty())
        return widget_.get();
    const auto found = byName_.find(name);
    if (found == byName_.end() || found->second->Class() != ControlClass::Frame)
        Raise(ErrorKind::PropertyCallFailed, "no frame " + name + " to hold a control");
    return found->second->Widget();
}

void Form::ArrangeStacking()
{
    // Windowed controls lie in front of windowless ones; within each kind the
    // earlier control lies in front. Raising back to front gives that.
    for (bool windowed : {false, true})
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
            if (IsWindowed((*it)->Class()) == windowed)
                (*it)->Widget()->raise();
}

void Form::ArrangeTabOrder()
{
    std::vector<Control*>& stops = tabStops_;
    for (const auto& control : controls_)
        if (TakesFocus(control->Class()) && control->Stored().TabIndex >= 0)
            stops.push_back(control.get());
    std::stable_sort(stops.begin(), stops.end(), [](const Control* a, const Control* b) {
        return a->Stored().TabIndex < b->Stored().TabIndex;
    });
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1]->Widget(), stops[i]->Widget());
}

void Form::MoveFocusOffHiddenControl(QWidget* heldBefore)
{
    const auto hidden = [this](QWidget* w) { return w && w != widget_.get() && !w->isVisibleTo(widget_.get()); };
    // Qt may already have moved the focus while the procedure hid its holder,
    // to whatever showed at that moment; the next in tab order after the
    // procedure is what counts.
    QWidget* focus = hidden(heldBefore) ? heldBefore : widget_->focusWidget();
    if (!hidden(focus))
        return;
    const auto held = std::find_if(tabStops_.begin(), tabStops_.end(),
                                   [focus](const Control* stop) { return stop->Widget() == focus; });
    const std::size_t count = tabStops_.size();
    const std::size_t start = held == tabStops_.end() ? count - 1 : std::size_t(held - tabStops_.begin());
    for (std::size_t step = 1; step <= count; ++step) {
        QWidget* next = tabStops_[(start + step) % count]->Widget();
        // An option of a group that has a chosen one is no tab stop of its own.
        if (next && next->isVisibleTo(widget_.get()) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // Nothing can take it: the form holds the focus, and keys do nothing.
    widget_->setFocus(Qt::OtherFocusReason);
}

Control* Form::Find(const std::string& name) const
{
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

void Form::RaiseLoad()
{
    if (loaded_)
        return;
    loaded_ = true;
    if (load_)
        Dispatch(load_);
}

void Form::Show()
{
    RaiseLoad();
    if (ended_)
        return;
    const double dpi = LogicalDpi();
    widget_->resize(TwipsToPixels(record_.ClientWidth, dpi), TwipsToPixels(record_.ClientHeight, dpi));
    if (record_.WindowState == 2)
        widget_->showMaximized();
    else
        widget_->show();
    // Now that the window is on its way, when the first paint would load the
    // font database anyway.
    ResolveFaces();
}

void Form::ResolveFaces()
{
    for (const auto& control : controls_) {
        QWidget* widget = control->Widget();
        if (!widget || !dynamic_cast<TextControl*>(control.get()))
            continue;
        QFont font = widget->font();
        const QStringList faces = InstalledFace(font.families());
        if (faces != font.families()) {
            font.setFamilies(faces);
            widget->setFont(font);
        }
    }
}

} // namespace forms
