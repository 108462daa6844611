// The question bank: its texts to the character, its records, and an answer key
// checked against the trigonometry rather than against itself.
#include "questions/question_bank.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <limits>
#include <map>
#include <optional>

using namespace questions;

namespace {

// The length is passed explicitly because a string_view carries its own size and need not end in a
// zero character.
QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Kept in question order, so question n sits at index n - 1; questionRecord relies on that when it
// compares the bank's texts with these.
const std::array<std::u16string_view, 10> QuestionTexts = {
    QuestionText1, QuestionText2, QuestionText3, QuestionText4, QuestionText5,
    QuestionText6, QuestionText7, QuestionText8, QuestionText9, QuestionText10,
};

// Four groups of four: functions, ratios, sides, degrees. answersAreTheGroup_data builds the same
// groups for the option checks; here the flat list serves to show that no question text equals an
// answer.
const std::array<std::u16string_view, 16> AnswerTextsAll = {
    AnswerSine, AnswerCosine, AnswerTangent, AnswerCotangent,
    AnswerOppositeToHypotenuse, AnswerAdjacentToHypotenuse, AnswerOppositeToAdjacent, AnswerAdjacentToOpposite,
    AnswerHypotenusesABAndBC, AnswerHypotenuseBC, AnswerHypotenuseSideC, AnswerHypotenuseSideA,
    Answer80Degrees, Answer90Degrees, Answer180Degrees, Answer360Degrees,
};

// --- An independent reading of the texts, so the key can be checked by the maths.

enum class Leg { Opposite, Adjacent, Hypotenuse };
// The defaulted comparison looks at both legs in order, so opposite/adjacent (the tangent) and
// adjacent/opposite (the cotangent) stay different.
struct Ratio {
    Leg top;
    Leg bottom;
    bool operator==(const Ratio&) const = default;
};
// The order of the enumerators matters: describe uses their values as indexes into its table of
// names.
enum class Function { Sine, Cosine, Tangent, Cotangent };

// The textbook definitions, written out here and not taken from the bank.
// answerKeyIsMathematicallyRight compares them with ratios read from the texts, which is what
// makes its verdict independent of the stored key.
Ratio definitionOf(Function f)
{
    switch (f) {
    case Function::Sine: return {Leg::Opposite, Leg::Hypotenuse};
    case Function::Cosine: return {Leg::Adjacent, Leg::Hypotenuse};
    case Function::Tangent: return {Leg::Opposite, Leg::Adjacent};
    case Function::Cotangent: return {Leg::Adjacent, Leg::Opposite};
    }
    // Reached just for a value outside the enumeration. Hypotenuse over hypotenuse equals none of
    // the four definitions, so it cannot pass for a right answer.
    return {Leg::Hypotenuse, Leg::Hypotenuse};
}

// Trims first, because some texts begin with a space and would otherwise yield an empty word. Text
// without a blank comes back whole, and empty text gives an empty string.
QString firstWord(QStringView text)
{
    text = text.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    return (blank < 0 ? text : text.left(blank)).toString();
}

// Only the first word counts, and it must match in full after lowercasing. A declined form such as
// "синуса" is not recognised, and neither is a function mentioned later in the text.
std::optional<Function> functionNamed(QStringView text)
{
    const QString word = firstWord(text).toLower();
    if (word == QStringLiteral("синус")) return Function::Sine;
    if (word == QStringLiteral("косинус")) return Function::Cosine;
    if (word == QStringLiteral("тангенс")) return Function::Tangent;
    if (word == QStringLiteral("котангенс")) return Function::Cotangent;
    return std::nullopt;
}

// Matches by stem, since the endings change with the grammatical case: "противолежащего" and
// "противолежащему" both give Opposite. The comparison is case-sensitive, so the word has to be in
// lower case.
std::optional<Leg> legNamed(QStringView word)
{
    if (word.startsWith(QStringLiteral("противолежащ"))) return Leg::Opposite;
    if (word.startsWith(QStringLiteral("прилежащ"))) return Leg::Adjacent;
    if (word.startsWith(QStringLiteral("гипотенуз"))) return Leg::Hypotenuse;
    return std::nullopt;
}

// "[Отношение] <top leg> ... к <bottom leg> ...": the last " к " splits the two.
std::optional<Ratio> ratioNamed(QStringView text)
{
    // Questions may open with this word while answers may start straight at the top leg. Without
    // the cut, firstWord would return "Отношение" and no leg would be found.
    const QString prefix = QStringLiteral("Отношение ");
    if (text.startsWith(prefix))
        text = text.mid(prefix.size());
    // The last separator is taken because the top part may contain one of its own, as in
    // "прилежащего к углу катета к гипотенузе". The bottom part must therefore hold no further " к
    // ".
    const qsizetype to = text.lastIndexOf(QStringLiteral(" к "));
    if (to < 0)
        return std::nullopt;
    // For "противолежащего катета к гипотенузе" the separator is found at 22: the left 22
    // characters begin with the opposite leg, and the text from 25 on, past the three characters
    // of " к ", begins with the hypotenuse. The result is the sine's ratio.
    const auto top = legNamed(firstWord(text.left(to)));
    const auto bottom = legNamed(firstWord(text.mid(to + 3)));
    if (!top || !bottom)
        return std::nullopt;
    return Ratio{*top, *bottom};
}

// Side name -> is it the hypotenuse. Side a lies opposite vertex A, so a is BC,
// b is AC and c is AB.
std::optional<std::map<QString, bool>> sidesNamed(QStringView text)
{
    // Both notations, small side letters and pairs of vertices, map to the same Latin pair, so "с"
    // and "АВ" become the same key and can be compared. The keys are Cyrillic except for the Latin
    // b; a Latin look-alike is not found and makes the whole text unreadable.
    static const std::map<QString, QString> names = {
        {QStringLiteral("\u0430"), QStringLiteral("BC")},
        {QStringLiteral("b"), QStringLiteral("AC")},
        {QStringLiteral("\u0441"), QStringLiteral("AB")},
        {QStringLiteral("\u0410\u0412"), QStringLiteral("AB")},
        {QStringLiteral("\u0410\u0421"), QStringLiteral("AC")},
        {QStringLiteral("\u0412\u0421"), QStringLiteral("BC")},
    };
    // A side named twice leaves one entry holding the later role. The number of sides is not
    // checked here; callers see a missing one because they compare the complete result.
    std::map<QString, bool> roles;
    // The trim matters: a leading space would become part of the first side's name, and the lookup
    // would fail.
    for (const QString& part : text.trimmed().toString().split(QStringLiteral("; "))) {
        const QStringList sideAndRole = part.split(QStringLiteral(" - "));
        if (sideAndRole.size() != 2)
            return std::nullopt;
        // The part before " - " must match a key exactly, with no spaces or other letters around
        // it.
        const auto name = names.find(sideAndRole[0]);
        if (name == names.end())
            return std::nullopt;
        if (sideAndRole[1] == QStringLiteral("гипотенуза"))
            roles[name->second] = true;
        else if (sideAndRole[1] == QStringLiteral("катет"))
            roles[name->second] = false;
        else
            return std::nullopt;
    }
    return roles;
}

// Accepts exactly a whole number, one space and the unit: "90 градусов" gives 90. The split keeps
// empty pieces, so an extra space anywhere changes the word count and the text is rejected.
std::optional<int> degreesNamed(QStringView text)
{
    const QStringList words = text.toString().split(u' ');
    bool ok = false;
    const int value = words.value(0).toInt(&ok);
    // The size is tested before words[1] is read; the order of the conditions keeps the index in
    // range. A failed conversion leaves 0 in value, which is why ok is consulted too.
    if (words.size() != 2 || words[1] != QStringLiteral("градусов") || !ok)
        return std::nullopt;
    return value;
}

// Turns a text into a short Latin description by trying the four readers in turn, for example
// "sine", "opposite/hypotenuse", "AB=hyp,AC=leg,BC=leg" or "90". A text that none of them can read
// gives "?".
QString describe(QStringView text)
{
    // Indexed by the values of Leg, as the next table is by Function; reordering an enumeration
    // means reordering its table.
    static const char* const legs[] = {"opposite", "adjacent", "hypotenuse"};
    static const char* const functions[] = {"sine", "cosine", "tangent", "cotangent"};
    if (const auto f = functionNamed(text))
        return QString::fromLatin1(functions[static_cast<int>(*f)]);
    if (const auto r = ratioNamed(text))
        return QStringLiteral("%1/%2").arg(QLatin1String(legs[static_cast<int>(r->top)]),
                                           QLatin1String(legs[static_cast<int>(r->bottom)]));
    if (const auto sides = sidesNamed(text)) {
        QStringList out;
        // The map iterates in key order, so the output runs AB, AC, BC whatever the order of the
        // sides in the text. The expected strings in answerNamesMatchWording_data depend on this.
        for (const auto& [side, hypotenuse] : *sides)
            out << side + (hypotenuse ? QStringLiteral("=hyp") : QStringLiteral("=leg"));
        return out.join(u',');
    }
    if (const auto degrees = degreesNamed(text))
        return QString::number(*degrees);
    return QStringLiteral("?");
}

// The first part names what the options hold, the second what the question gives. It is unscoped
// so that it can travel through an int test column and still be compared with that int and used in
// the switch.
enum Kind { FunctionOfRatio, RatioOfFunction, Sides, AngleSum };

} // namespace

