// The Qt widgets behind the controls. Only the forms layer uses these.
#pragma once

#include "forms/picture.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace forms::detail {

// One style for every control, so the stored colours show on every desktop
// (some desktop styles repaint buttons in their own colours). A group box
// gets its whole box, unmeasured: the frame paints itself and holds no
// layout, and measuring its caption would load the fonts long before
// anything is drawn.
QStyle* ControlStyle();

class FormWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Plain text only, left-aligned, broken at blanks, cut at its height.
class LabelWidget : public QLabel {
    Q_OBJECT
public:
    explicit LabelWidget(QWidget* parent);
};

// Never the window's default button. Graphical buttons are painted flat in
// their back colour (the palette's Button) with a bevelled edge, whatever
// the style would paint; the keyboard's Enter activates a focused button as
// Space does.
class ButtonWidget : public QPushButton {
    Q_OBJECT
public:
    explicit ButtonWidget(QWidget* parent);
    void setGraphical(bool graphical);
    bool graphical() const { return graphical_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool graphical_ = false;
};

// An option that reacts anywhere in its box and breaks its caption into
// lines. The options of one container are a radio group on every path (mouse,
// keys, screen readers); only the run time may clear the chosen one.
class OptionWidget : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionWidget(QWidget* parent);
    // Unchecks this option alone, which a radio group would refuse.
    void clear();
    void setIndicatorColors(QColor circle, QColor dot);

protected:
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor circle_ = Qt::white;
    QColor dot_ = Qt::black;
};

// A single-line border with the caption set into its top edge. Captions
// reach buttons, options and frames with "&" doubled, so they are drawn
// with mnemonics shown to give back one "&".
class FrameWidget : public QGroupBox {
    Q_OBJECT
public:
    explicit FrameWidget(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws its picture stretched to its box, or unscaled from the top-left
// corner; without a picture it draws nothing. The picture is decoded when it
// is first drawn; if that fails, pictureFailed says why, after the paint.
class ImageWidget : public QWidget {
    Q_OBJECT
public:
    explicit ImageWidget(QWidget* parent);
    void setPicture(const Picture& picture, bool stretch);
    const Picture& picture() const { return picture_; }
    bool stretch() const { return stretch_; }

signals:
    void pictureFailed(const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture picture_;
    bool stretch_ = false;
    bool failureSent_ = false;
};

// A solid one-pixel line between two points of the widget's box.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    explicit LineWidget(QWidget* parent);
    void setLine(QPoint from, QPoint to, QColor color);
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint from_, to_;
    QColor color_;
};

} // namespace forms::detail
