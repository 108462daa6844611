#include "forms/runtime.h"

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <random>

namespace forms {

Single Timer()
{
    // One reading of the clock for both the whole seconds and the fraction,
    // so the value never steps back at a second's edge.
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const auto fraction = ((micros % 1000000) + 1000000) % 1000000;
    // A leap second counts as the 59th.
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 +
                           std::min(local.tm_sec, 59) + static_cast<double>(fraction) / 1e6;
    // Rounding to a float could give 86400 in the day's last milliseconds.
    const Single result = static_cast<Single>(seconds);
    return result < 86400.0f ? result : std::nextafter(86400.0f, 0.0f);
}

Single FractionFromBits(std::uint32_t bits)
{
    // The top 24 bits times 2^-24: every value is exact and below 1.
    return static_cast<Single>(bits >> 8) * 0x1p-24f;
}

namespace {

class DefaultRandomSource final : public RandomSource {
public:
    void Seed(Single seed) override
    {
        // Mix the seed's bits with the clock so two runs in the same
        // hundredth of a second still differ.
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof seed);
        std::memcpy(&bits, &seed, sizeof bits);
        const auto ticks = static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        std::seed_seq sequence{bits, static_cast<std::uint32_t>(ticks),
                               static_cast<std::uint32_t>(ticks >> 32)};
        engine_.seed(sequence);
    }

    Single Next() override
    {
        return FractionFromBits(static_cast<std::uint32_t>(engine_()));
    }

private:
    std::mt19937 engine_{5489u};
};

std::unique_ptr<RandomSource>& CurrentSource()
{
    static std::unique_ptr<RandomSource> source = MakeDefaultRandomSource();
    return source;
}

} // namespace

std::unique_ptr<RandomSource> MakeDefaultRandomSource()
{
    return std::make_unique<DefaultRandomSource>();
}

RandomSource& Random()
{
    return *CurrentSource();
}

std::unique_ptr<RandomSource> SetRandomSource(std::unique_ptr<RandomSource> source)
{
    if (!source)
        source = MakeDefaultRandomSource();
    std::swap(CurrentSource(), source);
    return source;
}

void Randomize(Single seed)
{
    Random().Seed(seed);
}

Single Rnd()
{
    return Random().Next();
}

Single Int(Single x)
{
    return std::floor(x);
}

Double Int(Double x)
{
    return std::floor(x);
}

static std::u16string Widen(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::u16string Str(Integer value)
{
    const std::string digits = std::to_string(value);
    return value < 0 ? Widen(digits) : u" " + Widen(digits);
}

std::u16string Str(Double value)
{
    std::string digits;
    if (std::isnan(value)) {
        digits = "NaN";
    } else if (std::isinf(value)) {
        digits = value < 0 ? "-Infinity" : "Infinity";
    } else if (value == std::floor(value) && std::fabs(value) < 1e15) {
        digits = std::to_string(static_cast<long long>(value));
    } else {
        // Fifteen significant digits, as the classic run time shows a double.
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.15G", value);
        digits = buffer;
    }
    if (value < 0)
        return Widen(digits);
    return u" " + Widen(digits);
}

bool TextEquals(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && a == b;
}

Integer Add(Integer a, Integer b)
{
    const int sum = int{a} + int{b};
    if (sum < std::numeric_limits<Integer>::min() || sum > std::numeric_limits<Integer>::max())
        Raise(ErrorKind::Overflow, std::to_string(a) + " + " + std::to_string(b));
    return static_cast<Integer>(sum);
}

Integer ToInteger(Single value)
{
    const Single rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<Integer>::min() &&
          rounded <= std::numeric_limits<Integer>::max()))
        Raise(ErrorKind::Overflow, "value does not fit in 16 bits");
    return static_cast<Integer>(rounded);
}

namespace {

constexpr int kFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

void TestFloatStatus()
{
    const int raised = std::fetestexcept(kFaults);
    if (raised == 0)
        return;
    std::string what = (raised & FE_INVALID)    ? "invalid operation"
                       : (raised & FE_DIVBYZERO) ? "division by zero"
                                                 : "overflow";
    std::feclearexcept(kFaults);
    Raise(ErrorKind::FloatingPoint, what);
}

} // namespace

Double CheckedDouble(const std::function<Double()>& step)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    // Volatile: the step must be done before the status is read, whatever
    // the optimizer would rather move.
    const volatile Double result = step();
    TestFloatStatus();
    return result;
}

Single CheckedSingle(const std::function<Single()>& step)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    // Volatile: the step must be done before the status is read, whatever
    // the optimizer would rather move.
    const volatile Single result = step();
    TestFloatStatus();
    return result;
}

void End()
{
    throw ProgramEnd{};
}

} // namespace forms
