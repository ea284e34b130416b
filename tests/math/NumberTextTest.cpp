// Numbers to and from text: known cases on every platform, and where the C++ library has
// floating-point std::to_chars/std::from_chars, a check that ours give the very same texts and
// values, so scripts, recordings and labels do not change with the platform.

#include "platform/math/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using platform::ParseDouble;
using platform::ParseFloat;
using platform::ShortestText;

namespace {

// The value is held as a double; `asFloat` narrows it first and so picks the float overload, whose
// shortest digits can differ from the double's.
struct WriteCase {
    const char* name;
    double value;
    bool asFloat;
    const char* text;
};

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    // The shorter of the fixed and exponent forms wins, and fixed wins a tie. 1e6 is "1e+06" (5
    // characters against 7), while 0.001 takes 5 characters either way and stays fixed. The
    // 21-digit whole number beats its 22-character exponent form, and is written with the digits
    // of the exact value rather than padded with zeros.
    const WriteCase cases[] = {
        {"half", 1.5, true, "1.5"},
        {"tenth float", 0.1, true, "0.1"},
        {"tenth double", 0.1, false, "0.1"},
        {"a million goes to exponent form", 1e6, true, "1e+06"},
        {"whole number stays fixed", 1234567, true, "1234567"},
        {"small goes to exponent form", 1e-5, true, "1e-05"},
        {"tie between forms is fixed", 0.001, false, "0.001"},
        {"largest float", 3.4028234663852886e38, true, "3.4028235e+38"},
        {"whole double past its digits", 123456789012345680000.0, false, "123456789012345683968"},
        {"smallest double", 5e-324, false, "5e-324"},
        {"negative", -2.25, true, "-2.25"},
        {"negative zero", -0.0, false, "-0"},
        {"zero", 0.0, true, "0"},
        {"infinity", -std::numeric_limits<double>::infinity(), false, "-inf"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), true, "nan"},
    };
    for (const WriteCase& c : cases) {
        const std::string text =
            c.asFloat ? ShortestText(static_cast<float>(c.value)) : ShortestText(c.value);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// "Whole" means that the entire text must be a number, not that the number is an integer: "0.5" is
// read, but a leading plus, a space or trailing characters make the result empty.
TEST(NumberText, ReadsWholeNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Out-of-range values are refused rather than turned into infinity or zero: "1e999" and
    // "1e-999" give nothing. "1e-310" still fits as a subnormal double, and "0e-999" is a true
    // zero whatever its exponent.
    const Case cases[] = {
        {"0.5", 0.5},       {"-.5", -0.5}, {"1.", 1.0},    {"00012", 12.0}, {"1e+05", 1e5}, {"2E-3", 2e-3},
        {"1e-310", 1e-310}, {"", {}},      {"-", {}},      {"+1", {}},      {" 1", {}},     {"1 ", {}},
        {"1e", {}},         {"1e+", {}},   {".", {}},      {"0x10", {}},    {"1,5", {}},    {"1e999", {}},
        {"1e-999", {}},     {"--1", {}},   {"1.5abc", {}}, {"0e-999", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';

    EXPECT_EQ(ParseFloat("4e38"), std::nullopt) << "too large for a float";
    // The smallest subnormal float is about 1.4e-45; 4e-46 is less than half of that and would
    // round to zero.
    EXPECT_EQ(ParseFloat("4e-46"), std::nullopt) << "too small for a float";
    EXPECT_EQ(ParseFloat("1e-40"), 1e-40f) << "a subnormal float";
    EXPECT_EQ(ParseFloat("0.1"), 0.1f) << "rounded once, straight to a float";
    EXPECT_TRUE(std::isinf(*ParseDouble("-Infinity")));
    EXPECT_TRUE(std::isnan(*ParseFloat("nan(x1)")));
}

// std::bit_cast is not in every C++ library yet.
template <class To, class From>
To BitCast(const From& from) {
    // With unequal sizes the copy below would read past `from` or leave part of `to` unset.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// A float takes only the low 32 bits: 0x3f800000 gives 1.0f.
template <class T>
T ValueFromBits(std::uint64_t bits) {
    if constexpr (sizeof(T) == 4)
        return BitCast<float>(static_cast<std::uint32_t>(bits));
    else
        return BitCast<double>(bits);
}

// Writes the value and reads it back with the parser of the same width. `failures` belongs to the
// caller, so one count runs across all the values checked.
template <class T>
void CheckRoundTrips(std::uint64_t bits, int& failures) {
    const T value = ValueFromBits<T>(bits);
    // Infinities and NaNs are left out, because a NaN's text need not bring back the same bits.
    if (!std::isfinite(value))
        return;
    const std::string text = ShortestText(value);
    std::optional<T> back;
    if constexpr (sizeof(T) == 4)
        back = ParseFloat(text);
    else
        back = ParseDouble(text);
    // Comparing bits rather than values tells -0 from 0. Widening a float to double is exact, so
    // the same comparison serves both types.
    if (!back || BitCast<std::uint64_t>(static_cast<double>(*back)) !=
                     BitCast<std::uint64_t>(static_cast<double>(value))) {
        // All failures are counted, but only the first nine are printed, to keep a broad breakage
        // readable.
        if (++failures < 10)
            ADD_FAILURE() << text << " does not read back";
    }
}

// Powers of two (where the spacing of values changes) and random bit patterns of every kind.
template <class T, class Check>
void ForManyValues(Check check) {
    // `digits` counts the implicit leading bit, which is not stored: 24 - 1 = 23 for float, 53 - 1
    // = 52 for double.
    constexpr int kMantissaBits = std::numeric_limits<T>::digits - 1;
    constexpr int kExponents = sizeof(T) == 4 ? 256 : 2048;
    for (std::uint64_t e = 0; e < kExponents; ++e) {
        // For float, e = 127 with low = 0 is exactly 1.0, and 1 and 2 are the next two floats
        // above it. e = 0 gives zero and the smallest subnormals, and the last exponent gives
        // infinity and NaNs. The sign bit stays clear here, so negative values come only from the
        // random patterns.
        for (std::uint64_t low : {0, 1, 2})
            check((e << kMantissaBits) | low);
    }
    // The fixed seed repeats the same patterns on each run, so a failure can be reproduced.
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 30000; ++i)
        check(sizeof(T) == 4 ? random() & 0xffffffffu : random());
}

TEST(NumberText, EveryKindOfValueReadsBackExactly) {
    int failures = 0;
    ForManyValues<float>([&](std::uint64_t bits) { CheckRoundTrips<float>(bits, failures); });
    ForManyValues<double>([&](std::uint64_t bits) { CheckRoundTrips<double>(bits, failures); });
    EXPECT_EQ(failures, 0);
}

#if defined(__cpp_lib_to_chars)
// Unlike the round trip, this also covers infinities and NaNs. Both readers are given the
// library's text, so a difference in writing does not hide or cause one in reading.
template <class T>
void CompareWithLibrary(std::uint64_t bits, int& failures) {
    const T value = ValueFromBits<T>(bits);
    char buffer[128];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars adds no terminating zero, so the end has to come from `written.ptr`.
    const std::string expected(buffer, written.ptr);
    const std::string ours = ShortestText(value);
    T read{};
    const auto parsed = std::from_chars(expected.data(), expected.data() + expected.size(), read);
    const std::optional<T> ourRead =
        sizeof(T) == 4 ? std::optional<T>(ParseFloat(expected)) : std::optional<T>(ParseDouble(expected));
    // The readers agree if both refuse the text or both give the same value. NaN never equals
    // itself, so it needs its own test.
    const bool sameRead = parsed.ec == std::errc()
                              ? ourRead && (std::isnan(read) ? std::isnan(*ourRead) : *ourRead == read)
                              : !ourRead;
    if ((ours != expected || !sameRead) && ++failures < 10)
        ADD_FAILURE() << "the library writes " << expected << ", we write " << ours;
}

TEST(NumberText, WritesAndReadsAsTheStandardLibraryDoes) {
    int failures = 0;
    ForManyValues<float>([&](std::uint64_t bits) { CompareWithLibrary<float>(bits, failures); });
    ForManyValues<double>([&](std::uint64_t bits) { CompareWithLibrary<double>(bits, failures); });
    EXPECT_EQ(failures, 0);
}

TEST(NumberText, ReadsShortDecimalsAsTheStandardLibraryDoes) {
    std::mt19937 random(7);
    int failures = 0;
    for (int i = 0; i < 100000; ++i) {
        // Short decimals such as scripts and recordings hold: "-531.0729", "7e-3".
        std::string text = random() % 4 == 0 ? "-" : "";
        text += std::to_string(random() % 100000);
        if (random() % 2)
            text += "." + std::to_string(random() % 100000);
        // The exponent runs from -40 to 39, and the cast comes before the subtraction because
        // unsigned arithmetic would wrap. "99999e39" is too large for a float but not for a
        // double, so refusals are compared too, and the low end reaches subnormal floats.
        if (random() % 4 == 0)
            text += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        double d = 0;
        float f = 0;
        // Checking `ec` alone is enough, as the generated text is a number from start to end.
        const bool dRead = std::from_chars(text.data(), text.data() + text.size(), d).ec == std::errc();
        const bool fRead = std::from_chars(text.data(), text.data() + text.size(), f).ec == std::errc();
        const std::optional<double> expectedD = dRead ? std::optional(d) : std::nullopt;
        const std::optional<float> expectedF = fRead ? std::optional(f) : std::nullopt;
        // Optionals are equal when both are empty or both hold equal values, so one comparison
        // covers refusals as well as results.
        if ((ParseDouble(text) != expectedD || ParseFloat(text) != expectedF) && ++failures < 10)
            ADD_FAILURE() << text << " reads differently";
    }
    EXPECT_EQ(failures, 0);
}
#endif

}  // namespace
