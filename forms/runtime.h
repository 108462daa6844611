// The run-time services the window's procedures call: the clock and the
// random generator, numbers and texts, checked 16-bit arithmetic, the fixed
// array, the floating-point status test and the end of the program.
#pragma once

#include "forms/runtime_error.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace forms {

using Integer = std::int16_t; // the run time's 16-bit signed integer
using Single = float;
using Double = double;

// Truth values as the run time writes them.
inline constexpr Integer True = -1;
inline constexpr Integer False = 0;

// --- clock and random numbers -------------------------------------------

// Seconds since local midnight.
Single Timer();

// The generator behind Randomize and Rnd; tests put in a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(Single seed) = 0;
    // A number in [0, 1); never 1.
    virtual Single Next() = 0;
};

// The generator in use (a default one exists from the start).
RandomSource& Random();
// Replaces the generator; returns the one it replaces.
std::unique_ptr<RandomSource> SetRandomSource(std::unique_ptr<RandomSource> source);
// The generator the program ships with, for tests of its own.
std::unique_ptr<RandomSource> MakeDefaultRandomSource();

// The default generator's mapping of 32 random bits to [0, 1): the top 24
// bits times 2^-24, so the largest value is 1 - 2^-24.
Single FractionFromBits(std::uint32_t bits);

void Randomize(Single seed);
Single Rnd();

// --- numbers and texts ----------------------------------------------------

// The greatest whole number not above x.
Single Int(Single x);
Double Int(Double x);

// Decimal text with one leading blank for a number that is not negative,
// a minus sign otherwise; a whole number has no decimal point.
std::u16string Str(Integer value);
std::u16string Str(Double value);

// Same length and the same code units: no case folding, no locale.
bool TextEquals(std::u16string_view a, std::u16string_view b);

// --- checked arithmetic ---------------------------------------------------

// a + b in 16 bits; leaving the range raises the overflow error.
Integer Add(Integer a, Integer b);

// A whole 32-bit float converted to 16 bits; out of range raises overflow.
Integer ToInteger(Single value);

// Runs one arithmetic step and tests the floating-point status after it:
// invalid operation, division by zero and overflow raise the floating-point
// error; an inexact result does not.
Double CheckedDouble(const std::function<Double()>& step);
Single CheckedSingle(const std::function<Single()>& step);

// A fixed array indexed Low to High; an index outside raises the
// subscript-out-of-range error before the access.
template <typename T, int Low, int High>
class FixedArray {
public:
    static constexpr int LowerBound = Low;
    static constexpr int UpperBound = High;

    T& operator()(int index) { return items_[Offset(index)]; }
    const T& operator()(int index) const { return items_[Offset(index)]; }

private:
    static std::size_t Offset(int index)
    {
        if (index < Low || index > High)
            Raise(ErrorKind::SubscriptOutOfRange,
                  "index " + std::to_string(index) + " outside " + std::to_string(Low) + " to " +
                      std::to_string(High));
        return static_cast<std::size_t>(index - Low);
    }
    std::array<T, High - Low + 1> items_{};
};

// --- the end of the program -----------------------------------------------

// Thrown by End so that nothing after it in the procedure runs; the event
// dispatch turns it into the end of the event loop.
struct ProgramEnd {};

[[noreturn]] void End();

} // namespace forms
