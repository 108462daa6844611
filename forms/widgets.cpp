/*
 * Paints the Qt widgets behind the form's controls and handles their keys. Setters such as
 * setPicture and setLine store what to draw and call update(); the paint handlers later draw from
 * those fields and the palette. The key handlers of buttons and options end in click(), so a key
 * takes the same path as the mouse. Options find their group through the parent widget, so each
 * one must have a parent. ControlStyle hands out a single style object.
 */
#include "forms/widgets.h"

#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace forms::detail {

LabelWidget::LabelWidget(QWidget* parent) : QLabel(parent)
{
    // Plain text keeps a caption that looks like markup from being interpreted.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With margin and indent both zero the text starts right at the edge of the box.
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

ButtonWidget::ButtonWidget(QWidget* parent) : QPushButton(parent)
{
    // This also switches off the button's own answer to Enter, which keyPressEvent puts back for
    // the focused button.
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void ButtonWidget::setGraphical(bool graphical)
{
    graphical_ = graphical;
    update();
}

// Enter on the numeric keypad carries KeypadModifier, so that flag is masked out before the test
// for no modifiers. A held key clicks once: its repeats are accepted but do nothing, and accepting
// keeps them from reaching the parent.
void ButtonWidget::keyPressEvent(QKeyEvent* event)
{
    // Without autoDefault a push button ignores Enter; a focused button on
    // a form answers it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ButtonWidget::paintEvent(QPaintEvent* event)
{
    // The base class opens its own painter on this widget, so this branch must return before one
    // is created here.
    if (!graphical_) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QPalette& colors = palette();
    const QRect box = rect();
    painter.fillRect(box, colors.color(QPalette::Button));

    // A raised bevel, sunk while the button is down.
    const bool down = isDown() || isChecked();
    const QColor outerTopLeft = down ? colors.color(QPalette::Shadow) : colors.color(QPalette::Light);
    const QColor outerBottomRight = colors.color(QPalette::Shadow);
    const QColor innerBottomRight = colors.color(QPalette::Dark);
    // The light edges go first and the shadow edges over them, so the top right and bottom left
    // corners end in the shadow colour. While the button is down both pens are Shadow and the
    // bevel becomes an even outline.
    painter.setPen(outerTopLeft);
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(outerBottomRight);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    // The inner line lies one pixel inside the box, so a box of two pixels or less has no room for
    // it.
    if (!down && box.width() > 2 && box.height() > 2) {
        painter.setPen(innerBottomRight);
        const QRect inner = box.adjusted(1, 1, -1, -1);
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }

    // A 100 by 30 button leaves 92 by 22 for the text. While down, the text moves one pixel right
    // and down with the sunk bevel.
    const QRect textArea = box.adjusted(4, 4, -4, -4).translated(down ? 1 : 0, down ? 1 : 0);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    painter.setPen(colors.color(QPalette::ButtonText));
    painter.drawText(textArea, flags, text());

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = box.adjusted(3, 3, -3, -3);
        focus.backgroundColor = colors.color(QPalette::Button);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

OptionWidget::OptionWidget(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(true);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

// An exclusive group refuses to uncheck its chosen button, so exclusivity is lifted just for the
// change and then restored. An option that is not chosen returns at once and leaves the focus
// policies alone.
void OptionWidget::clear()
{
    if (!isChecked())
        return;
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
    // With a choice made, the group lets only the chosen option be a tab
    // stop; with none left, each option is one again.
    for (QAbstractButton* option : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<OptionWidget*>(option) && option->isChecked())
            return;
    for (QAbstractButton* option : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<OptionWidget*>(option))
            option->setFocusPolicy(Qt::StrongFocus);
}

void OptionWidget::setIndicatorColors(QColor circle, QColor dot)
{
    circle_ = circle;
    dot_ = dot;
    update();
}

bool OptionWidget::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void OptionWidget::nextCheckState()
{
    // A click chooses; it never clears the option it lands on.
    if (!isChecked())
        setChecked(true);
}

// Builds the group afresh on each arrow key from the parent's children, so options shown, hidden
// or disabled since the last key are taken into account. Other keys go to the base class.
void OptionWidget::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up:
    case Qt::Key_Left: step = -1; break;
    default: QRadioButton::keyPressEvent(event); return;
    }
    // As in any radio group: the arrows move the choice to the next shown
    // option, top to bottom, wrapping, and the focus goes with it.
    QList<OptionWidget*> group;
    for (QObject* child : parentWidget()->children())
        if (auto* option = qobject_cast<OptionWidget*>(child); option && !option->isHidden() && option->isEnabled())
            group.append(option);
    // The child list does not follow the layout, so the options are sorted by y, then by x within
    // a row.
    std::stable_sort(group.begin(), group.end(), [](const OptionWidget* a, const OptionWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    const qsizetype at = group.indexOf(this);
    event->accept();
    // This option may be missing from the list, or alone in it; the arrow then chooses this option
    // itself if it is not chosen yet.
    if (at < 0 || group.size() < 2) {
        if (!isChecked())
            click();
        return;
    }
    // Adding the size keeps the remainder from going negative: in a group of four, up from index 0
    // gives (0 - 1 + 4) % 4 = 3, the last option.
    OptionWidget* next = group[(at + step + group.size()) % group.size()];
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    next->click();
}

void OptionWidget::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    // The indicator gets its own copy, so the circle and dot colours do not spill into the option
    // used for the measures.
    QStyleOptionButton indicator = option;
    indicator.palette.setColor(QPalette::Base, circle_);
    indicator.palette.setColor(QPalette::Text, dot_);
    const int size = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this);
    const int height = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this);
    // The circle sits at the left edge, centred vertically. Here this->height() is the widget's
    // height, which the local height would otherwise hide.
    indicator.rect = QRect(0, (this->height() - height) / 2, size, height);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    const int spacing = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);
    const QRect textArea(size + spacing, 0, width() - size - spacing, this->height());
    painter.setPen(palette().color(QPalette::WindowText));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    painter.drawText(textArea, flags, text());

    if (hasFocus() && !text().trimmed().isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame hugs the wrapped text, one pixel wider on each side, and is cut to the
        // widget so that it is not drawn outside.
        focus.rect = painter.boundingRect(textArea, flags, text()).adjusted(-1, 0, 1, 0) & rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

namespace {

class ControlsStyle : public QProxyStyle {
public:
    ControlsStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    // Only the contents and the frame of a group box are answered here; its other parts, and other
    // controls, still go to Fusion.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control == CC_GroupBox && (part == SC_GroupBoxContents || part == SC_GroupBoxFrame))
            return option->rect;
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
};

} // namespace

// The style is created on the first call and never deleted, so the pointer stays valid until the
// process ends.
QStyle* ControlStyle()
{
    static QStyle* style = new ControlsStyle;
    return style;
}

FrameWidget::FrameWidget(QWidget* parent) : QGroupBox(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
    setFlat(true);
}

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The border's top edge runs through the middle of the caption line. With a font height of 16
    // in a 200 by 100 box, top is 8 and the rectangle 199 by 91, so its bottom edge falls on row
    // 99, the last one.
    const int top = metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, top, width() - 1, height() - top - 1));

    if (title().isEmpty())
        return;
    const int indent = metrics.averageCharWidth();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    const int textWidth = metrics.size(flags, title()).width();
    const QRect titleRect(indent, 0, textWidth + 2, metrics.height());
    // Filling after the border is drawn cuts the gap for the caption. The two extra pixels leave
    // one free on each side of the text.
    painter.fillRect(titleRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(titleRect.adjusted(1, 0, 0, 0), flags, title());
}

ImageWidget::ImageWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageWidget::setPicture(const Picture& picture, bool stretch)
{
    picture_ = picture;
    stretch_ = stretch;
    update();
}

// Decoding happens here rather than in setPicture, so a bad picture goes unnoticed until it is
// first painted.
void ImageWidget::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QString error;
    const QImage image = picture_.image(&error);
    // The reason is captured by copy because error is gone when the queued call runs. With this
    // widget as its context, the call is dropped if the widget is destroyed first.
    if (image.isNull()) {
        // Not from inside the paint: what hears of it may end the program.
        if (!failureSent_)
            QMetaObject::invokeMethod(this, [this, error] { emit pictureFailed(error); }, Qt::QueuedConnection);
        // Paints can repeat many times; the flag keeps them from queuing the same report again.
        failureSent_ = true;
        return;
    }
    QPainter painter(this);
    if (stretch_) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Stretching fills the whole box and does not keep the picture's proportions.
        painter.drawImage(rect(), image);
    } else {
        painter.drawImage(QPoint(0, 0), image);
    }
}

LineWidget::LineWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void LineWidget::setLine(QPoint from, QPoint to, QColor color)
{
    from_ = from;
    to_ = to;
    color_ = color;
    update();
}

void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without antialiasing a slanted line keeps its full colour instead of blending into the
    // background.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color_);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(from_, to_);
}

} // namespace forms::detail
