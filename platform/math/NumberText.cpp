#include "platform/math/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace platform {
namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `text` is all one decimal number; `nonZero` tells whether its digits hold anything
// but zeros (to tell an underflow from a real zero).
bool IsDecimal(std::string_view text, bool& nonZero) {
    std::size_t i = 0;
    std::size_t digits = 0;
    nonZero = false;
    const auto take = [&] {
        for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            nonZero = nonZero || text[i] != '0';
    };
    take();
    if (i < text.size() && text[i] == '.') {
        ++i;
        take();
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == start)
            return false;
    }
    return i == text.size();
}

// "nan(" letters, digits and underscores ")", as a NaN may be written with its payload.
bool IsNanWithPayload(std::string_view text) {
    if (text.size() < 5 || !EqualsIgnoringCase(text.substr(0, 4), "nan(") || text.back() != ')')
        return false;
    for (char c : text.substr(4, text.size() - 5)) {
        if (!IsDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_')
            return false;
    }
    return true;
}

template <class T>
T ReadChecked(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
std::optional<T> Parse(std::string_view text) {
    std::string_view body = text;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative)
        body.remove_prefix(1);
    if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity"))
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    if (EqualsIgnoringCase(body, "nan") || IsNanWithPayload(body))
        return negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    bool nonZero = false;
    if (!IsDecimal(body, nonZero))
        return std::nullopt;
    // The checked grammar has no locale-dependent part but the point, and the game never changes
    // the C locale, whose point is '.'.
    const std::string copy(text);
    const T value = ReadChecked<T>(copy.c_str());
    if (std::isinf(value) || (value == 0 && nonZero))
        return std::nullopt;
    return value;
}

// The value's significant digits and decimal exponent: value = d.ddd x 10^exponent.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// Digits of `value` rounded to `count` significant ones, through the C library's exact printf.
Digits Rounded(double value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    Digits d;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (IsDigit(*p))
            d.digits += *p;
    }
    d.exponent = std::atoi(p + 1);
    return d;
}

// The same number of digits one unit up or down in the last place.
Digits Step(Digits d, int direction) {
    std::string& s = d.digits;
    int i = static_cast<int>(s.size()) - 1;
    if (direction > 0) {
        while (i >= 0 && s[i] == '9')
            s[i--] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i];
        }
    } else {
        while (i >= 0 && s[i] == '0')
            s[i--] = '9';
        if (i < 0)
            return {};
        --s[i];
        if (s[0] == '0') {  // 1000 down to 0999: one digit fewer at the next exponent down
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

template <class T>
bool ReadsBackAs(const Digits& d, T value) {
    if (d.digits.empty() || d.digits[0] == '0')
        return false;
    const std::string text =
        d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return ReadChecked<T>(text.c_str()) == value;
}

template <class T>
Digits Shortest(T value) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    for (int count = 1; count < kMaxDigits; ++count) {
        const Digits nearest = Rounded(value, count);
        if (ReadsBackAs(nearest, value))
            return nearest;
        // Next to a power of two the values below are closer together than those above, so the
        // nearest digits may miss while a neighbour still reads back.
        for (int direction : {1, -1}) {
            const Digits next = Step(nearest, direction);
            if (ReadsBackAs(next, value))
                return next;
        }
    }
    return Rounded(value, kMaxDigits);
}

template <class T>
std::string Text(T value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return std::signbit(value) ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0)
        return sign + "0";
    Digits d = Shortest(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const int count = static_cast<int>(d.digits.size());

    std::string scientific = d.digits.substr(0, 1);
    if (count > 1)
        scientific += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    scientific += exponent;

    std::string fixed;
    if (d.exponent >= count - 1) {
        // A whole number: its exact digits, which past the shortest ones need not be zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (d.exponent >= 0) {
        fixed = d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    } else {
        fixed = "0." + std::string(-d.exponent - 1, '0') + d.digits;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
    return Parse<double>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return Parse<float>(text);
}

std::string ShortestText(double value) {
    return Text(value);
}

std::string ShortestText(float value) {
    return Text(value);
}

}  // namespace platform