// Qt Test finds these private slots through the meta-object. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row; slots without such a partner
// run once.
class TestQuestionBank : public QObject {
    Q_OBJECT

private slots:
    void textShape_data();
    void textShape();
    void sideLetters_data();
    void sideLetters();
    void vertexLetters();
    void questionTextsAreDistinct();
    void answersAreTheGroup_data();
    void answersAreTheGroup();
    void questionRecord_data();
    void questionRecord();
    void questionByNumber_data();
    void questionByNumber();
    void answerNamesMatchWording_data();
    void answerNamesMatchWording();
    void answerKeyIsMathematicallyRight_data();
    void answerKeyIsMathematicallyRight();
    void answerKeyFollowsBank();
    void angleSumIsOfTheRightTriangle();
};

// Each row pins one text's measurements. Length counts the spaces at both ends, so losing a
// trailing space changes two columns at once.
void TestQuestionBank::textShape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("trailing");
    QTest::addColumn<int>("latinB");    // Latin small b allowed this many times
    QTest::addColumn<bool>("endsWithDots");

    // The defaults cover the usual text, with no Latin b and no closing dots, so only the
    // exceptions spell those values out.
    auto row = [](const char* name, std::u16string_view text, int length, int leading, int trailing,
                  int latinB = 0, bool dots = false) {
        QTest::newRow(name) << toQString(text) << length << leading << trailing << latinB << dots;
    };
    row("QuestionText1", QuestionText1, 51, 0, 0);
    row("QuestionText2", QuestionText2, 61, 0, 1);
    row("QuestionText3", QuestionText3, 57, 0, 0, 0, true);
    row("QuestionText4", QuestionText4, 65, 0, 0, 0, true);
    row("QuestionText5", QuestionText5, 64, 0, 0);
    row("QuestionText6", QuestionText6, 62, 0, 0);
    row("QuestionText7", QuestionText7, 53, 0, 0, 0, true);
    row("QuestionText8", QuestionText8, 64, 0, 0);
    row("QuestionText9", QuestionText9, 54, 0, 1);
    row("QuestionText10", QuestionText10, 55, 0, 0, 0, true);
    row("AnswerSine", AnswerSine, 47, 0, 1);
    row("AnswerCosine", AnswerCosine, 49, 0, 1);
    row("AnswerTangent", AnswerTangent, 49, 0, 1);
    row("AnswerCotangent", AnswerCotangent, 51, 0, 1);
    row("AnswerOppositeToHypotenuse", AnswerOppositeToHypotenuse, 35, 0, 0);
    row("AnswerAdjacentToHypotenuse", AnswerAdjacentToHypotenuse, 44, 0, 0);
    row("AnswerOppositeToAdjacent", AnswerOppositeToAdjacent, 54, 0, 0);
    row("AnswerAdjacentToOpposite", AnswerAdjacentToOpposite, 36, 0, 0);
    row("AnswerHypotenusesABAndBC", AnswerHypotenusesABAndBC, 45, 1, 0);
    row("AnswerHypotenuseBC", AnswerHypotenuseBC, 41, 1, 1);
    // The one Latin letter permitted in these two answers is the name of side b; sides a and c are
    // written in Cyrillic.
    row("AnswerHypotenuseSideC", AnswerHypotenuseSideC, 37, 1, 0, 1);
    row("AnswerHypotenuseSideA", AnswerHypotenuseSideA, 37, 1, 0, 1);
    row("Answer80Degrees", Answer80Degrees, 11, 0, 0);
    row("Answer90Degrees", Answer90Degrees, 11, 0, 0);
    row("Answer180Degrees", Answer180Degrees, 12, 0, 0);
    row("Answer360Degrees", Answer360Degrees, 12, 0, 0);
}

