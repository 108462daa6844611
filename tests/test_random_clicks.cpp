// Thousands of random sequences of input on the window, as fast as they
// come: clicks on visible and hidden controls, on the form anywhere, double
// clicks, drags, other mouse buttons; Tab, Shift+Tab, Space, Enter and the
// arrows to whatever holds the focus; a screen reader's actions on any
// control, hidden ones included. After every step the window must be on its
// screen or the next one, with its variables in range, exactly the controls
// of its screen in view, the focus on none that is hidden, and only such
// procedures run as shown buttons can start. Each sequence has its own seed,
// printed on failure; TRIGTEST_RANDOM_SEED=<seed> replays one sequence, and
// TRIGTEST_RANDOM_SEQUENCES=<n> runs more (or fewer) than the usual number.

// Mouse events go through the window, as the window system delivers them:
// to the widget under the pointer, never to a hidden one. Keys go through
// it too, to the focus.
#define QTEST_QPA_MOUSE_HANDLING

#include "window_fixture.h"

#include "forms/form.h"
#include "forms/runtime.h"
#include "test_window/form1.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using support::HookRecorder;
using test_window::Form1;
using test_window::Screen;

namespace {

// Rnd for the shuffle, drawn from the sequence's seed so a failure replays.
// Start alone calls Randomize, so the seeds it is given count Start's runs.
std::unique_ptr<forms::RandomSource> SeededSource(std::uint32_t seed, std::shared_ptr<int> seeds)
{
    return std::make_unique<support::OwnSeedSource>(
        [engine = std::mt19937(seed)]() mutable { return static_cast<forms::Single>(engine() >> 8) * 0x1p-24f; },
        std::move(seeds));
}

constexpr int ScreenCount = 5;

int Rank(Screen screen)
{
    switch (screen) {
    case Screen::StartScreen: return 0;
    case Screen::ReadyScreen: return 1;
    case Screen::QuestionScreen: return 2;
    case Screen::FinishScreen: return 3;
    case Screen::GradeScreen: return 4;
    }
    return -1;
}

const char* ScreenName(int rank)
{
    static const char* const names[] = {"start", "ready", "question", "finish", "grade"};
    return rank >= 0 && rank < ScreenCount ? names[rank] : "unknown";
}

// Keys a pupil may press, sent through the window to the focus. Shift+Tab
// comes as the X11 platform sends it (Backtab) and as Tab with Shift.
struct KeyRow {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    bool presses; // presses a focused button
};
const KeyRow Keys[] = {
    {Qt::Key_Tab, Qt::NoModifier, "Tab", false},
    {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", false},
    {Qt::Key_Tab, Qt::ShiftModifier, "Shift+Tab as Tab", false},
    {Qt::Key_Space, Qt::NoModifier, "Space", true},
    {Qt::Key_Return, Qt::NoModifier, "Enter", true},
    {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter", true},
    {Qt::Key_Up, Qt::NoModifier, "Up", false},
    {Qt::Key_Down, Qt::NoModifier, "Down", false},
    {Qt::Key_Left, Qt::NoModifier, "Left", false},
    {Qt::Key_Right, Qt::NoModifier, "Right", false},
};

// The buttons and the procedures they run.
enum Procedure { StartRun, QuestionRun, GradeRun, EndRun, ProcedureCount };
const char* const ProcedureButton[ProcedureCount] = {"Command1", "Command2", "Command3", "Command4"};
const char* const ProcedureName[ProcedureCount] = {"Start", "Question", "Grade", "End"};

// Label4's fore colour while a button is clicked. Grade alone sets Label4's
// colour, and run again on its own screen it changes nothing else, so this
// colour gone means Grade ran.
constexpr forms::Color GradeUnrun = 0x00A0B0C0;

struct Totals {
    std::array<int, ScreenCount> reached{};
    int ended = 0;
    long clicks = 0;
    long keys = 0;
    long readerActions = 0;
    std::array<int, ScreenCount> hiddenClicks{};
};

class Sequence {
public:
    Sequence(std::uint32_t seed, const HookRecorder& hooks)
        : rng_(seed), seeds_(std::make_shared<int>(0)), generator_(SeededSource(seed ^ 0x9E3779B9u, seeds_)),
          hooks_(hooks)
    {
        form_ = fixture::OpenWindow();
        // Keys go to the focus of the active window.
        if (!QTest::qWaitForWindowActive(form_->Widget()))
            qWarning("the window did not become active");
        for (const auto& control : form_->Controls()) {
            forms::Control* c = control.get();
            controls_.push_back(c);
            auto* button = qobject_cast<QAbstractButton*>(c->Widget());
            if (c->Class() == forms::ControlClass::CommandButton) {
                connections_.push_back(QObject::connect(button, &QAbstractButton::released,
                                                        [this, c] { Released(c); }));
                connections_.push_back(QObject::connect(button, &QAbstractButton::clicked,
                                                        [this, c] { Clicked(c); }));
            } else if (c->Class() == forms::ControlClass::OptionButton) {
                connections_.push_back(QObject::connect(button, &QAbstractButton::toggled,
                                                        [this] { Toggled(); }));
            }
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c->Widget());
            if (accessible && accessible->actionInterface())
                for (const QString& action : accessible->actionInterface()->actionNames())
                    readerActions_.push_back({c, action});
        }
    }

    ~Sequence()
    {
        // Buttons losing the focus as the window goes would call back.
        for (const QMetaObject::Connection& connection : connections_)
            QObject::disconnect(connection);
    }

    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    // Runs up to `steps` actions; returns an empty string or what went wrong.
    std::string Run(int steps, Totals& totals)
    {
        totals_ = &totals;
        std::string failure = Check(0);
        if (!failure.empty())
            return failure;
        totals.reached[0]++;
        for (int step = 1; step <= steps && !form_->Ended(); ++step) {
            const int before = Rank(form_->CurrentScreen());
            stepStart_ = Now();
            stepClicks_.clear();
            ran_ = {};
            const std::vector<const forms::Control*> allowed = Act();
            RestoreLabel4();
            failure = CheckClicks(allowed);
            if (failure.empty())
                failure = Check(static_cast<int>(stepClicks_.size()));
            if (!failure.empty())
                return "step " + std::to_string(step) + ": " + failure;
            for (int rank = before + 1; rank <= Rank(form_->CurrentScreen()); ++rank)
                totals.reached[static_cast<std::size_t>(rank)]++;
        }
        if (form_->Ended())
            totals.ended++;
        return {};
    }

    std::string History() const
    {
        std::string text;
        for (const std::string& action : history_)
            text += "\n    " + action;
        return text;
    }

private:
    // The marks that only the procedures leave: Start seeds the generator,
    // Question counts Asked up, End ends the run.
    struct Marks {
        int seeds = 0;
        int asked = 0;
        bool ended = false;
    };

    // A button's state at its release, which comes just before its click.
    struct Release {
        bool shown = false;
        Marks marks;
    };

    Marks Now() const
    {
        return {*seeds_, form_->Asked, form_->Ended() || !hooks_.terminations.empty()};
    }

    int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    template <typename T>
    const T& Pick(const std::vector<T>& from)
    {
        return from[static_cast<std::size_t>(Random(0, static_cast<int>(from.size()) - 1))];
    }

    QPoint RandomPointIn(const QRect& rect)
    {
        return QPoint(Random(rect.left(), rect.right()), Random(rect.top(), rect.bottom()));
    }

    std::string Described(const forms::Control* control) const
    {
        return control ? control->Name() + (control->Widget()->isVisible() ? "" : " (hidden)") : "the form";
    }

    forms::Control* ControlOf(const QWidget* widget) const
    {
        for (forms::Control* control : controls_)
            if (control->Widget() == widget)
                return control;
        return nullptr;
    }

    void Remember(std::string action)
    {
        history_.push_back(std::move(action));
        if (history_.size() > 12)
            history_.pop_front();
    }

    // One action of the mouse, the keyboard or a screen reader, or a screen
    // reader's press landing; returns the buttons it may click (all of them
    // for the mouse, which Qt routes).
    std::vector<const forms::Control*> Act()
    {
        // A screen reader's press clicks its button a moment later, whatever
        // came between; it may land in any later step.
        std::erase_if(pressing_, [](const forms::Control* button) {
            return QAbstractEventDispatcher::instance()->registeredTimers(button->Widget()).isEmpty();
        });
        std::vector<const forms::Control*> allowed(pressing_.begin(), pressing_.end());
        const int kind = Random(0, 99);
        if (kind < 8 && !pressing_.empty())
            LandPress();
        else if (kind < 58)
            allowed = Mouse();
        else if (kind < 88)
            PressKey(allowed);
        else
            ActAsReader(allowed);
        return allowed;
    }

    // One action of the mouse: a point of the window, in a button in view,
    // in an option (hidden or not), at the place of any control (hidden
    // ones included), or anywhere. Buttons come often enough that most
    // sequences get through; everything else comes between them.
    std::vector<const forms::Control*> Mouse()
    {
        QWidget* window = form_->Widget();
        std::vector<forms::Control*> buttonsInView, options;
        for (forms::Control* control : controls_) {
            if (control->Class() == forms::ControlClass::CommandButton && control->Widget()->isVisible())
                buttonsInView.push_back(control);
            if (control->Class() == forms::ControlClass::OptionButton)
                options.push_back(control);
        }

        std::string aim;
        QPoint point;
        const auto placeOf = [&](forms::Control* control) {
            QWidget* widget = control->Widget();
            const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
            point = RandomPointIn(place.isEmpty() ? QRect(place.topLeft(), QSize(1, 1)) : place);
            aim = (place.intersects(window->rect()) ? "" : "off the form: ") + Described(control);
        };
        const int kind = Random(0, 99);
        if (kind < 35 && !buttonsInView.empty())
            placeOf(Pick(buttonsInView));
        else if (kind < 60)
            placeOf(Pick(options));
        else if (kind < 85)
            placeOf(Pick(controls_));
        else {
            point = RandomPointIn(window->rect());
            aim = "the form";
        }

        const int how = Random(0, 99);
        std::string what;
        std::string to;
        if (how < 75) {
            QTest::mouseClick(window, Qt::LeftButton, {}, point);
            what = "click";
        } else if (how < 87) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, point);
            what = "double click";
        } else if (how < 95) {
            const QPoint end = RandomPointIn(window->rect());
            QTest::mousePress(window, Qt::LeftButton, {}, point);
            QTest::mouseRelease(window, Qt::LeftButton, {}, end);
            what = "drag";
            to = " to " + std::to_string(end.x()) + "," + std::to_string(end.y());
        } else {
            QTest::mouseClick(window, Random(0, 1) ? Qt::RightButton : Qt::MiddleButton, {}, point);
            what = "other-button click";
        }
        Remember(what + " at " + std::to_string(point.x()) + "," + std::to_string(point.y()) + " (" + aim + ")" + to);
        std::vector<const forms::Control*> any;
        for (const forms::Control* control : controls_)
            if (control->Class() == forms::ControlClass::CommandButton)
                any.push_back(control);
        return any;
    }

