// The run-time services the window's procedures call: numbers and texts,
// checked arithmetic, the fixed array, the generator, the clock and the
// floating-point status test, and the classic numbers and messages of the
// errors they raise.
#include "test_support.h"

#include "forms/application.h"
#include "forms/runtime.h"

#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

using forms::Double;
using forms::ErrorKind;
using forms::Integer;
using forms::RuntimeError;
using forms::Single;
using support::RaisedBy;
using support::RaisedError;
using support::Script;
using support::ScriptedSource;

namespace {

// Operands the optimizer cannot fold, so the operation runs when the test does.
volatile float vZero = 0.0f;
// Read through volatile at run time, so each operation sets the processor's status flags when the
// step runs. A constant folded while building would set none.
volatile float vOne = 1.0f;
volatile float vMinusOne = -1.0f;
// Doubling the largest finite Single leaves its range, which gives the overflow step its fault.
// vdMax does the same for Double.
volatile float vMax = FLT_MAX;
volatile double vdZero = 0.0;
volatile double vdOne = 1.0;
// Neither 1 / 3 nor 3 / 10 has an exact binary value, so dividing with this operand sets the
// inexact flag and no other.
volatile double vdThree = 3.0;
volatile double vdMax = DBL_MAX;

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the slot of the same name without the suffix. The tested slot then runs once per row. The
// random source is shared by the whole process, so the two tests that replace it also put the
// earlier one back.
class TestFormsRuntime : public QObject {
    Q_OBJECT

private slots:
    void strOfInteger_data();
    void strOfInteger();
    void strOfDouble_data();
    void strOfDouble();

    void add_data();
    void add();
    void toInteger_data();
    void toInteger();

    void fixedArrayBounds_data();
    void fixedArrayBounds();
    void fixedArrayRaisesBeforeAccess();

    void intIsFloor_data();
    void intIsFloor();

    void defaultGeneratorStaysInUnitRange();
    void largestFractionStaysBelowOne();
    void fractionFromBits_data();
    void fractionFromBits();
    void scriptedSourceReplacesGenerator();
    void randomizeSeedsTheGenerator();

    void timerIsSecondsSinceMidnight();

    void checkedDouble_data();
    void checkedDouble();
    void checkedSingle_data();
    void checkedSingle();
    void checkedStepKeepsResult();

    void textEquals_data();
    void textEquals();

    void errorsNameThemselves_data();
    void errorsNameThemselves();
};

// --- number to text ---------------------------------------------------------

void TestFormsRuntime::strOfInteger_data()
{
    // Columns must be declared before the first row, and their types must match the QFETCH types
    // in the test exactly, which is why the tables hold int and the tests cast to Integer.
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // A number that is not negative starts with a blank where the minus sign would stand: 7 gives
    // " 7", while -5 gives "-5" with no blank.
    QTest::newRow("0") << 0 << " 0";
    QTest::newRow("7") << 7 << " 7";
    QTest::newRow("10") << 10 << " 10";
    QTest::newRow("11") << 11 << " 11";
    QTest::newRow("-5") << -5 << "-5";
    QTest::newRow("32767") << 32767 << " 32767";
    QTest::newRow("-32768") << -32768 << "-32768";
}

void TestFormsRuntime::strOfInteger()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdU16String(forms::Str(static_cast<Integer>(value))), text);
}

void TestFormsRuntime::strOfDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << " 0";
    // Minus zero equals zero but keeps its sign bit, so formatting that looks at the bit would
    // give "-0". The text has to be that of plain zero.
    QTest::newRow("minus zero") << -0.0 << " 0";
    QTest::newRow("7") << 7.0 << " 7";
    QTest::newRow("10") << 10.0 << " 10";
    QTest::newRow("90") << 90.0 << " 90";
    QTest::newRow("100") << 100.0 << " 100";
    QTest::newRow("-5") << -5.0 << "-5";
    QTest::newRow("32767") << 32767.0 << " 32767";
    QTest::newRow("-32768") << -32768.0 << "-32768";
    // The zero before the point stays, and so does the leading blank.
    QTest::newRow("a half") << 0.5 << " 0.5";
    QTest::newRow("minus a half") << -2.5 << "-2.5";
}

