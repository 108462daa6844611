// The test window: its variables, its controls and its event procedures.
#pragma once

#include "forms/form.h"
#include "questions/question_bank.h"

#include <string>

namespace test_window {

// The sets of visible controls the procedures switch between; no screen
// leads back to an earlier one.
enum class Screen { StartScreen, ReadyScreen, QuestionScreen, FinishScreen, GradeScreen };

class Form1 : public forms::Form {
public:
    Form1();

    Screen CurrentScreen() const { return screen_; }

    // The window's variables, all 0 when it is created.
    forms::FixedArray<forms::Integer, 1, questions::QuestionCount> Order;
    forms::Integer Passes = 0;
    forms::Integer Position = 0;
    forms::Integer CorrectCount = 0;
    forms::Integer Asked = 0;

    forms::CommandButton& Command1 = Get<forms::CommandButton>("Command1"); // Start
    forms::CommandButton& Command2 = Get<forms::CommandButton>("Command2"); // Question
    forms::CommandButton& Command3 = Get<forms::CommandButton>("Command3"); // Grade
    forms::CommandButton& Command4 = Get<forms::CommandButton>("Command4"); // End
    forms::Frame& Frame1 = Get<forms::Frame>("Frame1");
    forms::OptionButton& Option1 = Get<forms::OptionButton>("Option1");
    forms::OptionButton& Option2 = Get<forms::OptionButton>("Option2");
    forms::OptionButton& Option3 = Get<forms::OptionButton>("Option3");
    forms::OptionButton& Option4 = Get<forms::OptionButton>("Option4");
    forms::Label& Label1 = Get<forms::Label>("Label1");
    forms::Label& Label2 = Get<forms::Label>("Label2");
    forms::Label& Label3 = Get<forms::Label>("Label3");
    forms::Label& Label4 = Get<forms::Label>("Label4");
    forms::Label& Label5 = Get<forms::Label>("Label5");
    forms::Image& Image1 = Get<forms::Image>("Image1");
    forms::Image& Image2 = Get<forms::Image>("Image2");
    forms::Image& Image3 = Get<forms::Image>("Image3");
    forms::Image& Image4 = Get<forms::Image>("Image4");
    forms::Image& Image5 = Get<forms::Image>("Image5");
    forms::Image& Image6 = Get<forms::Image>("Image6");
    forms::Image& Image7 = Get<forms::Image>("Image7");
    forms::Image& Image8 = Get<forms::Image>("Image8");
    forms::Line& Line1 = Get<forms::Line>("Line1");
    forms::Line& Line2 = Get<forms::Line>("Line2");

    // Event procedures.
    void PrepareWindow(); // Load
    void StartTest();     // Command1
    void NextQuestion();  // Command2
    void ShowGrade();     // Command3
    void EndProgram();    // Command4

    void ShowQuestion();
    void FinishTest();
    // Puts question `number` of the bank into the window.
    void AskQuestion(forms::Integer number);

private:
    forms::OptionButton& OptionNumber(int option);

    Screen screen_ = Screen::StartScreen;
};

// The caption of Label5 for a count of right answers.
std::u16string CountCaption(forms::Integer correctCount);
// The caption of Label1 on the finish screen.
std::u16string FinishCaption();
// The caption of Label4 on the grade screen.
std::u16string GradeCaption(forms::Double percent);

} // namespace test_window
