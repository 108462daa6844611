// What the tests of the test window share, on top of test_support.h: the
// window opened as the run time opens it, the generator scripted for a given
// question order, clicks that go through the top-level window as a mouse's
// would, readings of what the window shows, the table of what each screen
// shows, and whole runs answered by a plan.
#pragma once

#include "test_support.h"

#include "forms/form.h"
#include "questions/question_bank.h"
#include "test_window/form1.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QMetaType>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

using namespace support;
using test_window::Form1;
using test_window::Screen;

using OrderArray = std::array<int, 10>;

inline QString Q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString Blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The right option of each question 1 to 10, written out here rather than
// read from the answer key under test.
inline constexpr std::array<int, 10> RightOptions = {1, 1, 2, 3, 2, 3, 2, 1, 3, 2};

inline QString QuestionTextOf(int number)
{
    return Q(questions::QuestionBank[static_cast<std::size_t>(number - 1)].QuestionText);
}

// Label5 after a press, written out rather than taken from the code.
inline QString ExpectedCount(int count)
{
    return QStringLiteral("   прав ответ") + Blanks(15) + QLatin1Char(' ') + QString::number(count);
}

// --- the generator ------------------------------------------------------------

// The number a draw gives for each question number: the middle of its
// eleventh of [0, 1).
inline forms::Single DrawFor(int number)
{
    return (static_cast<forms::Single>(number) + 0.5f) / 11.0f;
}

inline std::vector<forms::Single> ScriptFor(const OrderArray& order)
{
    std::vector<forms::Single> values;
    for (int n : order)
        values.push_back(DrawFor(n));
    return values;
}

// A scripted generator that makes the shuffle give `order`.
class ScriptedOrder {
public:
    explicit ScriptedOrder(const OrderArray& order)
        : script(std::make_shared<Script>(ScriptFor(order))),
          guard_(std::make_unique<ScriptedSource>(script))
    {
    }
    std::shared_ptr<Script> script;

private:
    RandomGuard guard_;
};

// --- the window -----------------------------------------------------------------

// A window as the run time brings it up: built, Load raised, shown.
inline std::unique_ptr<Form1> OpenWindow()
{
    auto form = std::make_unique<Form1>();
    form->RaiseLoad();
    form->Show();
    if (!QTest::qWaitForWindowExposed(form->Widget()))
        qWarning("the window was not exposed");
    return form;
}

// The face a shown control draws in: the stored "MS Sans Serif" where it is
// installed, else the first installed of the faces that stand in for it.
inline QString ShownFace()
{
    for (const char* face : {"MS Sans Serif", "Liberation Sans", "DejaVu Sans", "Arial"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(face)))
            return QString::fromLatin1(face);
    return QStringLiteral("<none installed>");
}

inline QString Caption(const forms::TextControl& control)
{
    return Q(control.Caption());
}

