#pragma once
// Floating-point numbers to and from text, the same on every platform the game builds for, so
// that scripts, recordings and labels read and show the same values everywhere (some C++
// libraries the game builds with have no floating-point std::from_chars or std::to_chars).
//
// Reading takes the whole text or nothing, in the grammar std::from_chars reads: an optional
// '-', digits with an optional '.' and fraction, an optional exponent ("e-3"), or "inf",
// "infinity", "nan". No '+', no spaces, no hexadecimal. A value too large for the type, or a
// non-zero value too small for it, is not a number of that type. Results are correctly rounded.
//
// Writing gives the shortest text that reads back as the same value, in fixed or exponent form,
// whichever is shorter (fixed on a tie): 1.5f is "1.5", 1e6f "1e+06", 0.1 "0.1".

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace platform
