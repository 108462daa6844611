// The start screen, what stays undrawn until Start, the press of Start (once
// only), and the shuffle of the question order: as the script draws it,
// uniform over many runs, and different from one run to the next.
#include "window_fixture.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

using namespace fixture;

Q_DECLARE_METATYPE(std::vector<forms::Single>)

namespace {

constexpr forms::Single LargestBelowOne = 1.0f - 0x1p-24f;

// The shuffle as "draw, reject 0 and what is held, store in the first empty
// slot", worked in double precision from the script.
OrderArray Simulate(const std::vector<forms::Single>& script, std::size_t& used)
{
    OrderArray order{};
    std::size_t filled = 0;
    used = 0;
    while (filled < 10 && used < script.size()) {
        const int drawn = static_cast<int>(std::floor(static_cast<double>(script[used++]) * 11.0));
        if (drawn < 1 || drawn > 10 || std::count(order.begin(), order.end(), drawn) > 0)
            continue;
        order[filled++] = drawn;
    }
    return order;
}

OrderArray OrderOf(Form1& form)
{
    OrderArray order{};
    for (int i = 1; i <= 10; ++i)
        order[static_cast<std::size_t>(i - 1)] = form.Order(i);
    return order;
}

bool IsArrangement(const OrderArray& order)
{
    OrderArray sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 10; ++i)
        if (sorted[static_cast<std::size_t>(i)] != i + 1)
            return false;
    return true;
}

QString Text(const OrderArray& order)
{
    QStringList items;
    for (int n : order)
        items << QString::number(n);
    return items.join(QLatin1Char(' '));
}

double SecondsSinceMidnight()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

} // namespace