    // A key to whatever holds the focus; only Space and Enter, and only on a
    // focused button, may click it.
    void PressKey(std::vector<const forms::Control*>& allowed)
    {
        QWidget* window = form_->Widget();
        const KeyRow& key = Keys[static_cast<std::size_t>(Random(0, static_cast<int>(std::size(Keys)) - 1))];
        const forms::Control* focus = ControlOf(window->focusWidget());
        if (key.presses && focus && focus->Class() == forms::ControlClass::CommandButton)
            allowed.push_back(focus);
        Remember(std::string("key ") + key.name + " (focus on " + Described(focus) + ")");
        QTest::keyClick(window->windowHandle(), key.key, key.modifiers);
        totals_->keys++;
    }

    // A screen reader's action on any control, hidden or not: a button's
    // Press, which lands later, or an option's Toggle.
    void ActAsReader(std::vector<const forms::Control*>& allowed)
    {
        const auto& [control, action] = Pick(readerActions_);
        Remember("screen reader: " + action.toStdString() + " on " + Described(control));
        if (control->Class() == forms::ControlClass::CommandButton) {
            allowed.push_back(control); // should the press land at once
            if (std::find(pressing_.begin(), pressing_.end(), control) == pressing_.end())
                pressing_.push_back(control);
        }
        QAccessible::queryAccessibleInterface(control->Widget())->actionInterface()->doAction(action);
        totals_->readerActions++;
    }