void TestQuestionBank::textShape()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(int, leading);
    QFETCH(int, trailing);
    QFETCH(int, latinB);
    QFETCH(bool, endsWithDots);

    // The size is in UTF-16 units. The loop below rejects surrogates, so for a passing text it is
    // also the number of code points.
    QCOMPARE(int(text.size()), length);

    // The bound keeps both loops inside the text even if it is empty or consists of spaces alone.
    int lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    int trail = 0;
    while (trail < text.size() && text[text.size() - 1 - trail] == u' ')
        ++trail;
    QCOMPARE(lead, leading);
    QCOMPARE(trail, trailing);
    QVERIFY(!text.contains(QStringLiteral("  ")));

    int bs = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Names the offending character and its index, such as "U+0430 at 1", because a Latin and
        // a Cyrillic letter may look the same in a failure message.
        const QString where = QStringLiteral("U+%1 at %2").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).arg(i);
        QVERIFY2(!c.isSurrogate(), qPrintable(where));
        // Must come before the letter branch, where a Latin b would fail the script check. Here it
        // is merely counted, and the total is compared after the loop.
        if (c.unicode() == 0x0062) {
            ++bs;
        } else if (c.isLetter()) {
            QVERIFY2(c.script() == QChar::Script_Cyrillic, qPrintable(where));
        } else if (c == u'-') {
            // The index tests come first, so a dash at either end fails without reading outside
            // the text. The spaces on both sides are what sidesNamed needs to split a side from
            // its role.
            QVERIFY2(i > 0 && i + 1 < text.size() && text[i - 1] == u' ' && text[i + 1] == u' ',
                     qPrintable(where));
        } else if (c == u';') {
            // A semicolon cannot end a text, and the space after it completes the "; " separator
            // that splits the sides.
            QVERIFY2(i + 1 < text.size() && text[i + 1] == u' ', qPrintable(where));
        } else {
            // Anything else (an en dash, an ellipsis, a no-break space...) is a typo.
            QVERIFY2(c == u' ' || c == u'.' || (c >= u'0' && c <= u'9'), qPrintable(where));
        }
    }
    QCOMPARE(bs, latinB);

    // Checked in both directions: a text marked false must not end in three full stops.
    QCOMPARE(text.endsWith(QStringLiteral("\u002E\u002E\u002E")), endsWithDots);
}

