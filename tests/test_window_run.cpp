// The Question button: the answer check, the running count, the advance
// through Order, the finish screen, and the run-time errors on its way.
#include "window_fixture.h"

using namespace fixture;
using forms::ErrorKind;

namespace {

QString FinishText()
{
    return Blanks(8) + QStringLiteral("ТЕСТИРОВАНИЕ") + Blanks(31) + QStringLiteral("ЗАКОНЧЕНО");
}

// An order with `number` at position 1 and the rest after it.
OrderArray FirstIs(int number)
{
    OrderArray order{};
    order[0] = number;
    std::size_t slot = 1;
    for (int n = 1; n <= 10; ++n)
        if (n != number)
            order[slot++] = n;
    return order;
}

// The answer plans by name; a name that is not here gives no plan, so a
// misspelt row fails instead of running another plan.
Plan PlanNamed(const QString& name)
{
    static const std::map<QString, Plan> plans = {
        {QStringLiteral("all right"), [](int number, int) { return RightOptions[static_cast<std::size_t>(number - 1)]; }},
        {QStringLiteral("none right"), [](int number, int) { return WrongFor(number); }},
        {QStringLiteral("Option4 always"), [](int, int) { return 4; }},
        {QStringLiteral("no choice"), [](int, int) { return 0; }},
        // Right at odd positions, wrong or nothing at even ones.
        {QStringLiteral("mixed"),
         [](int number, int position) {
             if (position % 2 == 1)
                 return RightOptions[static_cast<std::size_t>(number - 1)];
             return position % 4 == 0 ? 0 : WrongFor(number);
         }},
    };
    const auto found = plans.find(name);
    return found == plans.end() ? Plan{} : found->second;
}

// What shows in the question's part of the window.
struct QuestionView {
    QString label1;
    QStringList options;
    float frameWidth;
    float optionWidth;
    bool triangle;
    test_window::Screen screen;
    bool operator==(const QuestionView&) const = default;
};

QuestionView ViewOf(Form1& form)
{
    QuestionView view{ShownText(form.Label1), {}, form.Frame1.Width(), form.Option1.Width(),
                      form.Image2.Widget()->isVisible(), form.CurrentScreen()};
    for (int i = 1; i <= 4; ++i)
        view.options << ShownText(OptionAt(form, i));
    return view;
}

} // namespace