    // The press's timer runs out now rather than after its 100 ms, so the
    // click lands at a step the seed decides; one left that long lands by
    // itself, which the checks allow as well.
    void LandPress()
    {
        const forms::Control* button = Pick(pressing_);
        Remember("screen reader's press on " + Described(button) + " lands");
        for (const auto& timer : QAbstractEventDispatcher::instance()->registeredTimers(button->Widget())) {
            QTimerEvent event(timer.timerId);
            QCoreApplication::sendEvent(button->Widget(), &event);
        }
    }

    // Qt emits a button's release just before its click, whatever made the
    // click, and the program handles only the click: what the procedures
    // have left by the release, and whether the button is shown then, is
    // what its click is judged by.
    void Released(const forms::Control* button)
    {
        Release& release = releases_[button];
        release.shown = button->Widget()->isVisible();
        release.marks = Now();
        if (form_->Label4.ForeColor() != GradeUnrun)
            label4Colour_ = form_->Label4.ForeColor();
        form_->Label4.SetForeColor(GradeUnrun);
    }

    // Seen after the program's own handler of the click, against what the
    // release just before it noted: a button shown then must have run its
    // own procedure once, a hidden one nothing at all.
    void Clicked(const forms::Control* button)
    {
        const auto own = static_cast<std::size_t>(
            std::find(std::begin(ProcedureButton), std::end(ProcedureButton), button->Name()) - std::begin(ProcedureButton));
        stepClicks_.push_back(button);
        totals_->clicks++;
        const auto found = releases_.find(button);
        if (found == releases_.end()) {
            Fail(button->Name() + " was clicked with no release before it");
            return;
        }
        const Release release = found->second;
        releases_.erase(found);
        const Marks now = Now();
        std::array<int, ProcedureCount> ran{};
        ran[StartRun] = now.seeds - release.marks.seeds;
        ran[QuestionRun] = now.asked - release.marks.asked;
        ran[GradeRun] = form_->Label4.ForeColor() != GradeUnrun ? 1 : 0;
        ran[EndRun] = now.ended && !release.marks.ended ? 1 : 0;
        RestoreLabel4();
        std::array<int, ProcedureCount> want{};
        if (release.shown && !release.marks.ended && own < want.size())
            want[own] = 1;
        if (!release.shown && !release.marks.ended)
            totals_->hiddenClicks[static_cast<std::size_t>(Rank(form_->CurrentScreen()))]++;
        for (std::size_t i = 0; i < ran.size(); ++i)
            ran_[i] += ran[i];
        if (ran == want)
            return;
        std::string what;
        for (std::size_t i = 0; i < ran.size(); ++i)
            if (ran[i] != 0)
                what += std::string(what.empty() ? "" : ", ") + ProcedureName[i] + " x" + std::to_string(ran[i]);
        Fail("a click on " + button->Name() + (release.shown ? ", shown," : ", hidden,") + " ran " +
             (what.empty() ? "nothing" : what));
    }

