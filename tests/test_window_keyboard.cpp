// The test taken without a mouse: by the keyboard alone, and through a
// screen reader's actions. Keys go through the window to whatever holds the
// focus, as a pupil's keyboard would.
#include "window_fixture.h"

#include <QAccessible>

using namespace fixture;

namespace {

constexpr OrderArray Shuffled = {4, 9, 1, 7, 10, 2, 6, 3, 8, 5};

QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<none>");
}

int ChosenCount(Form1& form)
{
    int chosen = 0;
    for (int i = 1; i <= 4; ++i)
        chosen += OptionAt(form, i).Value() == forms::True;
    return chosen;
}

std::unique_ptr<Form1> ActiveWindow()
{
    auto form = OpenWindow();
    if (!ActivateForm(*form))
        qWarning("the window did not become active");
    return form;
}

} // namespace

class TestWindowKeyboard : public QObject {
    Q_OBJECT

private slots:
    void keyAfterStartKeepsTheTest_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Space") << Qt::Key_Space;
        QTest::newRow("Enter") << Qt::Key_Return;
    }

    // The key that pressed Start, pressed again, must not start the test a
    // second time: it reaches the Question button.
    void keyAfterStartKeepsTheTest()
    {
        QFETCH(Qt::Key, key);
        ScriptedOrder scripted(Shuffled);
        auto form = ActiveWindow();
        QTRY_COMPARE(FocusName(), QStringLiteral("Command1"));
        Key(*form, key);
        CHECK_SCREEN(*form, Screen::ReadyScreen);
        QCOMPARE(FocusName(), QStringLiteral("Command2"));
        Key(*form, key);
        QCOMPARE(form->Asked, 1);
        QCOMPARE(Caption(form->Label1), QuestionTextOf(Shuffled[0]));
        CHECK_SCREEN(*form, Screen::QuestionScreen);
        for (int i = 1; i <= 10; ++i)
            QCOMPARE(int(form->Order(i)), Shuffled[static_cast<std::size_t>(i - 1)]);
        QCOMPARE(scripted.script->seeds.size(), std::size_t{1});
    }

    // A whole run by Tab, the arrows, Space and Enter, with the focus where
    // a pupil needs it after every screen change.
    void wholeRunByKeyboard()
    {
        ScriptedOrder scripted(Shuffled);
        HookRecorder hooks;
        auto form = ActiveWindow();
        QTRY_COMPARE(FocusName(), QStringLiteral("Command1"));
        Key(*form, Qt::Key_Space);
        QCOMPARE(FocusName(), QStringLiteral("Command2"));
        Key(*form, Qt::Key_Space);

        int expected = 0;
        for (int position = 1; position <= 10; ++position) {
            const int number = Shuffled[static_cast<std::size_t>(position - 1)];
            QCOMPARE(Caption(form->Label1), QuestionTextOf(number));
            QCOMPARE(FocusName(), QStringLiteral("Command2"));
            // Tab enters the answer group; nothing is chosen by entering it.
            Key(*form, Qt::Key_Tab);
            QVERIFY2(FocusName().startsWith(QStringLiteral("Option")), qPrintable(FocusName()));
            QCOMPARE(ChosenCount(*form), 0);
            // Every third question is answered wrong, by one arrow too many.
            const int right = RightOptions[static_cast<std::size_t>(number - 1)];
            const int target = position % 3 == 0 ? WrongFor(number) : right;
            int at = FocusName().mid(6).toInt();
            if (at == target) {
                Key(*form, Qt::Key_Space);
            } else {
                while (at != target) {
                    Key(*form, at < target ? Qt::Key_Down : Qt::Key_Up);
                    at += at < target ? 1 : -1;
                }
            }
            QCOMPARE(Choices(*form), ChoicesWith(target));
            expected += target == right;
            // Back to the Question button, which Enter presses.
            Key(*form, Qt::Key_Tab);
            QCOMPARE(FocusName(), QStringLiteral("Command2"));
            Key(*form, Qt::Key_Return);
            QCOMPARE(form->CorrectCount, expected);
            QCOMPARE(Choices(*form), ChoicesWith(0));
        }
        CHECK_SCREEN(*form, Screen::FinishScreen);
        QCOMPARE(FocusName(), QStringLiteral("Command3"));
        Key(*form, Qt::Key_Return);
        CHECK_SCREEN(*form, Screen::GradeScreen);
        QCOMPARE(ShownText(form->Label4), Blanks(8) + QString::number(expected * 10) + QStringLiteral(" %  "));
        QCOMPARE(FocusName(), QStringLiteral("Command4"));
        QVERIFY(hooks.terminations.empty());
        Key(*form, Qt::Key_Return);
        QCOMPARE(hooks.terminations, std::vector<int>{0});
        QVERIFY(hooks.reports.empty());
    }

    // A screen reader's toggle on every option of every question leaves one
    // chosen: the last, Option4, which is never right.
    void screenReaderChoosesOneOption()
    {
        auto form = ReadyWindow(Shuffled);
        QVERIFY(Press(*form, form->Command2));
        for (int position = 1; position <= 10; ++position) {
            for (int option = 1; option <= 4; ++option) {
                ActOn(OptionAt(*form, option));
                QCOMPARE(Choices(*form), ChoicesWith(option));
            }
            // Acting on the chosen one again keeps it chosen.
            ActOn(form->Option4);
            QCOMPARE(ChosenCount(*form), 1);
            QVERIFY(Press(*form, form->Command2));
        }
        QCOMPARE(form->CorrectCount, 0);
        CHECK_SCREEN(*form, Screen::FinishScreen);
    }

    void optionsAreRadioButtonsToAScreenReader()
    {
        auto form = ReadyWindow(Shuffled);
        for (int option = 1; option <= 4; ++option) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(OptionAt(*form, option).Widget());
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::RadioButton);
        }
    }

private:
    HookRecorder hooks_;
};

QTEST_MAIN(TestWindowKeyboard)
#include "test_window_keyboard.moc"
