// Thousands of random click sequences on the window, as fast as they come:
// on visible and hidden controls, on the form anywhere, double clicks,
// drags, other mouse buttons. After every click the window must be on its
// screen or the next one, with its variables in range and exactly the
// controls of its screen in view. Each sequence has its own seed, printed
// on failure; TRIGTEST_RANDOM_SEED=<seed> replays one sequence, and
// TRIGTEST_RANDOM_SEQUENCES=<n> runs more (or fewer) than the usual number.

// Mouse events go through the window, as the window system delivers them:
// to the widget under the pointer, never to a hidden one.
#define QTEST_QPA_MOUSE_HANDLING

#include "forms/application.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "questions/question_bank.h"
#include "test_window/form1.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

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

using test_window::Form1;
using test_window::Screen;

namespace {

// Rnd for the shuffle, drawn from the sequence's seed so a failure replays.
class SeededSource final : public forms::RandomSource {
public:
    explicit SeededSource(std::uint32_t seed) : engine_(seed) {}
    void Seed(forms::Single) override {}
    forms::Single Next() override { return static_cast<forms::Single>(engine_() >> 8) * 0x1p-24f; }

private:
    std::mt19937 engine_;
};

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

// What each screen shows, by screen: start, ready, question, finish, grade.
// 'y' in view, '-' not, '9' only while question 9 is shown. The options show
// only while the frame does.
struct ViewRow {
    const char* name;
    const char* shown;
};
constexpr ViewRow InView[] = {
    {"Label1", "-yyy-"},   {"Label2", "y----"},   {"Label3", "y----"},   {"Label4", "y---y"},
    {"Label5", "-yyyy"},   {"Line1", "y----"},    {"Line2", "y----"},    {"Command1", "y----"},
    {"Command2", "-yy--"}, {"Command3", "---y-"}, {"Command4", "----y"}, {"Frame1", "-yy--"},
    {"Option1", "-yy--"},  {"Option2", "-yy--"},  {"Option3", "-yy--"},  {"Option4", "-yy--"},
    {"Image1", "-----"},   {"Image2", "--9--"},   {"Image3", "-----"},   {"Image4", "-----"},
    {"Image5", "-----"},   {"Image6", "-----"},   {"Image7", "-----"},   {"Image8", "yy---"},
};
// The options' own flags, whether or not the frame shows.
constexpr ViewRow OwnFlag[] = {
    {"Option1", "yyy--"}, {"Option2", "yyy--"}, {"Option3", "yyy--"}, {"Option4", "yyyyy"},
};

std::u16string ExpectedCount(int count)
{
    return u"   прав ответ" + std::u16string(15, u' ') + u" " +
           QString::number(count).toStdU16String();
}

struct Totals {
    std::array<int, ScreenCount> reached{};
    int ended = 0;
    long clicks = 0;
};

class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : rng_(seed)
    {
        forms::SetRandomSource(std::make_unique<SeededSource>(seed ^ 0x9E3779B9u));
        form_ = std::make_unique<Form1>();
        form_->RaiseLoad();
        form_->Show();
        for (const auto& control : form_->Controls())
            controls_.push_back(control.get());
    }