class TestWindowRun : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        if (!expectError_) {
            QVERIFY2(hooks_.reports.empty(), qPrintable(hooks_.Reported()));
            QVERIFY(hooks_.terminations.empty());
        }
        expectError_ = false;
        hooks_.Clear();
    }

    // A whole run by clicks: the count after every press, each question once
    // in Order's order, nothing carried over, and the finish screen.
    void wholeRun_data()
    {
        QTest::addColumn<OrderArray>("order");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("total");

        const OrderArray nineLast{1, 2, 3, 4, 5, 6, 7, 8, 10, 9};
        const OrderArray sevenFirst{7, 3, 9, 1, 10, 2, 8, 4, 6, 5};
        const OrderArray reverse{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
        QTest::newRow("all right, 9 last") << nineLast << "all right" << 10;
        QTest::newRow("all right, 7 first") << sevenFirst << "all right" << 10;
        QTest::newRow("none right, 9 last") << nineLast << "none right" << 0;
        QTest::newRow("none right, reverse") << reverse << "none right" << 0;
        QTest::newRow("mixed, 7 first") << sevenFirst << "mixed" << 5;
        QTest::newRow("mixed, reverse") << reverse << "mixed" << 5;
        QTest::newRow("Option4 always, 7 first") << sevenFirst << "Option4 always" << 0;
        QTest::newRow("Option4 always, 9 last") << nineLast << "Option4 always" << 0;
        QTest::newRow("no choice, reverse") << reverse << "no choice" << 0;
        QTest::newRow("no choice, 9 last") << nineLast << "no choice" << 0;
    }

    void wholeRun()
    {
        QFETCH(OrderArray, order);
        QFETCH(QString, plan);
        QFETCH(int, total);

        const Plan answers = PlanNamed(plan);
        QVERIFY2(answers, qPrintable(QStringLiteral("no answer plan named '%1'").arg(plan)));
        auto form = ReadyWindow(order);
        CHECK_SCREEN(*form, Screen::ReadyScreen);
        int count = -1;
        AnswerAll(*form, order, answers, count);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(count, total);

        // The finish screen, as tabled.
        CHECK_SCREEN(*form, Screen::FinishScreen);
        QCOMPARE(ShownText(form->Label1), FinishText());
        QCOMPARE(Caption(form->Label1).size(), 60);
        QCOMPARE(form->Label1.FontSize(), 24.0f);
        QCOMPARE(form->Label1.Widget()->font().pointSizeF(), 24.0);
        QCOMPARE(ShownText(form->Label5), ExpectedCount(total));
        QCOMPARE(ShownText(form->Command3), QStringLiteral("оценка"));
        QCOMPARE(form->Asked, forms::Integer{11});
        QCOMPARE(form->Position, forms::Integer{11});

        // No twelfth press: where only the Question button stood, a click
        // does nothing any more.
        ClickWindowAt(*form, QPoint(6000, 7480));
        QCOMPARE(form->Asked, forms::Integer{11});
        QCOMPARE(ShownText(form->Label5), ExpectedCount(total));
        QCOMPARE(ShownText(form->Label1), FinishText());
        CHECK_SCREEN(*form, Screen::FinishScreen);
    }

    // The first press scores nothing whichever option is chosen, even the
    // one that is right for the question it brings up, and clears it.
    void firstPressScoresNothing_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("first");
        QTest::newRow("Option1, question 1 comes first") << 1 << 1;
        QTest::newRow("Option2, question 3 comes first") << 2 << 3;
        QTest::newRow("Option3, question 9 comes first") << 3 << 9;
        QTest::newRow("Option4, question 7 comes first") << 4 << 7;
    }

    void firstPressScoresNothing()
    {
        QFETCH(int, option);
        QFETCH(int, first);
        auto form = ReadyWindow(FirstIs(first));
        QVERIFY(ChooseByCircle(*form, OptionAt(*form, option)));
        QCOMPARE(Choices(*form), ChoicesWith(option));

        QVERIFY(Press(*form, form->Command2));
        QCOMPARE(form->CorrectCount, forms::Integer{0});
        QCOMPARE(ShownText(form->Label5), ExpectedCount(0));
        QCOMPARE(Caption(form->Label5).size(), 30);
        QCOMPARE(Choices(*form), ChoicesWith(0));
        QCOMPARE(ShownText(form->Label1), QuestionTextOf(first));
        QCOMPARE(form->Asked, forms::Integer{1});
        QCOMPARE(form->Position, forms::Integer{1});
        CHECK_SCREEN(*form, Screen::QuestionScreen, first == 9);
    }

    // Every question against every choice: only its right option scores.
    void answerCheck_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("option");
        for (int number = 1; number <= 10; ++number)
            for (int option = 0; option <= 4; ++option)
                QTest::addRow("question %d, %s", number,
                              option == 0 ? "no choice" : qPrintable(QStringLiteral("Option%1").arg(option)))
                    << number << option;
    }

    void answerCheck()
    {
        QFETCH(int, number);
        QFETCH(int, option);
        auto form = ReadyWindow(FirstIs(number));
        QVERIFY(Press(*form, form->Command2));
        QCOMPARE(ShownText(form->Label1), QuestionTextOf(number));
        if (option != 0)
            QVERIFY(ChooseByCaption(*form, OptionAt(*form, option)));
        QVERIFY(Press(*form, form->Command2));
        const int expected = option == RightOptions[static_cast<std::size_t>(number - 1)] ? 1 : 0;
        QCOMPARE(form->CorrectCount, forms::Integer(expected));
        QCOMPARE(ShownText(form->Label5), ExpectedCount(expected));
        QCOMPARE(Choices(*form), ChoicesWith(0));
    }

    // The check knows the question by its text alone, and only the exact text.
    void captionMustMatchExactly_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("expected");

        const auto text = [](int n) { return QuestionTextOf(n); };
        QTest::newRow("1 exact") << 1 << text(1) << 1;
        QTest::newRow("1 first letter small") << 1 << QStringLiteral("о") + text(1).mid(1) << 0;
        QTest::newRow("3 in capitals") << 3 << text(3).toUpper() << 0;
        QTest::newRow("8 one letter capital") << 8 << text(8).replace(QStringLiteral("угла"), QStringLiteral("Угла"))
                                              << 0;
        QTest::newRow("2 exact") << 2 << text(2) << 1;
        QTest::newRow("2 without its trailing blank") << 2 << text(2).chopped(1) << 0;
        QTest::newRow("9 exact") << 9 << text(9) << 1;
        QTest::newRow("9 without its trailing blank") << 9 << text(9).chopped(1) << 0;
        QTest::newRow("9 with Latin ABC") << 9 << text(9).replace(QStringLiteral("АВС"), QStringLiteral("ABC"))
                                          << 0;
        QTest::newRow("1 with a blank added") << 1 << text(1) + QLatin1Char(' ') << 0;
        QTest::newRow("10 with a leading blank") << 10 << QLatin1Char(' ') + text(10) << 0;
        QTest::newRow("4 with an ellipsis character")
            << 4 << text(4).replace(QStringLiteral("..."), QString(QChar(0x2026))) << 0;
        // Known by the text alone: Option2 is right for 7, not for 1.
        QTest::newRow("text of 7 in place of 5") << 5 << text(7) << 1;
        QTest::newRow("text of 1 in place of 5") << 5 << text(1) << 0;
    }

    void captionMustMatchExactly()
    {
        QFETCH(int, number);
        QFETCH(QString, caption);
        QFETCH(int, expected);
        auto form = ReadyWindow(FirstIs(number));
        QVERIFY(Press(*form, form->Command2));
        form->Label1.SetCaption(caption.toStdU16String());
        QCOMPARE(Caption(form->Label1), caption);
        QVERIFY(ChooseByCircle(*form, OptionAt(*form, RightOptions[static_cast<std::size_t>(number - 1)])));
        QVERIFY(Press(*form, form->Command2));
        QCOMPARE(form->CorrectCount, forms::Integer(expected));
        QCOMPARE(ShownText(form->Label5), ExpectedCount(expected));
    }

    // An empty slot of Order shows nothing: the window keeps what it showed,
    // the triangle and the narrow widths of question 7 included.
    void emptySlotKeepsTheWindow_data()
    {
        QTest::addColumn<OrderArray>("order");
        QTest::addColumn<int>("emptied");
        QTest::newRow("slot 1, on the ready screen") << OrderArray{2, 5, 9, 1, 3, 4, 6, 7, 8, 10} << 1;
        QTest::newRow("slot after question 9") << OrderArray{2, 5, 9, 1, 3, 4, 6, 7, 8, 10} << 4;
        QTest::newRow("slot after question 7") << OrderArray{7, 5, 9, 1, 3, 4, 6, 2, 8, 10} << 2;
        QTest::newRow("slot 10") << OrderArray{7, 5, 9, 1, 3, 4, 6, 2, 8, 10} << 10;
    }

    void emptySlotKeepsTheWindow()
    {
        QFETCH(OrderArray, order);
        QFETCH(int, emptied);
        auto form = ReadyWindow(order);
        for (int press = 1; press < emptied; ++press)
            QVERIFY(Press(*form, form->Command2));
        form->Order(emptied) = 0;
        const QuestionView before = ViewOf(*form);
        const QImage question = form->Label1.Widget()->grab().toImage();
        const QImage frame = form->Frame1.Widget()->grab().toImage();

        QVERIFY(Press(*form, form->Command2));
        QCOMPARE(form->Asked, forms::Integer(emptied));
        QCOMPARE(form->Position, forms::Integer(emptied));
        QVERIFY(ViewOf(*form) == before);
        QCOMPARE(form->Label1.Widget()->grab().toImage(), question);
        QCOMPARE(form->Frame1.Widget()->grab().toImage(), frame);
        QCOMPARE(ShownText(form->Label5), ExpectedCount(0));

        // The next press goes on with the next slot.
        if (emptied < 10) {
            QVERIFY(Press(*form, form->Command2));
            QCOMPARE(ShownText(form->Label1), QuestionTextOf(order[static_cast<std::size_t>(emptied)]));
        } else {
            QVERIFY(Press(*form, form->Command2));
            CHECK_SCREEN(*form, Screen::FinishScreen);
        }
    }

    // A press whose count is outside 1 to 11 shows neither a question nor
    // the finish screen.
    void countOutsideRangeDoesNothingMore_data()
    {
        QTest::addColumn<int>("asked");
        QTest::newRow("0 after the press") << -1;
        QTest::newRow("12 after the press") << 11;
        QTest::newRow("-32767 after the press") << -32768;
        QTest::newRow("100 after the press") << 99;
    }

    void countOutsideRangeDoesNothingMore()
    {
        QFETCH(int, asked);
        auto form = ReadyWindow({6, 1, 2, 3, 4, 5, 7, 8, 9, 10});
        QVERIFY(Press(*form, form->Command2));
        QVERIFY(ChooseByCircle(*form, form->Option3));
        form->Asked = static_cast<forms::Integer>(asked);
        const QuestionView before = ViewOf(*form);
        QVERIFY(Press(*form, form->Command2));
        QCOMPARE(int(form->Asked), asked + 1);
        QCOMPARE(int(form->Position), asked + 1);
        QVERIFY(ViewOf(*form) == before);
        QVERIFY(form->Command2.Widget()->isVisible());
        QVERIFY(!form->Command3.Widget()->isVisible());
        // The answer was still checked and the choice cleared.
        QCOMPARE(ShownText(form->Label5), ExpectedCount(1));
        QCOMPARE(Choices(*form), ChoicesWith(0));
    }

    // ShowQuestion outside 1 to 10: the subscript-out-of-range error, reported,
    // and the end of the program; no question is shown.
    void positionOutsideOrder_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("0") << 0;
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
        QTest::newRow("32767") << 32767;
        QTest::newRow("-32768") << -32768;
    }

    void positionOutsideOrder()
    {
        QFETCH(int, position);
        expectError_ = true;
        auto form = ReadyWindow({4, 1, 7, 2, 9, 3, 10, 5, 8, 6});
        QVERIFY(Press(*form, form->Command2));
        const QuestionView before = ViewOf(*form);
        form->Position = static_cast<forms::Integer>(position);

        form->Dispatch([&] { form->ShowQuestion(); });
        QCOMPARE(hooks_.reports.size(), std::size_t{1});
        QCOMPARE(hooks_.reports[0].kind, ErrorKind::SubscriptOutOfRange);
        QVERIFY2(hooks_.reports[0].message.contains(QLatin1String("'9'")), qPrintable(hooks_.reports[0].message));
        QCOMPARE(hooks_.terminations, std::vector<int>{1});
        QVERIFY(form->Ended());
        QVERIFY(form->ExitStatus() != 0);
        QVERIFY(!form->Widget()->isVisible());
        QCOMPARE(Caption(form->Label1), before.label1);

        // Ended: the buttons run nothing more.
        form->Dispatch([&] { form->NextQuestion(); });
        QCOMPARE(form->Asked, forms::Integer{1});
        QCOMPARE(hooks_.reports.size(), std::size_t{1});
    }

    // The 16-bit counters: the press that would carry one past 32767 raises
    // the overflow error and stops there.
    void counterOverflow_data()
    {
        QTest::addColumn<QString>("counter");
        QTest::newRow("Asked") << "Asked";
        QTest::newRow("CorrectCount") << "CorrectCount";
    }

    void counterOverflow()
    {
        QFETCH(QString, counter);
        expectError_ = true;
        auto form = ReadyWindow({3, 1, 2, 4, 5, 6, 7, 8, 9, 10});
        QVERIFY(Press(*form, form->Command2));
        QVERIFY(ChooseByCircle(*form, form->Option2)); // right for question 3
        const bool asked = counter == QLatin1String("Asked");
        if (asked)
            form->Asked = 32767;
        else
            form->CorrectCount = 32767;

        QVERIFY(Press(*form, form->Command2));
        QCOMPARE(hooks_.reports.size(), std::size_t{1});
        QCOMPARE(hooks_.reports[0].kind, ErrorKind::Overflow);
        QCOMPARE(hooks_.terminations, std::vector<int>{1});
        QVERIFY(form->Ended());
        QCOMPARE(form->Asked, forms::Integer(asked ? 32767 : 1));
        QCOMPARE(form->Position, forms::Integer{1});
        QCOMPARE(Caption(form->Label1), QuestionTextOf(3));
        if (asked) {
            // The check, the count and the clearing ran before the count of presses.
            QCOMPARE(Caption(form->Label5), ExpectedCount(1));
            QCOMPARE(Choices(*form), ChoicesWith(0));
        } else {
            // Stopped in the check: no caption written, nothing cleared.
            QCOMPARE(Caption(form->Label5), ExpectedCount(0));
            QCOMPARE(Choices(*form), ChoicesWith(2));
        }
    }

private:
    HookRecorder hooks_;
    bool expectError_ = false;
};

QTEST_MAIN(TestWindowRun)
#include "test_window_run.moc"
