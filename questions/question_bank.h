// The questions of the test and the answer key, as constant data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace questions {

// Blanks at the ends are part of the captions and of the answer check: keep them.
// Question 9: the vertex capitals and the side letters a and c are Cyrillic, b is
// Latin; on screen they look like the letters of the triangle picture.
inline constexpr std::u16string_view QuestionText1 = u"Отношение противолежащего катета к гипотенузе - это";
inline constexpr std::u16string_view QuestionText2 = u"Синус острого угла прямоугольного треугольника это отношение ";
inline constexpr std::u16string_view QuestionText3 = u"Отношение прилежащего к углу катета к гипотенузе - это...";
inline constexpr std::u16string_view QuestionText4 = u"Косинус острого угла прямоугольного треугольника это отношение...";
inline constexpr std::u16string_view QuestionText5 = u"Отношение противолежащего этому углу катета к прилежащему катету";
inline constexpr std::u16string_view QuestionText6 = u"Тангенс острого угла прямоугольного треугольника это отношение";
inline constexpr std::u16string_view QuestionText7 = u"Отношение прилежащего катета к противолежащему это...";
inline constexpr std::u16string_view QuestionText8 = u"Котангенс острого угла прямоугольного треугольника это отношение";
inline constexpr std::u16string_view QuestionText9 = u"Дан треугольник АВС. Определить стороны треугольника. ";
inline constexpr std::u16string_view QuestionText10 = u"Сумма острых углов прямоугольного треугольника равна...";

// Functions (questions 1, 3, 5, 7).
inline constexpr std::u16string_view AnswerSine = u"синус острого угла прямоугольного треугольника ";
inline constexpr std::u16string_view AnswerCosine = u"косинус острого угла прямоугольного треугольника ";
inline constexpr std::u16string_view AnswerTangent = u"тангенс острого угла прямоугольного треугольника ";
inline constexpr std::u16string_view AnswerCotangent = u"котангенс острого угла прямоугольного треугольника ";

// Ratios (questions 2, 4, 6, 8).
inline constexpr std::u16string_view AnswerOppositeToHypotenuse = u"противолежащего катета к гипотенузе";
inline constexpr std::u16string_view AnswerAdjacentToHypotenuse = u"прилежащего к этому углу катета к гипотенузе";
inline constexpr std::u16string_view AnswerOppositeToAdjacent = u"противолежащего этому углу катета к прилежащему катету";
inline constexpr std::u16string_view AnswerAdjacentToOpposite = u"прилежащего катета к противолежащему";

// Sides of the triangle (question 9).
inline constexpr std::u16string_view AnswerHypotenusesABAndBC = u" АВ - гипотенуза; АС - катет; ВС - гипотенуза";
inline constexpr std::u16string_view AnswerHypotenuseBC = u" АВ - катет; АС - катет; ВС - гипотенуза ";
inline constexpr std::u16string_view AnswerHypotenuseSideC = u" а - катет; b - катет; с - гипотенуза";
inline constexpr std::u16string_view AnswerHypotenuseSideA = u" а - гипотенуза; b - катет; с - катет";

// Sum of the acute angles (question 10).
inline constexpr std::u16string_view Answer80Degrees = u"80 градусов";
inline constexpr std::u16string_view Answer90Degrees = u"90 градусов";
inline constexpr std::u16string_view Answer180Degrees = u"180 градусов";
inline constexpr std::u16string_view Answer360Degrees = u"360 градусов";

// Question 7 alone is laid out narrower.
inline constexpr int WideFrame = 8655;   // twips
inline constexpr int WideOption = 8265;  // twips
inline constexpr int NarrowFrame = 7500; // twips
inline constexpr int NarrowOption = 6000; // twips

struct Question {
    std::int16_t Number = 0;                        // 1, 2, ... in bank order
    std::u16string_view QuestionText;               // written into Label1
    std::array<std::u16string_view, 4> AnswerTexts; // Option1 to Option4
    int RightOption = 0;                            // 1 to 4
    int FrameWidth = WideFrame;                     // twips
    int OptionWidth = WideOption;                   // twips, all four options
    bool ShowsTriangle = false;                     // Image2 visible
};

