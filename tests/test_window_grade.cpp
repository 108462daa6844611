// The grade for every count, as shown, with the End button in front of it;
// and the end of the program driven through the program's own start-up and
// event loop: by End, by closing the window, by a run-time error.
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QFontInfo>
#include <QScreen>
#include <QTimer>

using namespace fixture;

namespace {

const OrderArray GradeOrder{5, 9, 2, 7, 10, 1, 8, 3, 6, 4};

// Right at the first `right` positions, wrong after them.
Plan FirstRight(int right)
{
    return [right](int number, int position) {
        return position <= right ? RightOptions[static_cast<std::size_t>(number - 1)] : WrongFor(number);
    };
}

// What the window held when the run time let it go.
struct FinalState {
    bool seen = false;
    int asked = -1;
    int correct = -1;
    QString label4;
    QString label5;
    Screen screen = Screen::StartScreen;
    bool ended = false;
    int exitStatus = -1;
};

// Form1 as the program makes it, noting its state when it is destroyed.
class ObservedForm1 : public Form1 {
public:
    explicit ObservedForm1(FinalState& state) : state_(state) {}
    ~ObservedForm1() override
    {
        state_ = FinalState{true,
                            Asked,
                            CorrectCount,
                            fixture::Caption(Label4),
                            fixture::Caption(Label5),
                            CurrentScreen(),
                            Ended(),
                            ExitStatus()};
    }

private:
    FinalState& state_;
};

// Steps run one per turn of the event loop; a failed step leaves the loop.
class Chain {
public:
    explicit Chain(QObject* context) : context_(context) {}
    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Start() { Schedule(0); }
    std::size_t ran = 0;

private:
    void Schedule(std::size_t index)
    {
        if (index >= steps_.size())
            return;
        QTimer::singleShot(0, context_, [this, index] {
            steps_[index]();
            ++ran;
            if (QTest::currentTestFailed()) {
                QCoreApplication::exit(98);
                return;
            }
            Schedule(index + 1);
        });
    }
    QObject* context_;
    std::vector<std::function<void()>> steps_;
};

// Adds the steps of a run to the chain of the window just made.
using Steps = std::function<void(Form1* form, Chain& chain)>;

// How a run through the program's loop went: its status, none if the loop
// did not end, and how many steps ran.
struct LoopRun {
    std::optional<int> status;
    std::size_t stepsRan = 0;
};

} // namespace