    // Runs up to `steps` actions; returns an empty string or what went wrong.
    std::string Run(int steps, std::vector<std::string>& reports, std::optional<int>& terminated,
                    Totals& totals)
    {
        reports_ = &reports;
        terminated_ = &terminated;
        std::string failure = Check(0);
        if (!failure.empty())
            return failure;
        totals.reached[0]++;
        for (int step = 1; step <= steps && !form_->Ended(); ++step) {
            const int before = Rank(form_->CurrentScreen());
            const int presses = Act();
            totals.clicks += presses;
            failure = Check(presses);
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
    int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    QPoint RandomPointIn(const QRect& rect)
    {
        return QPoint(Random(rect.left(), rect.right()), Random(rect.top(), rect.bottom()));
    }

    // One action of the mouse; returns how many button presses it made.
    int Act()
    {
        QWidget* window = form_->Widget();
        std::vector<forms::Control*> buttonsInView, options;
        for (forms::Control* control : controls_) {
            if (control->Class() == forms::ControlClass::CommandButton && control->Widget()->isVisible())
                buttonsInView.push_back(control);
            if (control->Class() == forms::ControlClass::OptionButton)
                options.push_back(control);
        }

        // A point of the window: in a button in view, in an option (hidden
        // or not), at the place of any control (hidden ones included), or
        // anywhere. Buttons come often enough that most sequences get
        // through; everything else comes between them.
        std::string aim;
        QPoint point;
        const auto pick = [this](const std::vector<forms::Control*>& from) {
            return from[static_cast<std::size_t>(Random(0, static_cast<int>(from.size()) - 1))];
        };
        const auto placeOf = [&](forms::Control* control) {
            QWidget* widget = control->Widget();
            const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
            point = RandomPointIn(place.isEmpty() ? QRect(place.topLeft(), QSize(1, 1)) : place);
            aim = (place.intersects(window->rect()) ? "" : "off the form: ") + control->Name() +
                  (widget->isVisible() ? "" : " (hidden)");
        };
        const int kind = Random(0, 99);
        if (kind < 35 && !buttonsInView.empty())
            placeOf(pick(buttonsInView));
        else if (kind < 60)
            placeOf(pick(options));
        else if (kind < 85)
            placeOf(pick(controls_));
        else {
            point = RandomPointIn(window->rect());
            aim = "the form";
        }

        const int how = Random(0, 99);
        std::string what;
        std::string to;
        int presses = 1;
        if (how < 75) {
            QTest::mouseClick(window, Qt::LeftButton, {}, point);
            what = "click";
        } else if (how < 87) {
            QTest::mouseDClick(window, Qt::LeftButton, {}, point);
            what = "double click";
            presses = 2;
        } else if (how < 95) {
            const QPoint end = RandomPointIn(window->rect());
            QTest::mousePress(window, Qt::LeftButton, {}, point);
            QTest::mouseRelease(window, Qt::LeftButton, {}, end);
            what = "drag";
            to = " to " + std::to_string(end.x()) + "," + std::to_string(end.y());
        } else {
            QTest::mouseClick(window, Random(0, 1) ? Qt::RightButton : Qt::MiddleButton, {}, point);
            what = "other-button click";
            presses = 0;
        }

        history_.push_back(what + " at " + std::to_string(point.x()) + "," + std::to_string(point.y()) +
                           " (" + aim + ")" + to);
        if (history_.size() > 12)
            history_.pop_front();
        return presses;
    }

    std::string Check(int presses)
    {
        Form1& form = *form_;
        if (!reports_->empty())
            return "a run-time error was raised: " + reports_->front();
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
            if (!terminated_->has_value() || **terminated_ != 0 || form.ExitStatus() != 0)
                return "ended with a status other than 0";
            return {};
        }
        if (terminated_->has_value())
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
            const auto& text = questions::QuestionBank[static_cast<std::size_t>(question - 1)].QuestionText;
            if (form.Label1.Caption() != text)
                return "Label1 does not show question " + std::to_string(question) + " at position " +
                       std::to_string(asked);
        }
        if (asked >= 1 && form.Label5.Caption() != ExpectedCount(form.CorrectCount))
            return "Label5 does not show the count " + std::to_string(form.CorrectCount);

        int chosen = 0;
        for (forms::OptionButton* option : {&form.Option1, &form.Option2, &form.Option3, &form.Option4})
            chosen += option->Value() == forms::True ? 1 : 0;
        if (chosen > 1)
            return std::to_string(chosen) + " options chosen at once";

        for (const ViewRow& row : InView) {
            const char flag = row.shown[rank];
            const bool want = flag == 'y' || (flag == '9' && question == 9);
            const forms::Control* control = form.Find(row.name);
            if (!control)
                return std::string("no control ") + row.name;
            if (control->Widget()->isVisible() != want)
                return std::string(row.name) + (want ? " is not in view" : " is in view") + " on the " +
                       ScreenName(rank) + " screen" + (rank == 2 ? " of question " + std::to_string(question) : "");
        }
        for (const ViewRow& row : OwnFlag) {
            const bool want = row.shown[rank] == 'y';
            if ((form.Find(row.name)->Visible() == forms::True) != want)
                return std::string(row.name) + "'s own Visible is wrong on the " + ScreenName(rank) + " screen";
        }
        return {};
    }

    std::mt19937 rng_;
    std::unique_ptr<Form1> form_;
    std::vector<forms::Control*> controls_;
    std::deque<std::string> history_;
    std::vector<std::string>* reports_ = nullptr;
    std::optional<int>* terminated_ = nullptr;
    int lastRank_ = 0;
    int lastAsked_ = 0;
};

} // namespace

class TestRandomClicks : public QObject {
    Q_OBJECT

private:
    std::vector<std::string> reports_;
    std::optional<int> terminated_;

    std::string RunOne(std::uint32_t seed, int steps, Totals& totals)
    {
        reports_.clear();
        terminated_.reset();
        Sequence sequence(seed);
        const std::string failure = sequence.Run(steps, reports_, terminated_, totals);
        if (failure.empty())
            return {};
        return "sequence with seed " + std::to_string(seed) + " (replay: TRIGTEST_RANDOM_SEED=" +
               std::to_string(seed) + "): " + failure + "\n  last actions:" + sequence.History();
    }

private slots:
    void initTestCase()
    {
        forms::Hooks().Report = [this](const forms::RuntimeError& error) {
            reports_.push_back(forms::ErrorMessage(error));
        };
        forms::Hooks().Terminate = [this](int status) { terminated_ = status; };
    }

    void cleanupTestCase()
    {
        forms::ResetHooks();
        forms::SetRandomSource(forms::MakeDefaultRandomSource());
    }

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
        qInfo("%d sequences, %ld presses; reached ready %d, question %d, finish %d, grade %d; ended %d",
              Sequences, totals.clicks, totals.reached[1], totals.reached[2], totals.reached[3],
              totals.reached[4], totals.ended);
        // The sequences must get everywhere, or they test little.
        for (int rank = 1; rank < ScreenCount; ++rank)
            QVERIFY2(totals.reached[static_cast<std::size_t>(rank)] >= Sequences / 10,
                     (std::string("too few sequences reached the ") + ScreenName(rank) + " screen").c_str());
        QVERIFY2(totals.ended >= Sequences / 10, "too few sequences ended with the End button");
    }
};

QTEST_MAIN(TestRandomClicks)
#include "test_random_clicks.moc"
