// The ten questions of the test and the answer key.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace questions {

struct Question {
    std::int16_t Number;                          // 1 to 10
    std::u16string_view QuestionText;             // written into Label1
    std::array<std::u16string_view, 4> AnswerTexts; // Option1 to Option4
    int RightOption;                              // 1 to 4
    int FrameWidth;                               // twips
    int OptionWidth;                              // twips, all four options
    bool ShowsTriangle;                           // Image2 visible
};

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

extern const std::array<Question, 10> QuestionBank;

struct AnswerKeyRow {
    std::u16string_view QuestionText;
    int RightOption; // the option whose Value is read: 1 to 3 (never 4)
};
extern const std::array<AnswerKeyRow, 10> AnswerKey;

// Question `number` (1 to 10) of the bank, or nullptr for any other number.
const Question* QuestionByNumber(int number);

} // namespace questions