void TestFormsRuntime::strOfDouble()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdU16String(forms::Str(Double{value})), text);
}

// --- checked arithmetic -----------------------------------------------------

void TestFormsRuntime::add_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("overflows");
    // Rows that overflow leave 0 here as a filler; add() does not read the sum for them.
    QTest::addColumn<int>("sum");
    QTest::newRow("32766 + 1") << 32766 << 1 << false << 32767;
    QTest::newRow("32767 + 1") << 32767 << 1 << true << 0;
    QTest::newRow("-32768 + -1") << -32768 << -1 << true << 0;
    QTest::newRow("-32767 + -1") << -32767 << -1 << false << -32768;
    // Operands of opposite sign cannot overflow, even at both ends of the range: 32767 + -32768 is
    // -1.
    QTest::newRow("32767 + -32768") << 32767 << -32768 << false << -1;
    // Neither operand is near the limit, but the sum 32768 is one past it and would wrap to -32768
    // in 16 bits.
    QTest::newRow("16384 + 16384") << 16384 << 16384 << true << 0;
    QTest::newRow("10 + 1") << 10 << 1 << false << 11;
    QTest::newRow("0 + 0") << 0 << 0 << false << 0;
}

void TestFormsRuntime::add()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, overflows);
    QFETCH(int, sum);
    // A marker that is no row's sum. When Add raises, the assignment must not happen, so finding
    // 12345 afterwards shows that no wrapped value came out.
    Integer result = 12345;
    const auto raised = RaisedBy([&] { result = forms::Add(static_cast<Integer>(a), static_cast<Integer>(b)); });
    if (overflows) {
        QVERIFY(raised.has_value());
        QCOMPARE(*raised, ErrorKind::Overflow);
        QCOMPARE(result, Integer{12345});
    } else {
        QVERIFY(!raised.has_value());
        // Widened to int, because QCOMPARE wants both sides to have the same type.
        QCOMPARE(int{result}, sum);
    }
}

void TestFormsRuntime::toInteger_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("overflows");
    QTest::addColumn<int>("result");
    QTest::newRow("0") << 0.0f << false << 0;
    QTest::newRow("10") << 10.0f << false << 10;
    QTest::newRow("-32768") << -32768.0f << false << -32768;
    // A float holds whole numbers of this size exactly, so 32767 and 32768 really are neighbours
    // on either side of the limit and no rounding blurs the test.
    QTest::newRow("32767") << 32767.0f << false << 32767;
    QTest::newRow("32768") << 32768.0f << true << 0;
    QTest::newRow("-32769") << -32769.0f << true << 0;
    QTest::newRow("1e9") << 1e9f << true << 0;
    // NaN compares false with every bound, so a range test that only asks "below the minimum or
    // above the maximum" would let it through. It has to count as overflow.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << true << 0;
    QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << true << 0;
    QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << true << 0;
}

void TestFormsRuntime::toInteger()
{
    QFETCH(float, value);
    QFETCH(bool, overflows);
    QFETCH(int, result);
    Integer converted = 0;
    const auto raised = RaisedBy([&] { converted = forms::ToInteger(value); });
    if (overflows) {
        QVERIFY(raised.has_value());
        QCOMPARE(*raised, ErrorKind::Overflow);
    } else {
        QVERIFY(!raised.has_value());
        QCOMPARE(int{converted}, result);
    }
}

// --- the fixed array --------------------------------------------------------

void TestFormsRuntime::fixedArrayBounds_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("inside");
    // Both bounds of the array are inclusive and the lower one is 1, so index 0 is outside and 10
    // is inside.
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("5") << 5 << true;
    QTest::newRow("10") << 10 << true;
    QTest::newRow("11") << 11 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("-32768") << -32768 << false;
    QTest::newRow("32767") << 32767 << false;
}