    void RestoreLabel4()
    {
        if (form_->Label4.ForeColor() == GradeUnrun)
            form_->Label4.SetForeColor(label4Colour_);
    }

    void Toggled()
    {
        int chosen = 0;
        for (forms::OptionButton* option : {&form_->Option1, &form_->Option2, &form_->Option3, &form_->Option4})
            chosen += option->Value() == forms::True ? 1 : 0;
        if (chosen > 1)
            Fail(std::to_string(chosen) + " options chosen at once while one changed");
    }

    void Fail(std::string what)
    {
        if (callbackFailure_.empty())
            callbackFailure_ = std::move(what);
    }

    // What the step's clicks did, against what its input may click and what
    // the procedures left behind.
    std::string CheckClicks(const std::vector<const forms::Control*>& allowed) const
    {
        if (!callbackFailure_.empty())
            return callbackFailure_;
        for (const forms::Control* button : stepClicks_)
            if (std::find(allowed.begin(), allowed.end(), button) == allowed.end())
                return button->Name() + " was clicked by an input that did not reach it";
        const Marks now = Now();
        if (now.seeds - stepStart_.seeds != ran_[StartRun] || now.asked - stepStart_.asked != ran_[QuestionRun] ||
            (now.ended && !stepStart_.ended) != (ran_[EndRun] == 1))
            return "a procedure ran outside any button's click";
        return {};
    }

