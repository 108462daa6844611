#include "forms/form.h"

#include "forms/application.h"
#include "forms/conversions.h"
#include "forms/picture.h"
#include "forms/runtime.h"
#include "forms/widgets.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace forms {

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

void Form::Dispatch(const Procedure& procedure)
{
    if (ended_)
        return;
    // Nothing may cross Qt's event loop: every way out of a procedure ends here.
    const QPointer<QWidget> focus = widget_->focusWidget();
    try {
        procedure();
        MoveFocusOffHiddenControl(focus);
    } catch (const ProgramEnd&) {
        Finish(0);
    } catch (const RuntimeError& error) {
        if (Hooks().Report)
            Hooks().Report(error);
        Finish(1);
    } catch (const std::exception& error) {
        if (Hooks().Report)
            Hooks().Report(RuntimeError(ErrorKind::PropertyCallFailed, error.what()));
        Finish(1);
    }
}

void Form::Finish(int status)
{
    ended_ = true;
    exitStatus_ = status;
    widget_->hide();
    if (Hooks().Terminate)
        Hooks().Terminate(status);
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
