/*
 * Runs the test from start to grade through the handlers the constructor attaches. StartTest draws
 * a random order of question numbers into Order; each press of Command2 scores what is on screen
 * and then moves to the next slot, until the slots run out and FinishTest opens the way to the
 * grade. Position is shared: StartTest uses it as a loop counter and ShowQuestion as the slot to
 * read, so NextQuestion sets it from Asked first.
 */
#include "test_window/form1.h"

#include "questions/question_bank.h"
#include "test_window/window_layout.h"

namespace test_window {

using forms::Add;
using forms::False;
using forms::Integer;
using forms::Single;
using forms::True;

// Slots of the order, passes of the shuffle, questions shown.
constexpr Integer Questions = questions::QuestionCount;

// Str puts its own blank before a number that is not negative, so 3 adds " 3" to the fixed text.
std::u16string CountCaption(Integer correctCount)
{
    return u"   прав ответ               " + forms::Str(correctCount);
}

std::u16string FinishCaption()
{
    return std::u16string(8, u' ') + u"ТЕСТИРОВАНИЕ" + std::u16string(31, u' ') + u"ЗАКОНЧЕНО";
}

std::u16string GradeCaption(forms::Double percent)
{
    return u"       " + forms::Str(percent) + u" %  ";
}

Form1::Form1() : Form(WindowLayout())
{
    OnLoad([this] { PrepareWindow(); });
    Command1.OnClick([this] { StartTest(); });
    Command2.OnClick([this] { NextQuestion(); });
    Command3.OnClick([this] { ShowGrade(); });
    Command4.OnClick([this] { EndProgram(); });
}

// StartTest shows Label1, Frame1 and Command2 again; Command4 waits for ShowGrade.
void Form1::PrepareWindow()
{
    Label1.SetVisible(False);
    Frame1.SetVisible(False);
    Command2.SetVisible(False);
    Command4.SetVisible(False);
    screen_ = Screen::StartScreen;
}

void Form1::StartTest()
{
    const Single seed = forms::Timer();
    forms::Randomize(seed);

    // Zero marks an empty slot. Both the draw and the filling step below depend on that, so the
    // slots are cleared first.
    for (Position = 1; Position <= Questions; Position = Add(Position, 1))
        Order(Position) = 0;

    while (Passes < Questions) {
        Single Drawn = 0;
        bool held = true;
        while (held) {
            // Rnd stays below 1, so the draw is a whole number from 0 to 10: 0.37 * 11 = 4.07
            // gives 4. A 0 equals a slot that is still empty and is rejected just like a number
            // already placed.
            Drawn = forms::CheckedSingle([] { return forms::Int(forms::Rnd() * Single{Questions + 1}); });
            held = false;
            for (Position = 1; Position <= Questions; Position = Add(Position, 1)) {
                // Both sides are small whole numbers, which a float holds exactly, so == is
                // reliable.
                if (Drawn == static_cast<Single>(Order(Position))) {
                    held = true; // a fresh draw, scanned again from slot 1
                    break;
                }
            }
        }
        // The number goes into the first empty slot; without the break it would fill all the empty
        // ones.
        for (Position = 1; Position <= Questions; Position = Add(Position, 1)) {
            if (Order(Position) == 0) {
                Order(Position) = forms::ToInteger(Drawn);
                break;
            }
        }
        Passes = Add(Passes, 1);
    }

    Command1.SetVisible(False);
    Command2.SetVisible(True);
    Label1.SetVisible(True);
    Frame1.SetVisible(True);
    Label2.SetVisible(False);
    Label3.SetVisible(False);
    Label4.SetVisible(False);
    Label5.SetVisible(True);
    Line1.SetVisible(False);
    Line2.SetVisible(False);
    // No question is asked here; that waits for a press of Command2.
    screen_ = Screen::ReadyScreen;
}

// Options count from 1, as in the answer key; whatever is not 1 to 3 gives Option4.
forms::OptionButton& Form1::OptionNumber(int option)
{
    switch (option) {
    case 1: return Option1;
    case 2: return Option2;
    case 3: return Option3;
    default: return Option4;
    }
}

// Scoring has to come first, as it needs the caption and the choice of the question being left.
// The ten texts all differ, so at most one row matches and a press adds at most one point.
void Form1::NextQuestion()
{
    // The question on screen is known by its text alone.
    for (const questions::AnswerKeyRow& row : questions::AnswerKey) {
        const std::u16string shown = Label1.Caption();
        const Integer chosen = OptionNumber(row.RightOption).Value();
        if (forms::TextEquals(shown, row.QuestionText) && chosen == True)
            CorrectCount = Add(CorrectCount, 1);
    }
    Label5.SetCaption(CountCaption(CorrectCount));

    // Cleared only after scoring, so the next question starts with no option chosen.
    Option1.SetValue(False);
    Option2.SetValue(False);
    Option3.SetValue(False);
    Option4.SetValue(False);
    Frame1.SetVisible(True);

    // Asked from 1 to 10 shows that slot's question, 11 finishes the test, and a higher value
    // changes nothing further.
    Asked = Add(Asked, 1);
    Position = Asked;
    if (Asked >= 1 && Asked <= Questions)
        ShowQuestion();
    else if (Asked == Questions + 1)
        FinishTest();
}

void Form1::ShowQuestion()
{
    const Integer number = Order(Position);
    if (!questions::QuestionByNumber(number))
        return; // an empty slot shows nothing
    AskQuestion(number);
    screen_ = Screen::QuestionScreen;
}

void Form1::AskQuestion(Integer number)
{
    const questions::Question* found = questions::QuestionByNumber(number);
    if (!found)
        return;
    const questions::Question& question = *found;
    Label1.SetCaption(question.QuestionText);
    Option1.SetCaption(question.AnswerTexts[0]);
    Option2.SetCaption(question.AnswerTexts[1]);
    Option3.SetCaption(question.AnswerTexts[2]);
    Option4.SetCaption(question.AnswerTexts[3]);
    // The widths are set for each question, not just the narrow one, so the question after number
    // 7 gets the wide layout back.
    Frame1.SetWidth(static_cast<Single>(question.FrameWidth));
    Option1.SetWidth(static_cast<Single>(question.OptionWidth));
    Option2.SetWidth(static_cast<Single>(question.OptionWidth));
    Option3.SetWidth(static_cast<Single>(question.OptionWidth));
    Option4.SetWidth(static_cast<Single>(question.OptionWidth));
    Image2.SetVisible(question.ShowsTriangle ? True : False);
    Image1.SetVisible(False);
    Image3.SetVisible(False);
    Image4.SetVisible(False);
    Image5.SetVisible(False);
    Image6.SetVisible(False);
    Image7.SetVisible(False);
    Image8.SetVisible(False);
}

void Form1::FinishTest()
{
    Label1.SetFontSize(24);
    Label1.SetCaption(FinishCaption());
    // Command3 takes the place of Command2, so the user goes on to the grade and not to another
    // question.
    Command3.SetVisible(True);
    Command2.SetVisible(False);
    Command1.SetVisible(False);
    Option1.SetVisible(False);
    Option2.SetVisible(False);
    Option3.SetVisible(False);
    Frame1.SetVisible(False);
    Image1.SetVisible(False);
    Image4.SetVisible(False);
    Image3.SetVisible(False);
    Image2.SetVisible(False);
    Image5.SetVisible(False);
    Image6.SetVisible(False);
    Image8.SetVisible(False);
    Image7.SetVisible(False);
    screen_ = Screen::FinishScreen;
}

void Form1::ShowGrade()
{
    Frame1.SetVisible(False);
    Label4.SetVisible(True);
    Label1.SetVisible(False);
    // The cast makes the division a floating-point one: 7 right of 10 gives 0.7 and then 70, where
    // whole numbers would give 0. Int drops any fraction.
    const forms::Double Percent = forms::CheckedDouble(
        [this] { return forms::Int(static_cast<forms::Double>(CorrectCount) / Questions * 100.0); });
    Label4.SetForeColor(0x000000FF);
    Label4.SetFontSize(36);
    Label4.SetCaption(GradeCaption(Percent));
    Command3.SetVisible(False);
    Command4.SetVisible(True);
    screen_ = Screen::GradeScreen;
}

// End throws ProgramEnd, so nothing placed after it would run.
void Form1::EndProgram()
{
    forms::End();
}

} // namespace test_window