class TestWindowGrade : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (!expectError_) {
            QVERIFY2(hooks_.reports.empty(), qPrintable(hooks_.Reported()));
        }
        expectError_ = false;
        hooks_.Clear();
        hooks_.alsoLeaveLoop = false;
    }

    // The grade for every count, reached by answering the test.
    void grade_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("caption");
        for (int right = 0; right <= 10; ++right)
            QTest::addRow("%d right", right)
                << right << Blanks(8) + QString::number(right * 10) + QStringLiteral(" %  ");
    }

    void grade()
    {
        QFETCH(int, right);
        QFETCH(QString, caption);
        QCOMPARE(caption.size(), right == 0 ? 13 : right == 10 ? 15 : 14);

        auto form = ReadyWindow(GradeOrder);
        int count = -1;
        AnswerAll(*form, GradeOrder, FirstRight(right), count);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(count, right);
        const QString finalCount = ShownText(form->Label5);

        QVERIFY(Press(*form, form->Command3));
        CHECK_SCREEN(*form, Screen::GradeScreen);
        QCOMPARE(ShownText(form->Label4), caption);
        QCOMPARE(Caption(form->Label4), caption);
        QCOMPARE(ShownText(form->Label5), finalCount);
        QCOMPARE(form->CorrectCount, forms::Integer(right));

        // Red, 36 points, bold, on the stored background.
        QCOMPARE(form->Label4.ForeColor(), forms::Color(0x000000FF));
        QWidget* label = form->Label4.Widget();
        QCOMPARE(label->palette().color(label->foregroundRole()), QColor(255, 0, 0));
        QCOMPARE(label->palette().color(label->backgroundRole()), ColorOf(forms::WindowBackground));
        QCOMPARE(form->Label4.FontSize(), 36.0f);
        QCOMPARE(label->font().pointSizeF(), 36.0);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().families().value(0), ShownFace());
        QCOMPARE(QFontInfo(label->font()).family(), ShownFace());
        QCOMPARE(label->geometry(), PixelBox(3600, 2520, 7065, 4575));

        // On screen: red letters on the background, nothing left of the
        // instructions' colour.
        const QImage shot = form->Widget()->grab().toImage();
        const QRect box = label->geometry();
        const QRect end = form->Command4.Widget()->geometry();
        const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        int red = 0, old = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (end.contains(x, y))
                    continue;
                const QColor pixel = shot.pixelColor(x, y);
                red += pixel == QColor(255, 0, 0);
                old += pixel == highlight;
            }
        QVERIFY2(red > 50, qPrintable(QString::number(red)));
        QCOMPARE(old, 0);
        QCOMPARE(shot.pixelColor(box.bottomRight() - QPoint(3, 3)), ColorOf(forms::WindowBackground));

        // Where the Grade button stood, a click does nothing now.
        ClickWindowAt(*form, QPoint(6127, 7927));
        QCOMPARE(ShownText(form->Label4), caption);
        CHECK_SCREEN(*form, Screen::GradeScreen);
    }

    // The End button lies in front of the grade, inside its rectangle.
    void endButtonInFrontOfTheGrade()
    {
        auto form = ReadyWindow(GradeOrder);
        int count = -1;
        AnswerAll(*form, GradeOrder, FirstRight(4), count);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Press(*form, form->Command3));
        const QRect end = form->Command4.Widget()->geometry();
        QVERIFY(form->Label4.Widget()->geometry().contains(end));
        QCOMPARE(form->Widget()->childAt(end.center()), form->Command4.Widget());
        QCOMPARE(ShownText(form->Command4), QStringLiteral("конец"));
    }

    // The program's own start-up and loop: a pupil goes through the whole
    // test, presses End, and the loop returns at once with status 0.
    void endThroughTheProgramsLoop()
    {
        FinalState final;
        Form1* form = nullptr;
        EventCounters counters;
        QElapsedTimer sinceEnd;
        int atEnd = -1;

        const LoopRun run = RunSteps(final, [&](Form1* f, Chain& steps) {
            form = f;
            counters = CountEvents(*f, {"Label1", "Frame1", "Command2", "Command4"});
            steps.Add([&, f] {
                QVERIFY(QTest::qWaitForWindowExposed(f->Widget()));
                CHECK_SCREEN(*f, Screen::StartScreen);
                for (const auto& [name, counter] : counters)
                    QVERIFY2(counter->Count(QEvent::Show) == 0, name.c_str());
                QCOMPARE(f->Widget()->frameGeometry(), f->Widget()->screen()->availableGeometry());
                QVERIFY(Press(*f, f->Command1));
            });
            steps.Add([&, f] { CHECK_SCREEN(*f, Screen::ReadyScreen); });
            for (int press = 1; press <= 11; ++press)
                steps.Add([&, f, press] {
                    if (press > 1) {
                        const int number = GradeOrder[static_cast<std::size_t>(press - 2)];
                        QVERIFY(ChooseByCircle(*f, OptionAt(*f, RightOptions[static_cast<std::size_t>(number - 1)])));
                    }
                    QVERIFY(Press(*f, f->Command2));
                    QCOMPARE(ShownText(f->Label5), ExpectedCount(press - 1));
                });
            steps.Add([&, f] {
                CHECK_SCREEN(*f, Screen::FinishScreen);
                QVERIFY(Press(*f, f->Command3));
            });
            steps.Add([&, f] {
                CHECK_SCREEN(*f, Screen::GradeScreen);
                QCOMPARE(ShownText(f->Label4), Blanks(8) + QStringLiteral("100 %  "));
                sinceEnd.start();
                QVERIFY(Press(*f, f->Command4));
                atEnd = static_cast<int>(hooks_.terminations.size());
                QVERIFY(f->Ended());
                QCOMPARE(f->ExitStatus(), 0);
                QVERIFY(!f->Widget()->isVisible());
                // Nothing runs any more.
                f->Dispatch([f] { f->NextQuestion(); });
                f->Dispatch([f] { f->ShowGrade(); });
            });
            // Reached only if the loop went on after End.
            steps.Add([&, f] { QVERIFY2(f->Ended(), "End did not end the program"); });
        });
        const qint64 afterEnd = sinceEnd.isValid() ? sinceEnd.elapsed() : -1;

        QVERIFY2(run.status, "the loop did not end");
        QCOMPARE(*run.status, 0);
        QVERIFY(final.seen);
        QVERIFY(form != nullptr);
        QCOMPARE(atEnd, 1);
        QCOMPARE(hooks_.terminations, std::vector<int>{0});
        QVERIFY2(afterEnd >= 0 && afterEnd < 2000, qPrintable(QString::number(afterEnd)));
        // As End left it: no procedure ran after it.
        QVERIFY(final.ended);
        QCOMPARE(final.exitStatus, 0);
        QCOMPARE(final.asked, 11);
        QCOMPARE(final.correct, 10);
        QCOMPARE(final.screen, Screen::GradeScreen);
        QCOMPARE(final.label4, Blanks(8) + QStringLiteral("100 %  "));
        QCOMPARE(final.label5, ExpectedCount(10));
    }

    // Closing the window mid-test ends the loop; the program runs nothing.
    void closingMidTest()
    {
        FinalState final;
        const LoopRun run = RunSteps(final, [&](Form1* f, Chain& steps) {
            steps.Add([&, f] {
                QVERIFY(QTest::qWaitForWindowExposed(f->Widget()));
                QVERIFY(Press(*f, f->Command1));
            });
            for (int press = 1; press <= 4; ++press)
                steps.Add([&, f] { QVERIFY(Press(*f, f->Command2)); });
            steps.Add([&, f] {
                QVERIFY(ChooseByCircle(*f, f->Option1));
                QVERIFY(f->Widget()->close());
            });
        });

        QVERIFY2(run.status, "the loop did not end");
        QCOMPARE(*run.status, 0);
        QCOMPARE(run.stepsRan, std::size_t{6});
        QVERIFY(final.seen);
        QVERIFY(!final.ended); // not ended by the program
        QVERIFY(hooks_.terminations.empty());
        QCOMPARE(final.asked, 4);
        QCOMPARE(final.correct, 0);
        QCOMPARE(final.screen, Screen::QuestionScreen);
        QCOMPARE(final.label5, ExpectedCount(0));
    }

    // A run-time error inside the loop is reported and ends it, non-zero.
    void errorEndsTheProgramsLoop()
    {
        expectError_ = true;
        FinalState final;
        const LoopRun run = RunSteps(final, [&](Form1* f, Chain& steps) {
            steps.Add([&, f] {
                QVERIFY(QTest::qWaitForWindowExposed(f->Widget()));
                QVERIFY(Press(*f, f->Command1));
                QVERIFY(Press(*f, f->Command2));
                f->Position = 0;
                f->Dispatch([f] { f->ShowQuestion(); });
            });
            steps.Add([&, f] { QVERIFY2(f->Ended(), "the error did not end the program"); });
        });

        QVERIFY2(run.status, "the loop did not end");
        QCOMPARE(*run.status, 1);
        QCOMPARE(hooks_.reports.size(), std::size_t{1});
        QCOMPARE(hooks_.reports[0].kind, forms::ErrorKind::SubscriptOutOfRange);
        QCOMPARE(hooks_.terminations, std::vector<int>{1});
        QVERIFY(final.ended);
        QCOMPARE(final.asked, 1);
    }

private:
    // The program's own start-up and loop, with GradeOrder scripted, on an
    // ObservedForm1 that notes into `final`; the steps run one per turn of
    // the loop, and an end of the program leaves it.
    LoopRun RunSteps(FinalState& final, const Steps& steps)
    {
        hooks_.alsoLeaveLoop = true;
        ScriptedOrder scripted(GradeOrder);
        std::unique_ptr<Chain> chain;
        LoopRun run;
        run.status = RunFormWithin([&]() -> std::unique_ptr<forms::Form> {
            auto made = std::make_unique<ObservedForm1>(final);
            chain = std::make_unique<Chain>(made->Widget());
            steps(made.get(), *chain);
            chain->Start();
            return made;
        });
        run.stepsRan = chain ? chain->ran : 0;
        return run;
    }

    HookRecorder hooks_;
    bool expectError_ = false;
};

QTEST_MAIN(TestWindowGrade)
#include "test_window_grade.moc"
