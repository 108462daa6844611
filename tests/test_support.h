// What the tests of the forms layer and of the window share: forms made from
// records and shown as the run time shows them, twips, colours, grabs and
// files, keys and a screen reader's actions, the classes of control by name,
// a raised error caught, a scripted generator, the run time's hooks recorded,
// events counted, and the program's loop run so that a hang fails the test.
// window_fixture.h builds the test window's helpers on these.
#pragma once

#include "forms/application.h"
#include "forms/form.h"
#include "forms/runtime.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMetaType>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtEndian>

#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(forms::ControlClass)
Q_DECLARE_METATYPE(forms::ErrorKind)

namespace support {

using forms::ControlClass;
using forms::ControlRecord;

// --- forms from records -------------------------------------------------------

inline ControlRecord Make(std::string name, ControlClass cls, int left, int top, int width, int height)
{
    ControlRecord record;
    record.Name = std::move(name);
    record.Class = cls;
    record.Left = left;
    record.Top = top;
    record.Width = width;
    record.Height = height;
    return record;
}

inline ControlRecord MakeLine(std::string name, int x1, int y1, int x2, int y2, forms::Color color)
{
    ControlRecord record = Make(std::move(name), ControlClass::Line, 0, 0, 0, 0);
    record.X1 = x1;
    record.Y1 = y1;
    record.X2 = x2;
    record.Y2 = y2;
    record.BorderColor = color;
    return record;
}

inline forms::Layout MakeLayout(std::vector<ControlRecord> controls)
{
    forms::Layout layout;
    layout.Form.Name = "TestForm";
    layout.Form.Caption = u"test";
    layout.Form.BackColor = 0x00FFFFFF; // white
    layout.Form.ClientWidth = 9000;  // 600 pixels
    layout.Form.ClientHeight = 6000; // 400 pixels
    layout.Controls = std::move(controls);
    return layout;
}

inline std::unique_ptr<forms::Form> Build(std::vector<ControlRecord> controls)
{
    return std::make_unique<forms::Form>(MakeLayout(std::move(controls)));
}

inline bool ShowForm(forms::Form& form)
{
    form.Show();
    return QTest::qWaitForWindowExposed(form.Widget());
}

// Keys reach only the active window.
inline bool ActivateForm(forms::Form& form)
{
    form.Widget()->activateWindow();
    return QTest::qWaitForWindowActive(form.Widget());
}

// --- twips and colours --------------------------------------------------------

// Twips as pixels at 96 dots per inch.
inline int Px(double twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

// A box in twips as it shows at 96 dots per inch, its edges rounded.
inline QRect PixelBox(double left, double top, double width, double height)
{
    const int x = Px(left), y = Px(top);
    return QRect(x, y, Px(left + width) - x, Px(top + height) - y);
}

// The colour a stored value shows as: its bytes 0x00BBGGRR, or for one of
// the system colours in use the desktop's colour of that role. Written out
// here rather than taken from the layer.
inline QColor ColorOf(forms::Color color)
{
    if (color & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (color & 0xFFFFu) {
        case 5: return palette.color(QPalette::Active, QPalette::Base);            // window background
        case 9: return palette.color(QPalette::Active, QPalette::HighlightedText); // title-bar text
        case 13: return palette.color(QPalette::Active, QPalette::Highlight);
        case 18: return palette.color(QPalette::Active, QPalette::ButtonText);
        default: return QColor();
        }
    }
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// --- what shows ---------------------------------------------------------------

inline QImage Grab(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The text a control's widget shows.
inline QString ShownText(const forms::Control& control)
{
    QWidget* widget = control.Widget();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return box->title();
    return QStringLiteral("<no text>");
}

// The name of what lies in front at a point of the form, in twips.
inline QString FrontAt(const forms::Form& form, QPoint twips)
{
    QWidget* hit = form.Widget()->childAt(Px(twips.x()), Px(twips.y()));
    return hit ? hit->objectName() : QStringLiteral("<the form itself>");
}

// --- the keyboard and a screen reader ---------------------------------------------

// A key through the window, as a keyboard sends it: to whatever holds the focus.
inline void Key(forms::Form& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(form.Widget()->windowHandle(), key, modifiers);
}

// What a screen reader does to a control: its first action, by name.
inline void ActOn(const forms::Control& control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control.Widget());
    QVERIFY2(accessible && accessible->actionInterface(), control.Name().c_str());
    const QStringList names = accessible->actionInterface()->actionNames();
    QVERIFY2(!names.isEmpty(), control.Name().c_str());
    accessible->actionInterface()->doAction(names.front());
}

// --- files ----------------------------------------------------------------------

// A 24-bit BMP file of the image, bottom-up with the 40-byte header, written
// here so that no image writer is involved.
inline QByteArray BmpOf(const QImage& image)
{
    const int stride = (image.width() * 3 + 3) / 4 * 4;
    QByteArray data(54 + stride * image.height(), '\0');
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, data.data() + at); };
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, data.data() + at); };
    data[0] = 'B';
    data[1] = 'M';
    put32(2, quint32(data.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(image.width()));
    put32(22, quint32(image.height()));
    put16(26, 1);
    put16(28, 24);
    for (int y = 0; y < image.height(); ++y) {
        char* row = data.data() + 54 + (image.height() - 1 - y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            row[3 * x] = char(qBlue(pixel));
            row[3 * x + 1] = char(qGreen(pixel));
            row[3 * x + 2] = char(qRed(pixel));
        }
    }
    return data;
}