// A row states only what differs from a question's defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
inline constexpr std::array QuestionBank{
    Question{.Number = 1, .QuestionText = QuestionText1,
             .AnswerTexts = {AnswerSine, AnswerCosine, AnswerTangent, AnswerCotangent}, .RightOption = 1},
    Question{.Number = 2, .QuestionText = QuestionText2,
             .AnswerTexts = {AnswerOppositeToHypotenuse, AnswerAdjacentToHypotenuse, AnswerOppositeToAdjacent,
                             AnswerAdjacentToOpposite},
             .RightOption = 1},
    Question{.Number = 3, .QuestionText = QuestionText3,
             .AnswerTexts = {AnswerTangent, AnswerCosine, AnswerCotangent, AnswerSine}, .RightOption = 2},
    Question{.Number = 4, .QuestionText = QuestionText4,
             .AnswerTexts = {AnswerOppositeToAdjacent, AnswerAdjacentToOpposite, AnswerAdjacentToHypotenuse,
                             AnswerOppositeToHypotenuse},
             .RightOption = 3},
    Question{.Number = 5, .QuestionText = QuestionText5,
             .AnswerTexts = {AnswerCotangent, AnswerTangent, AnswerCosine, AnswerSine}, .RightOption = 2},
    Question{.Number = 6, .QuestionText = QuestionText6,
             .AnswerTexts = {AnswerAdjacentToHypotenuse, AnswerOppositeToHypotenuse, AnswerOppositeToAdjacent,
                             AnswerAdjacentToOpposite},
             .RightOption = 3},
    Question{.Number = 7, .QuestionText = QuestionText7,
             .AnswerTexts = {AnswerCosine, AnswerCotangent, AnswerSine, AnswerTangent}, .RightOption = 2,
             .FrameWidth = NarrowFrame, .OptionWidth = NarrowOption},
    Question{.Number = 8, .QuestionText = QuestionText8,
             .AnswerTexts = {AnswerAdjacentToOpposite, AnswerOppositeToAdjacent, AnswerOppositeToHypotenuse,
                             AnswerAdjacentToHypotenuse},
             .RightOption = 1},
    Question{.Number = 9, .QuestionText = QuestionText9,
             .AnswerTexts = {AnswerHypotenusesABAndBC, AnswerHypotenuseBC, AnswerHypotenuseSideC,
                             AnswerHypotenuseSideA},
             .RightOption = 3, .ShowsTriangle = true},
    Question{.Number = 10, .QuestionText = QuestionText10,
             .AnswerTexts = {Answer80Degrees, Answer90Degrees, Answer180Degrees, Answer360Degrees},
             .RightOption = 2},
};
#pragma GCC diagnostic pop

// Everything that counts questions (the order's slots, the shuffle, the
// presses, the grade) follows from the bank.
inline constexpr int QuestionCount = static_cast<int>(QuestionBank.size());

static_assert(
    [] {
        for (int i = 0; i < QuestionCount; ++i) {
            const Question& q = QuestionBank[static_cast<std::size_t>(i)];
            if (q.Number != i + 1 || q.RightOption < 1 || q.RightOption > 4)
                return false;
        }
        return true;
    }(),
    "questions are numbered 1, 2, ... in bank order, each with a right option of 1 to 4");

struct AnswerKeyRow {
    std::u16string_view QuestionText;
    int RightOption; // the option whose Value is read
};

// The bank's right options by question text, in bank order: the rows the
// answer check walks.
inline constexpr std::array<AnswerKeyRow, QuestionCount> AnswerKey = [] {
    std::array<AnswerKeyRow, QuestionCount> key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = {QuestionBank[i].QuestionText, QuestionBank[i].RightOption};
    return key;
}();

// Question `number` of the bank, or nullptr for a number it does not hold.
constexpr const Question* QuestionByNumber(int number)
{
    if (number < 1 || number > QuestionCount)
        return nullptr;
    return &QuestionBank[static_cast<std::size_t>(number - 1)];
}

} // namespace questions