class TestWindowStart : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        QVERIFY2(hooks_.reports.empty(), qPrintable(hooks_.Reported()));
        QVERIFY(hooks_.terminations.empty());
        hooks_.Clear();
    }

    void startScreenWhenTheWindowOpens()
    {
        auto form = OpenWindow();
        CHECK_SCREEN(*form, Screen::StartScreen);
        QCOMPARE(Caption(form->Label2).size(), 132);
        QCOMPARE(Caption(form->Label3).size(), 15);
        QCOMPARE(Caption(form->Label4).size(), 413);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(form->Order(i), forms::Integer{0});
        QCOMPARE(form->Passes, forms::Integer{0});
        QCOMPARE(form->Position, forms::Integer{0});
        QCOMPARE(form->CorrectCount, forms::Integer{0});
        QCOMPARE(form->Asked, forms::Integer{0});
    }

    // Label1, Frame1 with its options, Command2 and Command4 are never drawn
    // before Start: not after Load, not when the window is shown.
    void hiddenControlsNeverDrawnBeforeStart()
    {
        ScriptedOrder scripted({4, 1, 7, 2, 9, 3, 10, 5, 8, 6});
        Form1 form;
        const EventCounters counters = CountEvents(
            form, {"Label1", "Frame1", "Option1", "Option2", "Option3", "Option4", "Command2", "Command4"});

        form.RaiseLoad();
        QCOMPARE(form.Label1.Visible(), forms::False);
        QCOMPARE(form.Frame1.Visible(), forms::False);
        QCOMPARE(form.Command2.Visible(), forms::False);
        QCOMPARE(form.Command4.Visible(), forms::False);

        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
        form.Widget()->grab(); // paints everything that shows
        QCoreApplication::processEvents();
        for (const auto& [name, counter] : counters) {
            QVERIFY2(counter->Count(QEvent::Show) == 0, name.c_str());
            QVERIFY2(counter->Count(QEvent::Paint) == 0, name.c_str());
        }
        CHECK_SCREEN(form, Screen::StartScreen);

        QVERIFY(Press(form, form.Command1));
        form.Widget()->grab();
        for (const char* name : {"Label1", "Frame1", "Option1", "Option4", "Command2"}) {
            QVERIFY2(counters.at(name)->Count(QEvent::Show) > 0, name);
            QVERIFY2(counters.at(name)->Count(QEvent::Paint) > 0, name);
        }
        QCOMPARE(counters.at("Command4")->Count(QEvent::Show), 0);
    }

    void readyScreenAfterStart()
    {
        ScriptedOrder scripted({4, 1, 7, 2, 9, 3, 10, 5, 8, 6});
        auto form = OpenWindow();
        QVERIFY(Press(*form, form->Command1));
        CHECK_SCREEN(*form, Screen::ReadyScreen);

        // No question yet: the stored captions and widths, nothing chosen.
        QCOMPARE(ShownText(form->Label1), QString());
        QCOMPARE(ShownText(form->Label5), QString());
        QCOMPARE(ShownText(form->Frame1), QStringLiteral("выберите ответ"));
        QCOMPARE(ShownText(form->Option1), QStringLiteral("  "));
        QCOMPARE(ShownText(form->Option2), QStringLiteral("  "));
        QCOMPARE(ShownText(form->Option3), QString());
        QCOMPARE(ShownText(form->Option4), QString());
        QCOMPARE(form->Frame1.Width(), 6015.0f);
        QCOMPARE(form->Frame1.Widget()->geometry(), PixelBox(360, 2040, 6015, 5205));
        QCOMPARE(form->Option3.Width(), 8325.0f);
        QCOMPARE(form->Option4.Width(), 5535.0f);
        QCOMPARE(Choices(*form), ChoicesWith(0));
        QCOMPARE(form->CorrectCount, forms::Integer{0});
        QCOMPARE(form->Asked, forms::Integer{0});
        QCOMPARE(OrderOf(*form), (OrderArray{4, 1, 7, 2, 9, 3, 10, 5, 8, 6}));

        // The options stick out of the frame and are cut at its right edge.
        const QRect frame = form->Frame1.Widget()->geometry();
        const QRect option = form->Option1.Widget()->geometry().translated(frame.topLeft());
        QVERIFY(option.right() > frame.right());
        QVERIFY(form->Option1.Widget()->visibleRegion().boundingRect().right() <
                form->Option1.Widget()->width() - 1);

        // Label5 an empty blue box.
        const QImage shot = form->Widget()->grab().toImage();
        const QRect box = PixelBox(10560, 7440, 1935, 735);
        QCOMPARE(shot.pixelColor(box.center()), QColor(0, 0, 0xFF));
        QCOMPARE(shot.pixelColor(box.topLeft() + QPoint(3, 3)), QColor(0, 0, 0xFF));
    }

    // Start is pressed once: its button leaves with the press and no later
    // screen has it, so the generator is seeded once and Order never changes.
    void startCanBePressedOnce()
    {
        std::shared_ptr<Script> script;
        const OrderArray order{2, 9, 5, 1, 8, 3, 10, 7, 4, 6};
        auto form = ReadyWindow(order, &script);
        QCOMPARE(script->seeds.size(), std::size_t{1});
        QCOMPARE(form->Command1.Visible(), forms::False);

        // A point of Start's box that no other button of any later screen covers.
        const QPoint startOnly(7150, 7500);
        const auto tryStartAgain = [&] {
            ClickWindowAt(*form, startOnly);
            QCOMPARE(form->Command1.Visible(), forms::False);
            QVERIFY(!form->Command1.Widget()->isVisible());
            QCOMPARE(script->seeds.size(), std::size_t{1});
            QCOMPARE(form->Passes, forms::Integer{10});
            QCOMPARE(OrderOf(*form), order);
        };

        tryStartAgain();
        if (QTest::currentTestFailed())
            return;
        for (int press = 1; press <= 11; ++press) {
            QVERIFY(Press(*form, form->Command2));
            tryStartAgain();
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(form->CurrentScreen(), Screen::FinishScreen);
        QVERIFY(Press(*form, form->Command3));
        QCOMPARE(form->CurrentScreen(), Screen::GradeScreen);
        tryStartAgain();
    }

    void shuffleFollowsTheScript_data()
    {
        QTest::addColumn<std::vector<forms::Single>>("script");
        QTest::addColumn<OrderArray>("expected");

        auto d = [](int n) { return DrawFor(n); };
        const forms::Single L = LargestBelowOne;

        QTest::newRow("reverse") << std::vector<forms::Single>{d(10), d(9), d(8), d(7), d(6), d(5), d(4),
                                                               d(3), d(2), d(1)}
                                 << OrderArray{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("zeros and repeats")
            << std::vector<forms::Single>{0,    0,    d(3), 0,    d(3), d(3), d(7), d(3), d(7), 0,
                                          d(1), d(1), d(1), 0,    d(10), d(2), d(2), d(10), d(4), d(5),
                                          d(6), d(4), d(8), 0,    d(4), d(8), 0,    L,    d(9)}
            << OrderArray{3, 7, 1, 10, 2, 4, 5, 6, 8, 9};
        QTest::newRow("largest below one")
            << std::vector<forms::Single>{L, L, L, 0, d(5), L, d(5), 0, d(1), d(2), d(3), d(4), d(6),
                                          d(7), d(8), L, d(9)}
            << OrderArray{10, 5, 1, 2, 3, 4, 6, 7, 8, 9};
        QTest::newRow("edges of the elevenths")
            << std::vector<forms::Single>{0.0909f, 0.0910f, 0.9090f, 0.9091f, 0.1818f, 0.1819f,
                                          0.2727f, 0.2728f, 0.3636f, 0.3637f, 0.4545f, 0.4546f,
                                          0.5454f, 0.5455f, 0.6363f, 0.6364f, 0.7272f, 0.7273f}
            << OrderArray{1, 9, 10, 2, 3, 4, 5, 6, 7, 8};

        // The last pass meets only zeros and held numbers for a long while.
        const std::array<int, 9> held{6, 2, 8, 1, 9, 3, 7, 4, 10};
        std::vector<forms::Single> longWait;
        for (int n : held)
            longWait.push_back(d(n));
        for (std::size_t i = 0; i < 300; ++i) {
            longWait.push_back(0);
            longWait.push_back(d(held[i % held.size()]));
        }
        longWait.push_back(L);
        longWait.push_back(d(5));
        QTest::newRow("long wait for the last") << longWait << OrderArray{6, 2, 8, 1, 9, 3, 7, 4, 10, 5};
    }

    void shuffleFollowsTheScript()
    {
        QFETCH(std::vector<forms::Single>, script);
        QFETCH(OrderArray, expected);

        // The hand-written order agrees with the rule worked independently,
        // and every number of the script is needed.
        std::size_t used = 0;
        QCOMPARE(Text(Simulate(script, used)), Text(expected));
        QCOMPARE(used, script.size());

        auto state = std::make_shared<Script>(script);
        RandomGuard guard(std::make_unique<ScriptedSource>(state));
        auto form = OpenWindow();
        const double before = SecondsSinceMidnight();
        QVERIFY(Press(*form, form->Command1));
        const double after = SecondsSinceMidnight();

        QCOMPARE(Text(OrderOf(*form)), Text(expected));
        QVERIFY(IsArrangement(OrderOf(*form)));
        QCOMPARE(state->next, script.size()); // no draw more, no draw less
        QVERIFY(!state->overran);
        QCOMPARE(form->Passes, forms::Integer{10});
        QCOMPARE(form->Position, forms::Integer{10});
        CHECK_SCREEN(*form, Screen::ReadyScreen);

        // Seeded once, before the first draw, with the seconds since midnight.
        QCOMPARE(state->seeds.size(), std::size_t{1});
        QCOMPARE(state->drawsBeforeFirstSeed, std::size_t{0});
        const double seed = state->seeds.front();
        QVERIFY2(seed >= 0 && seed < 86400, qPrintable(QString::number(seed)));
        if (after >= before) // not across midnight
            QVERIFY2(seed >= before - 1 && seed <= after + 1, qPrintable(QString::number(seed)));
    }

    // Every number lands in every slot about equally often. The draws come
    // from the generator the program ships with, from its fixed initial
    // state, whatever Start seeds it with, so the outcome is the same on
    // every run.
    void shuffleIsUniform()
    {
        const std::shared_ptr<forms::RandomSource> shipped = forms::MakeDefaultRandomSource();
        const auto seeds = std::make_shared<int>(0);
        RandomGuard guard(std::make_unique<OwnSeedSource>([shipped] { return shipped->Next(); }, seeds));

        constexpr int Shuffles = 6000;
        std::array<std::array<int, 10>, 10> counts{};
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Shuffles; ++i) {
            Form1 form; // a fresh window each time: Passes is never reset
            form.StartTest();
            const OrderArray order = OrderOf(form);
            QVERIFY2(IsArrangement(order), qPrintable(Text(order)));
            for (int slot = 0; slot < 10; ++slot)
                ++counts[static_cast<std::size_t>(slot)][static_cast<std::size_t>(order[slot] - 1)];
        }
        QCOMPARE(*seeds, Shuffles);
        qInfo("%d shuffles in %lld ms", Shuffles, static_cast<long long>(clock.elapsed()));

        const double expected = Shuffles / 10.0;
        double chiSquare = 0;
        for (const auto& slot : counts)
            for (int count : slot)
                chiSquare += (count - expected) * (count - expected) / expected;
        // 81 degrees of freedom; the value exceeded with probability 1e-6.
        constexpr double Critical = 156.45;
        QVERIFY2(chiSquare < Critical, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
        qInfo("chi-square %.2f over the 10 x 10 table", chiSquare);
    }

    // The shipped generator seeded from the clock: two runs, two orders.
    void twoRunsGiveDifferentOrders()
    {
        RandomGuard guard(forms::MakeDefaultRandomSource());
        auto first = OpenWindow();
        QVERIFY(Press(*first, first->Command1));
        auto second = OpenWindow();
        QVERIFY(Press(*second, second->Command1));
        QVERIFY(IsArrangement(OrderOf(*first)));
        QVERIFY(IsArrangement(OrderOf(*second)));
        QVERIFY2(OrderOf(*first) != OrderOf(*second), qPrintable(Text(OrderOf(*first))));
    }

private:
    HookRecorder hooks_;
};

QTEST_MAIN(TestWindowStart)
#include "test_window_start.moc"