inline bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The whole file; empty if it cannot be read.
inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the program's embedded picture of that file name lies.
inline QString PicturePath(const QString& name)
{
    return QStringLiteral(":/pictures/") + name;
}

// --- the classes of control -------------------------------------------------------

struct ClassRow {
    const char* name;
    ControlClass cls;
};

// Every class: those with a caption first, then the image, which has a width
// but no caption, then the line, which has neither.
inline constexpr ClassRow ClassRows[] = {
    {"Label", ControlClass::Label}, {"CommandButton", ControlClass::CommandButton},
    {"OptionButton", ControlClass::OptionButton}, {"Frame", ControlClass::Frame},
    {"Image", ControlClass::Image}, {"Line", ControlClass::Line},
};
inline constexpr std::span<const ClassRow> AllClasses{ClassRows};
inline constexpr std::span<const ClassRow> CaptionedClasses = AllClasses.first(4);
inline constexpr std::span<const ClassRow> ClassesWithWidth = AllClasses.first(5);

// One data row a class, named after it, in the column "cls".
inline void AddClassRows(std::span<const ClassRow> classes)
{
    QTest::addColumn<ControlClass>("cls");
    for (const ClassRow& row : classes)
        QTest::newRow(row.name) << row.cls;
}

// --- a raised error -----------------------------------------------------------------

