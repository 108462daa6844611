// The program's own work, timed on the offscreen platform: building Form1
// from its layout with Load, one StartTest, one press of the Question button
// with its repaint, and ShowGrade.
#include "forms/application.h"
#include "test_window/form1.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using test_window::Form1;

namespace {

void Press(forms::Control& control)
{
    static_cast<QAbstractButton*>(control.Widget())->click();
}

// Counts the paint events a widget receives, to show a repaint did paint.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Shown and exposed, so that a repaint really paints.
std::unique_ptr<Form1> OpenForm()
{
    auto form = std::make_unique<Form1>();
    form->RaiseLoad();
    form->Show();
    if (!QTest::qWaitForWindowExposed(form->Widget()))
        std::abort();
    return form;
}

void BuildWithLoad(benchmark::State& state)
{
    for (auto _ : state) {
        Form1 form;
        form.RaiseLoad();
        benchmark::DoNotOptimize(form.Ended());
    }
}
BENCHMARK(BuildWithLoad)->Unit(benchmark::kMicrosecond);

void StartTest(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = OpenForm();
        state.ResumeTiming();
        form->StartTest();
        benchmark::DoNotOptimize(form->Order(10));
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
// Each iteration opens a fresh window first, untimed, which costs far more
// than what is timed: a fixed count keeps the run short.
BENCHMARK(StartTest)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// One press of the Question button as a click delivers it, with an answer
// chosen, and the window painted again at once.
void QuestionPress(benchmark::State& state)
{
    std::unique_ptr<Form1> form;
    std::unique_ptr<PaintCounter> counter;
    long paints = 0;
    for (auto _ : state) {
        if (!form || form->Asked >= 10) {
            state.PauseTiming();
            paints += counter ? counter->paints : 0;
            counter.reset();
            form.reset();
            form = OpenForm();
            Press(form->Command1);
            form->Widget()->repaint();
            counter = std::make_unique<PaintCounter>(form->Widget());
            state.ResumeTiming();
        }
        Press(form->Option2);
        Press(form->Command2);
        form->Widget()->repaint();
    }
    paints += counter ? counter->paints : 0;
    // The form's own paint events per press: 1 when the repaint painted.
    state.counters["form_paints_per_press"] =
        benchmark::Counter(static_cast<double>(paints) / static_cast<double>(state.iterations()));
}
BENCHMARK(QuestionPress)->Unit(benchmark::kMicrosecond);

// A press as the event loop finishes it: only what changed is painted.
void QuestionPressEventLoop(benchmark::State& state)
{
    std::unique_ptr<Form1> form;
    for (auto _ : state) {
        if (!form || form->Asked >= 10) {
            state.PauseTiming();
            form.reset();
            form = OpenForm();
            Press(form->Command1);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        Press(form->Option2);
        Press(form->Command2);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(QuestionPressEventLoop)->Unit(benchmark::kMicrosecond);

// The two halves of a press, apart: the procedure alone, and a repaint of
// the question screen with nothing changed.
void QuestionPressWithoutRepaint(benchmark::State& state)
{
    std::unique_ptr<Form1> form;
    for (auto _ : state) {
        if (!form || form->Asked >= 10) {
            state.PauseTiming();
            form.reset();
            form = OpenForm();
            Press(form->Command1);
            state.ResumeTiming();
        }
        Press(form->Option2);
        Press(form->Command2);
    }
}
BENCHMARK(QuestionPressWithoutRepaint)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void RepaintQuestionScreen(benchmark::State& state)
{
    auto form = OpenForm();
    Press(form->Command1);
    Press(form->Command2);
    for (auto _ : state)
        form->Widget()->repaint();
}
BENCHMARK(RepaintQuestionScreen)->Unit(benchmark::kMicrosecond);

void ShowGrade(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto form = OpenForm();
        Press(form->Command1);
        for (int press = 0; press < 11; ++press)
            Press(form->Command2);
        state.ResumeTiming();
        form->ShowGrade();
        benchmark::DoNotOptimize(form->Label4.Caption());
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ShowGrade)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    // A screen as large as the tests', so the maximized window paints as
    // much as on a pupil's desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TRIGTEST_SCREEN_CONFIG);
    QApplication application(argc, argv);
    // A raised error must show, not open a message box or leave a loop.
    forms::Hooks().Report = [](const forms::RuntimeError& error) {
        std::fprintf(stderr, "run-time error: %s\n", forms::ErrorMessage(error).c_str());
        std::abort();
    };
    forms::Hooks().Terminate = [](int) {};
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
