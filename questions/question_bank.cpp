/*
 * Holds the test's ten questions with their answers and layout, and a key pairing each question's
 * text with its right option. The answer check finds a row by comparing texts, so a change to a
 * question's wording or right option must reach both tables. Lookup by number relies on the bank
 * being in number order without gaps.
 */
#include "questions/question_bank.h"

namespace questions {

namespace {
// An option is 390 twips narrower than the frame around it.
constexpr int WideFrame = 8655;
constexpr int WideOption = 8265;
// Question 7 alone is laid out narrower.
constexpr int NarrowFrame = 7500;
constexpr int NarrowOption = 6000;
} // namespace

// The number after the four answers is the right option, counted from 1: question 3 has 2, which
// is AnswerCosine, at index 1.
const std::array<Question, 10> QuestionBank = {{
    {1, QuestionText1, {AnswerSine, AnswerCosine, AnswerTangent, AnswerCotangent}, 1, WideFrame, WideOption, false},
    {2, QuestionText2, {AnswerOppositeToHypotenuse, AnswerAdjacentToHypotenuse, AnswerOppositeToAdjacent, AnswerAdjacentToOpposite}, 1, WideFrame, WideOption, false},
    {3, QuestionText3, {AnswerTangent, AnswerCosine, AnswerCotangent, AnswerSine}, 2, WideFrame, WideOption, false},
    {4, QuestionText4, {AnswerOppositeToAdjacent, AnswerAdjacentToOpposite, AnswerAdjacentToHypotenuse, AnswerOppositeToHypotenuse}, 3, WideFrame, WideOption, false},
    {5, QuestionText5, {AnswerCotangent, AnswerTangent, AnswerCosine, AnswerSine}, 2, WideFrame, WideOption, false},
    {6, QuestionText6, {AnswerAdjacentToHypotenuse, AnswerOppositeToHypotenuse, AnswerOppositeToAdjacent, AnswerAdjacentToOpposite}, 3, WideFrame, WideOption, false},
    {7, QuestionText7, {AnswerCosine, AnswerCotangent, AnswerSine, AnswerTangent}, 2, NarrowFrame, NarrowOption, false},
    {8, QuestionText8, {AnswerAdjacentToOpposite, AnswerOppositeToAdjacent, AnswerOppositeToHypotenuse, AnswerAdjacentToHypotenuse}, 1, WideFrame, WideOption, false},
    {9, QuestionText9, {AnswerHypotenusesABAndBC, AnswerHypotenuseBC, AnswerHypotenuseSideC, AnswerHypotenuseSideA}, 3, WideFrame, WideOption, true},
    {10, QuestionText10, {Answer80Degrees, Answer90Degrees, Answer180Degrees, Answer360Degrees}, 2, WideFrame, WideOption, false},
}};

// Written out rather than derived from QuestionBank, so the key reads as its own
// table in the order the answer check walks it.
const std::array<AnswerKeyRow, 10> AnswerKey = {{
    {QuestionText1, 1},
    {QuestionText2, 1},
    {QuestionText3, 2},
    {QuestionText4, 3},
    {QuestionText5, 2},
    {QuestionText6, 3},
    {QuestionText7, 2},
    {QuestionText8, 1},
    {QuestionText9, 3},
    {QuestionText10, 2},
}};

// Question 10 is at index 9; 0 and 11 give nullptr. The pointer leads into the constant table, so
// the caller must not delete it.
const Question* QuestionByNumber(int number)
{
    if (number < 1 || number > static_cast<int>(QuestionBank.size()))
        return nullptr;
    return &QuestionBank[static_cast<std::size_t>(number - 1)];
}

} // namespace questions