    std::string Check(int presses)
    {
        Form1& form = *form_;
        if (!hooks_.reports.empty())
            return "a run-time error was raised: " + hooks_.reports.front().message.toStdString();
        const int rank = Rank(form.CurrentScreen());
        if (rank < 0)
            return "an unknown screen";
        if (rank < lastRank_)
            return std::string("went back from the ") + ScreenName(lastRank_) + " screen to the " + ScreenName(rank);
        if (rank > lastRank_ + std::max(presses, 0))
            return std::string("jumped from the ") + ScreenName(lastRank_) + " screen to the " + ScreenName(rank);
        if (form.Ended()) {
            if (lastRank_ != 4 || rank != 4)
                return std::string("ended on the ") + ScreenName(lastRank_) + " screen";
            if (hooks_.terminations.empty() || hooks_.terminations.back() != 0 || form.ExitStatus() != 0)
                return "ended with a status other than 0";
            return {};
        }
        if (!hooks_.terminations.empty())
            return "the run time ended the program but the form goes on";

        const int asked = form.Asked;
        if (asked < lastAsked_ || asked > lastAsked_ + std::max(presses, 0))
            return "Asked went from " + std::to_string(lastAsked_) + " to " + std::to_string(asked);
        if (asked < 0 || asked > 11)
            return "Asked is " + std::to_string(asked);
        const int expectedRank = asked == 0 ? (rank == 0 ? 0 : 1) : asked <= 10 ? 2 : (rank == 4 ? 4 : 3);
        if (rank != expectedRank)
            return std::string("the ") + ScreenName(rank) + " screen with Asked " + std::to_string(asked);
        lastAsked_ = asked;
        lastRank_ = rank;

        const int answered = std::max(0, std::min(asked - 1, 10));
        if (form.CorrectCount < 0 || form.CorrectCount > answered)
            return "CorrectCount " + std::to_string(form.CorrectCount) + " after " + std::to_string(answered) +
                   " answers";

        std::array<int, 10> order{};
        for (int i = 1; i <= 10; ++i)
            order[static_cast<std::size_t>(i - 1)] = form.Order(i);
        std::array<int, 10> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 10; ++i) {
            const int want = rank == 0 ? 0 : i + 1;
            if (sorted[static_cast<std::size_t>(i)] != want)
                return rank == 0 ? "Order filled before Start" : "Order is not an arrangement of 1 to 10";
        }

        int question = 0;
        if (rank == 2) {
            question = order[static_cast<std::size_t>(asked - 1)];
            if (fixture::Caption(form.Label1) != fixture::QuestionTextOf(question))
                return "Label1 does not show question " + std::to_string(question) + " at position " +
                       std::to_string(asked);
        }
        if (asked >= 1 && fixture::Caption(form.Label5) != fixture::ExpectedCount(form.CorrectCount))
            return "Label5 does not show the count " + std::to_string(form.CorrectCount);

        int chosen = 0;
        for (forms::OptionButton* option : {&form.Option1, &form.Option2, &form.Option3, &form.Option4})
            chosen += option->Value() == forms::True ? 1 : 0;
        if (chosen > 1)
            return std::to_string(chosen) + " options chosen at once";

        // Exactly the controls of the screen in view, and their own flags.
        const QStringList differences = fixture::ScreenDifferences(form, form.CurrentScreen(), question == 9);
        if (!differences.isEmpty())
            return std::string("on the ") + ScreenName(rank) + " screen" +
                   (rank == 2 ? " of question " + std::to_string(question) : "") + ": " +
                   differences.join(QStringLiteral("; ")).toStdString();