void TestQuestionBank::sideLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("AnswerHypotenuseSideC") << toQString(AnswerHypotenuseSideC);
    QTest::newRow("AnswerHypotenuseSideA") << toQString(AnswerHypotenuseSideA);
}

// Compares by code point, because these letters have look-alikes in the other alphabet that a
// reader could not tell apart.
void TestQuestionBank::sideLetters()
{
    QFETCH(QString, text);
    // Drops the single leading space that textShape requires of these answers.
    const QStringList parts = text.mid(1).split(QStringLiteral("; "));
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0].left(4), QStringLiteral("\u0430 - ")); // Cyrillic а
    QCOMPARE(parts[1].left(4), QStringLiteral("\u0062 - ")); // Latin b
    QCOMPARE(parts[2].left(4), QStringLiteral("\u0441 - ")); // Cyrillic с
}

// The same check for the vertex names, which are Cyrillic capitals throughout, in the question
// about the triangle and in the two answers that use pairs of vertices.
void TestQuestionBank::vertexLetters()
{
    QVERIFY(toQString(QuestionText9).contains(QStringLiteral(" \u0410\u0412\u0421. ")));

    const QString ab = QStringLiteral("\u0410\u0412 - ");
    const QString ac = QStringLiteral("\u0410\u0421 - ");
    const QString bc = QStringLiteral("\u0412\u0421 - ");
    for (const auto text : {AnswerHypotenusesABAndBC, AnswerHypotenuseBC}) {
        const QStringList parts = toQString(text).mid(1).split(QStringLiteral("; "));
        // A failed QCOMPARE returns from the test, so the three indexes below are reached only
        // with three parts present.
        QCOMPARE(parts.size(), 3);
        QVERIFY(parts[0].startsWith(ab));
        QVERIFY(parts[1].startsWith(ac));
        QVERIFY(parts[2].startsWith(bc));
    }
}