// Runs body and gives the run-time error it raised, if any.
template <typename Body>
std::optional<forms::RuntimeError> RaisedError(Body&& body)
{
    try {
        body();
    } catch (const forms::RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

// The kind of the error body raised, if any.
template <typename Body>
std::optional<forms::ErrorKind> RaisedBy(Body&& body)
{
    const auto error = RaisedError(std::forward<Body>(body));
    return error ? std::optional(error->kind()) : std::nullopt;
}

// --- the generator ----------------------------------------------------------------

// What a scripted generator was given and what it gave.
struct Script {
    explicit Script(std::vector<forms::Single> script = {}) : values(std::move(script)) {}
    std::vector<forms::Single> values;
    std::size_t next = 0;
    std::vector<forms::Single> seeds;
    std::size_t drawsBeforeFirstSeed = 0;
    bool overran = false;
};

// Yields the script's numbers in turn and records every seed. Past the end it
// records the overrun and sweeps [0, 1) finely, so a shuffle still ends.
class ScriptedSource final : public forms::RandomSource {
public:
    explicit ScriptedSource(std::shared_ptr<Script> script) : script_(std::move(script)) {}

    void Seed(forms::Single seed) override
    {
        if (script_->seeds.empty())
            script_->drawsBeforeFirstSeed = script_->next;
        script_->seeds.push_back(seed);
    }

    forms::Single Next() override
    {
        if (script_->next < script_->values.size())
            return script_->values[script_->next++];
        script_->overran = true;
        const auto step = static_cast<forms::Single>(overrun_++ % 1000);
        return (step + 0.5f) / 1000.0f;
    }

private:
    std::shared_ptr<Script> script_;
    std::size_t overrun_ = 0;
};

// Numbers the test draws from a seed of its own, not a script: the program's
// seeds are only counted, so every run of the test draws the same.
class OwnSeedSource final : public forms::RandomSource {
public:
    OwnSeedSource(std::function<forms::Single()> draw, std::shared_ptr<int> seeds)
        : draw_(std::move(draw)), seeds_(std::move(seeds))
    {
    }
    void Seed(forms::Single) override { ++*seeds_; }
    forms::Single Next() override { return draw_(); }

private:
    std::function<forms::Single()> draw_;
    std::shared_ptr<int> seeds_;
};

// Puts a generator in for one scope and the previous one back after it.
class RandomGuard {
public:
    explicit RandomGuard(std::unique_ptr<forms::RandomSource> source)
        : previous_(forms::SetRandomSource(std::move(source)))
    {
    }
    ~RandomGuard() { forms::SetRandomSource(std::move(previous_)); }
    RandomGuard(const RandomGuard&) = delete;
    RandomGuard& operator=(const RandomGuard&) = delete;

private:
    std::unique_ptr<forms::RandomSource> previous_;
};

// --- the run time's hooks -----------------------------------------------------------

// Records reports and ends instead of showing a dialog or leaving a loop,
// for as long as it lives.
class HookRecorder {
public:
    HookRecorder() : previous_(forms::Hooks())
    {
        forms::Hooks().Report = [this](const forms::RuntimeError& error) {
            reports.push_back({error.kind(), QString::fromStdString(forms::ErrorMessage(error))});
        };
        forms::Hooks().Terminate = [this](int status) {
            terminations.push_back(status);
            if (alsoLeaveLoop)
                QCoreApplication::exit(status);
        };
    }
    ~HookRecorder() { forms::Hooks() = previous_; }
    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;

    // Reports are still recorded; the end goes to the run time's own hook,
    // which leaves the event loop, and is not recorded.
    void EndAsTheRunTimeDoes()
    {
        const auto report = forms::Hooks().Report;
        forms::ResetHooks();
        forms::Hooks().Report = report;
    }

    void Clear()
    {
        reports.clear();
        terminations.clear();
    }
    QString Reported() const
    {
        QStringList lines;
        for (const auto& report : reports)
            lines << report.message;
        return lines.join(QLatin1Char('\n'));
    }
    std::vector<forms::ErrorKind> Kinds() const
    {
        std::vector<forms::ErrorKind> kinds;
        for (const auto& report : reports)
            kinds.push_back(report.kind);
        return kinds;
    }

    struct Report {
        forms::ErrorKind kind;
        QString message;
    };
    std::vector<Report> reports;
    std::vector<int> terminations;
    bool alsoLeaveLoop = false;

private:
    forms::RuntimeHooks previous_;
};

// --- events ---------------------------------------------------------------------------

// Counts the events of each type that reach a widget.
class EventCounter : public QObject {
public:
    explicit EventCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count(QEvent::Type type) const
    {
        const auto found = counts_.find(type);
        return found == counts_.end() ? 0 : found->second;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++counts_[event->type()];
        return false;
    }

private:
    std::map<QEvent::Type, int> counts_;
};

using EventCounters = std::map<std::string, std::unique_ptr<EventCounter>>;

// A counter on each of the named controls of a form.
inline EventCounters CountEvents(const forms::Form& form, std::initializer_list<const char*> names)
{
    EventCounters counters;
    for (const char* name : names)
        counters[name] = std::make_unique<EventCounter>(form.Find(name)->Widget());
    return counters;
}

// --- the program's loop -------------------------------------------------------------

// The loop run as the program runs it, with a watchdog: a loop still running
// after `milliseconds` is left, and gives no status, instead of blocking the test.
inline std::optional<int> RunFormWithin(const forms::FormFactory& factory, int milliseconds = 10000)
{
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    watchdog.start(milliseconds);
    const int status = forms::RunForm(factory);
    watchdog.stop();
    if (timedOut)
        return std::nullopt;
    return status;
}

} // namespace support