        // Keys go to the focus; a hidden control must not hold it.
        const QWidget* focus = form.Widget()->focusWidget();
        if (focus && focus != form.Widget() && !focus->isVisible())
            return "the focus is on " + Described(ControlOf(focus)) + " on the " + ScreenName(rank) + " screen";
        return {};
    }

    std::mt19937 rng_;
    std::shared_ptr<int> seeds_;
    support::RandomGuard generator_; // outlives the window
    const HookRecorder& hooks_;
    std::unique_ptr<Form1> form_;
    std::vector<forms::Control*> controls_;
    std::vector<std::pair<forms::Control*, QString>> readerActions_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<const forms::Control*> pressing_;
    std::map<const forms::Control*, Release> releases_;
    std::vector<const forms::Control*> stepClicks_;
    std::array<int, ProcedureCount> ran_{};
    Marks stepStart_;
    forms::Color label4Colour_ = 0;
    std::string callbackFailure_;
    std::deque<std::string> history_;
    Totals* totals_ = nullptr;
    int lastRank_ = 0;
    int lastAsked_ = 0;
};

} // namespace

class TestRandomClicks : public QObject {
    Q_OBJECT

private:
    HookRecorder hooks_;

    std::string RunOne(std::uint32_t seed, int steps, Totals& totals)
    {
        hooks_.Clear();
        Sequence sequence(seed, hooks_);
        const std::string failure = sequence.Run(steps, totals);
        if (failure.empty())
            return {};
        return "sequence with seed " + std::to_string(seed) + " (replay: TRIGTEST_RANDOM_SEED=" +
               std::to_string(seed) + "): " + failure + "\n  last actions:" + sequence.History();
    }

private slots:
    void randomSequences()
    {
        Totals totals;
        const QByteArray replay = qgetenv("TRIGTEST_RANDOM_SEED");
        if (!replay.isEmpty()) {
            const std::string failure = RunOne(static_cast<std::uint32_t>(replay.toULong()), 100, totals);
            QVERIFY2(failure.empty(), failure.c_str());
            return;
        }
        // Lengths vary so that sequences stop on every screen; the longer
        // ones mostly get through to the End button.
        const int Sequences = qEnvironmentVariableIsSet("TRIGTEST_RANDOM_SEQUENCES")
                                  ? std::max(10, qEnvironmentVariableIntValue("TRIGTEST_RANDOM_SEQUENCES"))
                                  : 1500;
        std::mt19937 lengths(20240601u);
        for (int i = 0; i < Sequences; ++i) {
            const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(i);
            const int steps = std::uniform_int_distribution<int>(1, 100)(lengths);
            const std::string failure = RunOne(seed, steps, totals);
            QVERIFY2(failure.empty(), failure.c_str());
        }
        qInfo("%d sequences, %ld button clicks, %ld keys, %ld screen-reader actions; reached ready %d, "
              "question %d, finish %d, grade %d; ended %d; clicks on hidden buttons by screen %d %d %d %d %d",
              Sequences, totals.clicks, totals.keys, totals.readerActions, totals.reached[1], totals.reached[2],
              totals.reached[3], totals.reached[4], totals.ended, totals.hiddenClicks[0], totals.hiddenClicks[1],
              totals.hiddenClicks[2], totals.hiddenClicks[3], totals.hiddenClicks[4]);
        // The sequences must get everywhere, or they test little.
        for (int rank = 1; rank < ScreenCount; ++rank)
            QVERIFY2(totals.reached[static_cast<std::size_t>(rank)] >= Sequences / 10,
                     (std::string("too few sequences reached the ") + ScreenName(rank) + " screen").c_str());
        QVERIFY2(totals.ended >= Sequences / 10, "too few sequences ended with the End button");
        for (int rank = 0; rank < ScreenCount; ++rank)
            QVERIFY2(totals.hiddenClicks[static_cast<std::size_t>(rank)] >= Sequences / 100,
                     (std::string("too few clicks on hidden buttons on the ") + ScreenName(rank) + " screen").c_str());
    }
};

QTEST_MAIN(TestRandomClicks)
#include "test_random_clicks.moc"