void TestQuestionBank::questionTextsAreDistinct()
{
    // Starting j after i compares each pair once, 45 pairs for ten questions. The message counts
    // from 1 to match the question numbers.
    for (std::size_t i = 0; i < QuestionTexts.size(); ++i) {
        for (std::size_t j = i + 1; j < QuestionTexts.size(); ++j)
            QVERIFY2(QuestionTexts[i] != QuestionTexts[j], qPrintable(QStringLiteral("%1 == %2").arg(i + 1).arg(j + 1)));
        for (const auto answer : AnswerTextsAll)
            QVERIFY2(QuestionTexts[i] != answer, qPrintable(toQString(answer)));
    }
}

void TestQuestionBank::answersAreTheGroup_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("group");

    const QStringList functions = {toQString(AnswerSine), toQString(AnswerCosine), toQString(AnswerTangent),
                                   toQString(AnswerCotangent)};
    const QStringList ratios = {toQString(AnswerOppositeToHypotenuse), toQString(AnswerAdjacentToHypotenuse),
                                toQString(AnswerOppositeToAdjacent), toQString(AnswerAdjacentToOpposite)};
    const QStringList sides = {toQString(AnswerHypotenusesABAndBC), toQString(AnswerHypotenuseBC),
                               toQString(AnswerHypotenuseSideC), toQString(AnswerHypotenuseSideA)};
    const QStringList degrees = {toQString(Answer80Degrees), toQString(Answer90Degrees),
                                 toQString(Answer180Degrees), toQString(Answer360Degrees)};
    // Among the first eight, odd questions offer functions and even ones ratios: 1 % 2 is 1 and
    // picks functions, 2 % 2 is 0 and picks ratios.
    for (int n = 1; n <= 8; ++n)
        QTest::addRow("question %d", n) << n << (n % 2 ? functions : ratios);
    QTest::newRow("question 9") << 9 << sides;
    QTest::newRow("question 10") << 10 << degrees;
}

// Checks which four answers a question offers, not their order. The position of the right one is
// the concern of answerKeyIsMathematicallyRight.
void TestQuestionBank::answersAreTheGroup()
{
    QFETCH(int, number);
    QFETCH(QStringList, group);

    const Question& q = QuestionBank[static_cast<std::size_t>(number - 1)];
    QStringList answers;
    for (const auto a : q.AnswerTexts)
        answers << toQString(a);
    QCOMPARE(answers.size(), 4);
    // removeDuplicates returns how many entries it removed, so 0 means the four options differ.
    QCOMPARE(answers.removeDuplicates(), 0);
    // Both lists are sorted because the bank may present a group in a different order for each
    // question.
    answers.sort();
    group.sort();
    QCOMPARE(answers, group);
}

void TestQuestionBank::questionRecord_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("optionWidth");
    QTest::addColumn<bool>("showsTriangle");

    for (int n = 1; n <= 10; ++n) {
        // Question 7 is the one record with smaller widths, 7500 and 6000 against 8655 and 8265
        // elsewhere; question 9 alone shows the triangle.
        const bool narrow = n == 7;
        QTest::addRow("question %d", n) << n << (narrow ? 7500 : 8655) << (narrow ? 6000 : 8265) << (n == 9);
    }
}

void TestQuestionBank::questionRecord()
{
    QFETCH(int, number);
    QFETCH(int, frameWidth);
    QFETCH(int, optionWidth);
    QFETCH(bool, showsTriangle);

    const Question& q = QuestionBank[static_cast<std::size_t>(number - 1)];
    QCOMPARE(int(q.Number), number);
    // Compares the characters of the two views, not their addresses.
    QVERIFY(q.QuestionText == QuestionTexts[static_cast<std::size_t>(number - 1)]);
    QCOMPARE(q.FrameWidth, frameWidth);
    QCOMPARE(q.OptionWidth, optionWidth);
    QCOMPARE(q.ShowsTriangle, showsTriangle);
    // Option4 is the right option of no question.
    QVERIFY2(q.RightOption >= 1 && q.RightOption <= 3, qPrintable(QString::number(q.RightOption)));
}