void TestFormsRuntime::fixedArrayBounds()
{
    QFETCH(int, index);
    QFETCH(bool, inside);
    // A new array for each row, so the 7 read back can only come from this row's write.
    forms::FixedArray<Integer, 1, 10> order;
    const auto raisedOnWrite = RaisedBy([&] { order(index) = 7; });
    Integer read = 0;
    // A const reference can only reach the const call operator, so the bounds check for reading is
    // tested apart from the one for writing.
    const forms::FixedArray<Integer, 1, 10>& constant = order;
    const auto raisedOnRead = RaisedBy([&] { read = constant(index); });
    if (inside) {
        QVERIFY(!raisedOnWrite.has_value());
        QVERIFY(!raisedOnRead.has_value());
        QCOMPARE(read, Integer{7});
    } else {
        // Comparing with a filled optional fails both when nothing was raised and when the kind is
        // wrong.
        QCOMPARE(raisedOnWrite, std::optional(ErrorKind::SubscriptOutOfRange));
        QCOMPARE(raisedOnRead, std::optional(ErrorKind::SubscriptOutOfRange));
    }
}

void TestFormsRuntime::fixedArrayRaisesBeforeAccess()
{
    // Every slot starts at 0, slots are separate, and a rejected write
    // leaves every slot as it was.
    forms::FixedArray<Integer, 1, 10> order;
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(order(i), Integer{0});
    // The values 101 to 110 are all different, so a write that lands in a neighbouring slot shows
    // up below. The rejected value -1 is not among them either.
    for (int i = 1; i <= 10; ++i)
        order(i) = static_cast<Integer>(100 + i);
    QVERIFY(RaisedBy([&] { order(0) = -1; }).has_value());
    QVERIFY(RaisedBy([&] { order(11) = -1; }).has_value());
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(int{order(i)}, 100 + i);
}

// --- whole part -------------------------------------------------------------

void TestFormsRuntime::intIsFloor_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("whole");
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("3") << 3.0 << 3.0;
    QTest::newRow("-3") << -3.0 << -3.0;
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("2.999") << 2.999 << 2.0;
    // Here rounding down differs from cutting off the fraction: -0.5 becomes -1, where truncation
    // would give 0.
    QTest::newRow("-0.5") << -0.5 << -1.0;
    QTest::newRow("-2.5") << -2.5 << -3.0;
    QTest::newRow("-0.0001") << -0.0001 << -1.0;
    QTest::newRow("10.99") << 10.99 << 10.0;
    QTest::newRow("0.7 * 100") << 0.7 * 100.0 << 70.0; // 70.00000000000001
    // Division comes first, giving 0.9, and the product rounds to exactly 90. A result a hair
    // below would drop to 89.
    QTest::newRow("9 / 10 * 100") << 9.0 / 10.0 * 100.0 << 90.0;
}

void TestFormsRuntime::intIsFloor()
{
    QFETCH(double, value);
    QFETCH(double, whole);
    QCOMPARE(forms::Int(Double{value}), Double{whole});
    // The same rows serve Single, since narrowing moves none of these values across a whole
    // number: 2.999 stays below 3, and -0.0001 stays below 0.
    const Single single = static_cast<Single>(value);
    QCOMPARE(forms::Int(single), std::floor(single));
    QCOMPARE(forms::Int(single), static_cast<Single>(whole));
}

// --- the generator ----------------------------------------------------------

void TestFormsRuntime::defaultGeneratorStaysInUnitRange()
{
    auto generator = forms::MakeDefaultRandomSource();
    // A constant seed, so the test itself brings in nothing that varies between runs.
    generator->Seed(12345.67f);
    int buckets[11] = {};
    // Each bucket should receive about 200000 / 11 = 18181 draws, and the check below allows 1818
    // either way, a tenth. Chance alone scatters a fair count by roughly 130, so a uniform
    // generator stays well within the limit.
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        const Single value = generator->Next();
        // Written as two positive comparisons, so NaN fails as well.
        QVERIFY2(value >= 0.0f && value < 1.0f, qPrintable(QString::number(double(value), 'g', 10)));
        const int bucket = static_cast<int>(forms::Int(value * Single{11}));
        // Must come before the increment: QVERIFY leaves the function on failure, which keeps a
        // bad bucket from indexing outside the array.
        QVERIFY(bucket >= 0 && bucket <= 10);
        ++buckets[bucket];
    }
    // Uniform: each of the eleven results of Int(Rnd * 11) turns up about
    // as often as the others.
    for (int bucket : buckets)
        QVERIFY2(std::abs(bucket - draws / 11) < draws / 110, qPrintable(QString::number(bucket)));
}