// A mouse click on the top-level window at a point of `target`, which must
// be what lies in front there; the window routes it as it would a pupil's.
inline bool ClickOn(Form1& form, QWidget* target, QPoint local)
{
    QWidget* window = form.Widget();
    const QPoint pos = target->mapTo(window, local);
    QWidget* hit = window->childAt(pos);
    if (hit != target) {
        qWarning("click at (%d, %d) for %s would land on %s", pos.x(), pos.y(),
                 qPrintable(target->objectName()), hit ? qPrintable(hit->objectName()) : "the window");
        return false;
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
    return true;
}

// A click wherever a point of the window is, on whatever shows there.
inline void ClickWindowAt(Form1& form, QPoint twips)
{
    QTest::mouseClick(form.Widget()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(Px(twips.x()), Px(twips.y())));
}

inline bool Press(Form1& form, forms::CommandButton& button)
{
    return ClickOn(form, button.Widget(), button.Widget()->rect().center());
}

// On the option's circle, which stands at its left edge, half-way down.
inline bool ChooseByCircle(Form1& form, forms::OptionButton& option)
{
    return ClickOn(form, option.Widget(), QPoint(6, option.Widget()->height() / 2));
}

// On the caption, right of the circle.
inline bool ChooseByCaption(Form1& form, forms::OptionButton& option)
{
    return ClickOn(form, option.Widget(), QPoint(60, option.Widget()->height() / 2));
}

inline forms::OptionButton& OptionAt(Form1& form, int option)
{
    switch (option) {
    case 1: return form.Option1;
    case 2: return form.Option2;
    case 3: return form.Option3;
    default: return form.Option4;
    }
}

// The Value of the four options and whether their circles show chosen.
inline QString Choices(Form1& form)
{
    QString text;
    for (int i = 1; i <= 4; ++i) {
        forms::OptionButton& option = OptionAt(form, i);
        const bool checked = static_cast<QAbstractButton*>(option.Widget())->isChecked();
        text += QStringLiteral("%1:%2/%3 ").arg(i).arg(option.Value()).arg(checked ? "on" : "off");
    }
    return text.trimmed();
}

inline QString ChoicesWith(int chosen)
{
    QString text;
    for (int i = 1; i <= 4; ++i)
        text += i == chosen ? QStringLiteral("%1:-1/on ").arg(i) : QStringLiteral("%1:0/off ").arg(i);
    return text.trimmed();
}

// --- the screens ------------------------------------------------------------------

inline const char* ScreenName(Screen screen)
{
    switch (screen) {
    case Screen::StartScreen: return "StartScreen";
    case Screen::ReadyScreen: return "ReadyScreen";
    case Screen::QuestionScreen: return "QuestionScreen";
    case Screen::FinishScreen: return "FinishScreen";
    case Screen::GradeScreen: return "GradeScreen";
    }
    return "?";
}

// What each control shows on the five screens, in their order: S shown,
// H hidden, O its own flag shown but its frame hidden, T shown with
// question 9 only.
inline const std::map<std::string, std::string>& ScreenTable()
{
    static const std::map<std::string, std::string> table = {
        {"Label1", "HSSSH"},   {"Label2", "SHHHH"},   {"Label3", "SHHHH"},   {"Label4", "SHHHS"},
        {"Label5", "HSSSS"},   {"Line1", "SHHHH"},    {"Line2", "SHHHH"},    {"Command1", "SHHHH"},
        {"Command2", "HSSHH"}, {"Command3", "HHHSH"}, {"Command4", "HHHHS"}, {"Frame1", "HSSHH"},
        {"Option1", "OSSHH"},  {"Option2", "OSSHH"},  {"Option3", "OSSHH"},  {"Option4", "OSSOO"},
        {"Image2", "HHTHH"},   {"Image1", "HHHHH"},   {"Image3", "HHHHH"},   {"Image4", "HHHHH"},
        {"Image5", "HHHHH"},   {"Image6", "HHHHH"},   {"Image7", "HHHHH"},   {"Image8", "SSHHH"},
    };
    return table;
}

// Every difference between the window and the table for `screen`, both for
// each control's own flag and for what shows; empty when they agree. The
// window must have been shown.
inline QStringList ScreenDifferences(Form1& form, Screen screen, bool triangle = false)
{
    QStringList differences;
    if (form.CurrentScreen() != screen)
        differences << QStringLiteral("CurrentScreen() is %1").arg(ScreenName(form.CurrentScreen()));
    if (form.Controls().size() != ScreenTable().size())
        differences << QStringLiteral("%1 controls").arg(form.Controls().size());
    for (const auto& control : form.Controls()) {
        const auto row = ScreenTable().find(control->Name());
        if (row == ScreenTable().end()) {
            differences << QStringLiteral("unexpected control %1").arg(QString::fromStdString(control->Name()));
            continue;
        }
        char code = row->second[static_cast<std::size_t>(screen)];
        if (code == 'T')
            code = triangle ? 'S' : 'H';
        const bool own = code == 'S' || code == 'O';
        const bool shows = code == 'S';
        const forms::Integer flag = control->Visible();
        const bool visible = control->Widget()->isVisible();
        if (flag != (own ? forms::True : forms::False) || visible != shows)
            differences << QStringLiteral("%1: Visible %2, shows %3; expected %4")
                               .arg(QString::fromStdString(control->Name()))
                               .arg(flag)
                               .arg(visible ? "yes" : "no")
                               .arg(QLatin1Char(row->second[static_cast<std::size_t>(screen)]));
    }
    return differences;
}

#define CHECK_SCREEN(form, ...)                                                                  \
    do {                                                                                         \
        const QStringList differences_ = fixture::ScreenDifferences(form, __VA_ARGS__);          \
        QVERIFY2(differences_.isEmpty(), qPrintable(differences_.join(QStringLiteral("; ")))); \
    } while (false)

// --- whole runs -------------------------------------------------------------------

// The option a pupil chooses for the question `number` shown at `position`
// (1 to 10); 0 for no choice.
using Plan = std::function<int(int number, int position)>;

inline int WrongFor(int number)
{
    return RightOptions[static_cast<std::size_t>(number - 1)] % 3 + 1;
}

// Opens a window with `order` scripted and presses Start.
inline std::unique_ptr<Form1> ReadyWindow(const OrderArray& order, std::shared_ptr<Script>* script = nullptr)
{
    ScriptedOrder scripted(order);
    auto form = OpenWindow();
    if (!Press(*form, form->Command1))
        qWarning("Start could not be pressed");
    if (script)
        *script = scripted.script;
    return form;
}

// Answers all ten questions of a window on ReadyScreen by `plan`, checking
// every press, and leaves it on FinishScreen. `finalCount` gets the count
// the plan earns.
inline void AnswerAll(Form1& form, const OrderArray& order, const Plan& plan, int& finalCount)
{
    int expected = 0;
    for (int press = 1; press <= 11; ++press) {
        if (press > 1) {
            const int number = order[static_cast<std::size_t>(press - 2)];
            QCOMPARE(Caption(form.Label1), QuestionTextOf(number));
            const int choice = plan(number, press - 1);
            if (choice != 0) {
                QVERIFY(ChooseByCircle(form, OptionAt(form, choice)));
                QCOMPARE(Choices(form), ChoicesWith(choice));
            }
            if (choice == RightOptions[static_cast<std::size_t>(number - 1)])
                ++expected;
        }
        QVERIFY(Press(form, form.Command2));
        QCOMPARE(ShownText(form.Label5), ExpectedCount(expected));
        QCOMPARE(Caption(form.Label5).size(), expected == 10 ? 31 : 30);
        QCOMPARE(form.CorrectCount, expected);
        QCOMPARE(Choices(form), ChoicesWith(0));
        QCOMPARE(form.Asked, press);
        QCOMPARE(form.Position, press);
        if (press <= 10) {
            const int number = order[static_cast<std::size_t>(press - 1)];
            QCOMPARE(ShownText(form.Label1), QuestionTextOf(number));
            CHECK_SCREEN(form, Screen::QuestionScreen, number == 9);
        } else {
            CHECK_SCREEN(form, Screen::FinishScreen);
        }
    }
    finalCount = expected;
}

} // namespace fixture

Q_DECLARE_METATYPE(fixture::OrderArray)