void TestQuestionBank::questionByNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("exists");

    // 0 and 11 are the nearest numbers outside the range 1 to 10. The extremes of int guard
    // against arithmetic done before the range check: subtracting 1 from the smallest int would
    // overflow.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("11") << 11 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("min int") << std::numeric_limits<int>::min() << false;
    QTest::newRow("max int") << std::numeric_limits<int>::max() << false;
    for (int n = 1; n <= 10; ++n)
        QTest::addRow("%d", n) << n << true;
}

void TestQuestionBank::questionByNumber()
{
    QFETCH(int, number);
    QFETCH(bool, exists);

    const Question* q = QuestionByNumber(number);
    // Rows without a question end here, before number - 1 is used as an index into the bank.
    if (!exists) {
        QCOMPARE(q, nullptr);
        return;
    }
    QVERIFY(q != nullptr);
    // Compares addresses: the lookup has to return the bank's own element, not a copy of it.
    QCOMPARE(q, &QuestionBank[static_cast<std::size_t>(number - 1)]);
    QCOMPARE(int(q->Number), number);
    QVERIFY(q->QuestionText == QuestionTexts[static_cast<std::size_t>(number - 1)]);
}

void TestQuestionBank::answerNamesMatchWording_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meaning");

    // The meaning is written in the exact format that describe produces, with the sides in the
    // order AB, AC, BC.
    auto row = [](const char* name, std::u16string_view text, const char* meaning) {
        QTest::newRow(name) << toQString(text) << QString::fromLatin1(meaning);
    };
    row("AnswerSine", AnswerSine, "sine");
    row("AnswerCosine", AnswerCosine, "cosine");
    row("AnswerTangent", AnswerTangent, "tangent");
    row("AnswerCotangent", AnswerCotangent, "cotangent");
    row("AnswerOppositeToHypotenuse", AnswerOppositeToHypotenuse, "opposite/hypotenuse");
    row("AnswerAdjacentToHypotenuse", AnswerAdjacentToHypotenuse, "adjacent/hypotenuse");
    row("AnswerOppositeToAdjacent", AnswerOppositeToAdjacent, "opposite/adjacent");
    row("AnswerAdjacentToOpposite", AnswerAdjacentToOpposite, "adjacent/opposite");
    row("AnswerHypotenusesABAndBC", AnswerHypotenusesABAndBC, "AB=hyp,AC=leg,BC=hyp");
    row("AnswerHypotenuseBC", AnswerHypotenuseBC, "AB=leg,AC=leg,BC=hyp");
    row("AnswerHypotenuseSideC", AnswerHypotenuseSideC, "AB=hyp,AC=leg,BC=leg");
    // The same meaning as AnswerHypotenuseBC in the other notation: side a is BC, so both describe
    // the same triangle.
    row("AnswerHypotenuseSideA", AnswerHypotenuseSideA, "AB=leg,AC=leg,BC=hyp");
    row("Answer80Degrees", Answer80Degrees, "80");
    row("Answer90Degrees", Answer90Degrees, "90");
    row("Answer180Degrees", Answer180Degrees, "180");
    row("Answer360Degrees", Answer360Degrees, "360");
}

void TestQuestionBank::answerNamesMatchWording()
{
    QFETCH(QString, text);
    QFETCH(QString, meaning);
    // An unreadable text yields "?", which equals none of the expected meanings and so fails.
    QCOMPARE(describe(text), meaning);
}

void TestQuestionBank::answerKeyIsMathematicallyRight_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("kind");

    for (int n = 1; n <= 8; ++n)
        QTest::addRow("question %d", n) << n << int(n % 2 ? FunctionOfRatio : RatioOfFunction);
    QTest::newRow("question 9") << 9 << int(Sides);
    QTest::newRow("question 10") << 10 << int(AngleSum);
}