void TestFormsRuntime::largestFractionStaysBelowOne()
{
    // Storing into a volatile Single drops any extra precision the processor may carry, so the
    // comparisons see the value a variable would really hold.
    const volatile Single largest = forms::FractionFromBits(0xFFFFFFFFu);
    QCOMPARE(largest, 1.0f - 0x1p-24f);
    // QCOMPARE allows floats a small tolerance and would take 1.0 for the expected value too. This
    // strict comparison is the one that rules 1.0 out.
    QVERIFY(largest < 1.0f);
    // The exact product is about 11 - 0.00000066. Floats just below 11 lie about 0.00000095 apart,
    // so it rounds to the neighbour below 11 and not to 11 itself, and Int gives 10.
    const volatile Single times11 = largest * Single{11};
    QVERIFY(times11 < 11.0f);
    QCOMPARE(forms::Int(Single{times11}), 10.0f);
    QCOMPARE(forms::ToInteger(forms::Int(Single{times11})), Integer{10});
}

void TestFormsRuntime::fractionFromBits_data()
{
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<float>("fraction");
    QTest::newRow("zero") << 0u << 0.0f;
    // A Single has 24 significant bits, so the lowest 8 are dropped. Keeping them would let
    // 0xFFFFFFFF round up to a fraction of 1.0.
    QTest::newRow("low bits ignored") << 0xFFu << 0.0f;
    // The lowest bit that counts: 0x100 shifted right by 8 is 1, and 1 times 2^-24 is the step
    // between neighbouring results. In the same way 0x80000000 becomes 2^23 times 2^-24, or 0.5.
    QTest::newRow("smallest step") << 0x100u << 0x1p-24f;
    QTest::newRow("half") << 0x80000000u << 0.5f;
    QTest::newRow("largest") << 0xFFFFFFFFu << 1.0f - 0x1p-24f;
}

void TestFormsRuntime::fractionFromBits()
{
    QFETCH(quint32, bits);
    QFETCH(float, fraction);
    QCOMPARE(forms::FractionFromBits(bits), fraction);
}

void TestFormsRuntime::scriptedSourceReplacesGenerator()
{
    auto script = std::make_shared<Script>(std::vector<Single>{0.25f, 0.0f, 0.999f});
    // The call hands over the new source and returns the one it replaces, which the test must keep
    // in order to restore it.
    auto previous = forms::SetRandomSource(std::make_unique<ScriptedSource>(script));
    QVERIFY(previous);
    QCOMPARE(forms::Rnd(), 0.25f);
    QCOMPARE(forms::Rnd(), 0.0f);
    QCOMPARE(forms::Rnd(), 0.999f);
    // Without this, later calls of Rnd in the same process would still draw from the script.
    forms::SetRandomSource(std::move(previous));
    // The default one is back: its numbers are no longer the script's.
    const Single next = forms::Rnd();
    QVERIFY(next >= 0.0f && next < 1.0f);
}

void TestFormsRuntime::randomizeSeedsTheGenerator()
{
    // The test keeps its own share of the script, so the recorded seeds can still be read after
    // the source has been replaced.
    auto script = std::make_shared<Script>();
    auto previous = forms::SetRandomSource(std::make_unique<ScriptedSource>(script));
    forms::Randomize(4321.5f);
    forms::Randomize(0.0f);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the scripted source installed.
    forms::SetRandomSource(std::move(previous));
    // Both seeds must arrive unchanged and in call order, and 0 is passed on like any other seed.
    QCOMPARE(script->seeds, (std::vector<Single>{4321.5f, 0.0f}));
}

// --- the clock --------------------------------------------------------------