// Works out the right option from the wording alone and then compares it with the stored
// RightOption. The question gives a ratio or a function, each option is parsed by the matching
// reader, and definitionOf links the two. An option that cannot be read fails the test instead of
// counting as wrong.
void TestQuestionBank::answerKeyIsMathematicallyRight()
{
    QFETCH(int, number);
    QFETCH(int, kind);

    const Question& q = QuestionBank[static_cast<std::size_t>(number - 1)];
    const QString question = toQString(q.QuestionText);

    std::optional<Ratio> askedRatio;
    std::optional<Function> askedFunction;
    if (kind == FunctionOfRatio) {
        askedRatio = ratioNamed(question);
        // Stops the test if the question cannot be read, so the dereference inside the loop has a
        // value.
        QVERIFY2(askedRatio, qPrintable(question));
    } else if (kind == RatioOfFunction) {
        askedFunction = functionNamed(question);
        QVERIFY2(askedFunction, qPrintable(question));
    }
    // The triangle picture has its right angle at C: the hypotenuse is the side
    // opposite C, and the other two are the legs.
    const std::map<QString, bool> rightAngleAtC = {
        {QStringLiteral("AB"), true}, {QStringLiteral("AC"), false}, {QStringLiteral("BC"), false}};
    // The angles of a triangle add up to 180 degrees, and one of them is 90.
    const int acuteAngleSum = 180 - 90;

    // The count is needed because the comparison with RightOption runs just for options found
    // right. If none were, the loop would finish without complaint.
    int rightOptions = 0;
    for (int option = 1; option <= 4; ++option) {
        const QString answer = toQString(q.AnswerTexts[static_cast<std::size_t>(option - 1)]);
        bool right = false;
        switch (kind) {
        case FunctionOfRatio: {
            const auto f = functionNamed(answer);
            QVERIFY2(f, qPrintable(answer));
            // For an asked ratio of opposite to hypotenuse, the option naming the sine matches,
            // while the cosine gives adjacent to hypotenuse and does not.
            right = definitionOf(*f) == *askedRatio;
            break;
        }
        case RatioOfFunction: {
            const auto r = ratioNamed(answer);
            QVERIFY2(r, qPrintable(answer));
            right = *r == definitionOf(*askedFunction);
            break;
        }
        case Sides: {
            const auto sides = sidesNamed(answer);
            QVERIFY2(sides, qPrintable(answer));
            // Map equality demands the same three sides with the same roles, so an answer with two
            // hypotenuses or a missing side is not right.
            right = *sides == rightAngleAtC;
            break;
        }
        case AngleSum: {
            const auto degrees = degreesNamed(answer);
            QVERIFY2(degrees, qPrintable(answer));
            right = *degrees == acuteAngleSum;
            break;
        }
        }
        if (right) {
            ++rightOptions;
            QCOMPARE(option, q.RightOption);
        }
    }
    QCOMPARE(rightOptions, 1);

    // The loop judges meaning; these last checks also pin the exact wording of the right option
    // for questions 9 and 10.
    if (kind == Sides)
        QVERIFY(q.AnswerTexts[static_cast<std::size_t>(q.RightOption - 1)] == AnswerHypotenuseSideC);
    if (kind == AngleSum)
        QVERIFY(q.AnswerTexts[static_cast<std::size_t>(q.RightOption - 1)] == Answer90Degrees);
}

void TestQuestionBank::answerKeyFollowsBank()
{
    // The two tables are matched by position: row i of the key belongs to question i + 1 of the
    // bank.
    for (std::size_t i = 0; i < AnswerKey.size(); ++i) {
        const AnswerKeyRow& row = AnswerKey[i];
        const Question& q = QuestionBank[i];
        QVERIFY2(row.QuestionText == q.QuestionText, qPrintable(QString::number(i + 1)));
        // One constant serves the bank and the key, so even the storage is shared.
        QCOMPARE(row.QuestionText.data(), q.QuestionText.data());
        QCOMPARE(row.RightOption, q.RightOption);
    }
}

// A rectangle has no acute angles: the question that the answer 90 degrees
// is right for speaks of the right triangle, as every other question does.
void TestQuestionBank::angleSumIsOfTheRightTriangle()
{
    QCOMPARE(toQString(QuestionText10), QStringLiteral("Сумма острых углов прямоугольного треугольника равна..."));
    for (const Question& q : QuestionBank) {
        // Splits into whole words, so the forbidden noun is found without also hitting the
        // adjective "прямоугольного", which shares its stem.
        const QStringList words = toQString(q.QuestionText).split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(!words.contains(QStringLiteral("прямоугольника")), qPrintable(toQString(q.QuestionText)));
    }
}

// Runs the tests without creating an application object. The moc output is included below because
// the Q_OBJECT class is defined in this source file, and it has to follow the class definition.
QTEST_APPLESS_MAIN(TestQuestionBank)
#include "test_question_bank.moc"