void TestFormsRuntime::timerIsSecondsSinceMidnight()
{
    const QTime before = QTime::currentTime();
    const Single seconds = forms::Timer();
    const QTime after = QTime::currentTime();
    QVERIFY(seconds >= 0.0f);
    // Near the end of the day Singles are 1/128 second apart, so 86399.998 would round up to
    // 86400. That value is refused here.
    QVERIFY(seconds < 86400.0f);
    // Against Qt's own local clock, read on either side.
    const double low = before.msecsSinceStartOfDay() / 1000.0 - 0.01;
    // The margin covers Qt's clock, which counts whole milliseconds, and the rounding of the
    // seconds to Single, at most about 0.004 late in the day.
    const double high = after.msecsSinceStartOfDay() / 1000.0 + 0.01;
    // If midnight falls between the readings, low is near 86400 and high near 0, and no value
    // could lie between them.
    if (low <= high) // not across midnight
        QVERIFY2(seconds >= low && seconds <= high,
                 qPrintable(QStringLiteral("%1 not in [%2, %3]").arg(double(seconds)).arg(low).arg(high)));
    // It has a fraction of a second, not whole seconds only.
    bool fraction = false;
    // One reading may happen to fall on a whole second, so the test tries up to 50 times, about 3
    // ms apart, and stops at the first fraction.
    for (int i = 0; i < 50 && !fraction; ++i) {
        fraction = forms::Timer() != std::floor(forms::Timer());
        QTest::qWait(3);
    }
    QVERIFY(fraction);
}

// --- the floating-point status test ----------------------------------------

void TestFormsRuntime::checkedDouble_data()
{
    // An index into the steps array of the test. The row order, these numbers and the arrays in
    // both checkedDouble and checkedSingle must change together.
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("raises");
    // By default such operations do not stop the program; they return infinity or NaN and set a
    // status flag. The first four rows cover division by zero, invalid operation (twice) and
    // overflow.
    QTest::newRow("division by zero") << 0 << true;
    QTest::newRow("0 / 0") << 1 << true;
    QTest::newRow("sqrt(-1)") << 2 << true;
    QTest::newRow("overflow") << 3 << true;
    // Most divisions round and set the inexact flag. If that flag counted as a fault, ordinary
    // arithmetic would raise.
    QTest::newRow("1 / 3 is inexact only") << 4 << false;
    QTest::newRow("3 / 10 is inexact only") << 5 << false;
    QTest::newRow("a grade") << 6 << false;
}

void TestFormsRuntime::checkedDouble()
{
    QFETCH(int, step);
    QFETCH(bool, raises);
    const std::function<Double()> steps[] = {
        [] { return vdOne / vdZero; },
        [] { return vdZero / vdZero; },
        [] { return std::sqrt(-vdOne); },
        [] { return vdMax * 2.0; },
        [] { return vdOne / vdThree; },
        [] { return vdThree / 10.0; },
        [] { return forms::Int(vdThree * 3.0 / 10.0 * 100.0); },
    };
    // The step is passed as a function and not as a finished value, so its arithmetic runs inside
    // CheckedDouble, where the status is watched.
    const auto raised = RaisedBy([&] { forms::CheckedDouble(steps[step]); });
    if (raises)
        QCOMPARE(raised, std::optional(ErrorKind::FloatingPoint));
    else
        QVERIFY(!raised.has_value());
}

void TestFormsRuntime::checkedSingle_data()
{
    // One table serves both widths, so each Single step below must raise or not raise just as the
    // Double step at the same index does.
    checkedDouble_data();
}

void TestFormsRuntime::checkedSingle()
{
    QFETCH(int, step);
    QFETCH(bool, raises);
    // The literals are float on purpose of type: with a double literal the multiplication would
    // run in double, where twice FLT_MAX still fits. Single{vMinusOne} likewise selects the float
    // version of sqrt.
    const std::function<Single()> steps[] = {
        [] { return vOne / vZero; },
        [] { return vZero / vZero; },
        [] { return std::sqrt(Single{vMinusOne}); },
        [] { return vMax * 2.0f; },
        [] { return vOne / 3.0f; },
        [] { return 3.0f / (vOne * 10.0f); },
        [] { return forms::Int(Single{0.999f} * vOne * Single{11}); },
    };
    const auto raised = RaisedBy([&] { forms::CheckedSingle(steps[step]); });
    if (raises)
        QCOMPARE(raised, std::optional(ErrorKind::FloatingPoint));
    else
        QVERIFY(!raised.has_value());
}

void TestFormsRuntime::checkedStepKeepsResult()
{
    QCOMPARE(forms::CheckedDouble([] { return forms::Int(Double{6} / vdOne / 10.0 * 100.0); }), 60.0);
    QCOMPARE(forms::CheckedSingle([] { return forms::Int(Single{0.5f} * vOne * Single{11}); }), 5.0f);
    // A fault left over from before the step is not blamed on it.
    volatile double leftover = vdOne / vdZero;
    (void)leftover;
    // Status flags stay set until something clears them, so the division by zero above is still on
    // record here. The harmless sum must pass all the same.
    QVERIFY(!RaisedBy([] { forms::CheckedDouble([] { return vdOne + 1.0; }); }).has_value());
}

// --- texts ------------------------------------------------------------------

void TestFormsRuntime::textEquals_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "Синус угла" << "Синус угла" << true;
    QTest::newRow("both empty") << "" << "" << true;
    // Equality is exact, with no folding of case in either alphabet and no trimming of blanks.
    QTest::newRow("case") << "синус" << "Синус" << false;
    QTest::newRow("latin case") << "abc" << "ABC" << false;
    QTest::newRow("trailing blank") << "синус " << "синус" << false;
    QTest::newRow("leading blank") << " синус" << "синус" << false;
    QTest::newRow("prefix") << "синус" << "синус угла" << false;
    QTest::newRow("one against empty") << "а" << "" << false;
    // The two letters look alike but have different character codes, so the texts differ.
    QTest::newRow("latin a for cyrillic a") << "a" << "а" << false;
    QTest::newRow("ё and е") << "ё" << "е" << false;
}

void TestFormsRuntime::textEquals()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(forms::TextEquals(a.toStdU16String(), b.toStdU16String()), equal);
    // Swapped operands must give the same answer. For the prefix row this puts the shorter text
    // first once and the longer one first once, so a comparison that stops at the end of either
    // text is caught.
    QCOMPARE(forms::TextEquals(b.toStdU16String(), a.toStdU16String()), equal);
}

// --- errors -----------------------------------------------------------------

void TestFormsRuntime::errorsNameThemselves_data()
{
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    // The numbers users of such programs know from the classic run time.
    QTest::newRow("overflow") << ErrorKind::Overflow << 6 << "Overflow";
    QTest::newRow("subscript") << ErrorKind::SubscriptOutOfRange << 9 << "Subscript out of range";
    QTest::newRow("floating point") << ErrorKind::FloatingPoint << 16 << "Floating-point error";
    QTest::newRow("property call") << ErrorKind::PropertyCallFailed << 380 << "Property call failed";
    QTest::newRow("picture") << ErrorKind::InvalidPicture << 481 << "Invalid picture";
}

void TestFormsRuntime::errorsNameThemselves()
{
    QFETCH(ErrorKind, kind);
    QFETCH(int, number);
    QFETCH(QString, name);
    const auto error = RaisedError([&] { forms::Raise(kind, "detail"); });
    // Raise must not return normally. An empty result stops the test here, before error is
    // dereferenced below.
    QVERIFY2(error, "Raise returned");
    QCOMPARE(error->kind(), kind);
    QCOMPARE(error->number(), number);
    // The detail appears in two forms: what() gives "Overflow: detail", while ErrorMessage gives
    // "Run-time error '6': Overflow (detail)".
    QCOMPARE(QString::fromUtf8(error->what()), name + QStringLiteral(": detail"));
    QCOMPARE(QString::fromStdString(forms::ErrorMessage(*error)),
             QStringLiteral("Run-time error '%1': %2 (detail)").arg(number).arg(name));
    // Without a detail the message ends with the name.
    QCOMPARE(QString::fromStdString(forms::ErrorMessage(RuntimeError(kind, {}))),
             QStringLiteral("Run-time error '%1': %2").arg(number).arg(name));
}

// This main creates no application object. The .moc include after it is needed because the
// Q_OBJECT class is defined in a .cpp file, so its generated code has to be compiled here, after
// the class.
QTEST_APPLESS_MAIN(TestFormsRuntime)
#include "test_forms_runtime.moc"
