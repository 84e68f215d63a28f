#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace game {

template <class T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                        (std::signed_integral<T> || sizeof(T) < sizeof(int64_t));

// One argument of Format::Apply: a whole number, a floating-point number or a text. Floats are kept
// apart from doubles so that 0.1f shows as "0.1", not as the double it widens to. bool, char and 64-bit
// unsigned values are refused at compile time (they would show as surprising numbers); cast them.
class FormatArg {
public:
    template <FormatInteger T>
    FormatArg(T v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(float v) : value_(v) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string v) : value_(std::move(v)) {}
    FormatArg(bool) = delete;
    FormatArg(char) = delete;

    using Value = std::variant<int64_t, double, float, std::string>;
    const Value& value() const { return value_; }

private:
    Value value_;
};

// Composite formatting of the game's display texts, always in the invariant number format: "." for
// decimals, "," between groups of three digits, whatever the machine's locale.
//
// An item is {index[,alignment][:format]}: "{0}", "{1,5}", "{0,-8:F2}". "{{" and "}}" give single braces.
// Formats of a number:
//   (none), G, R  shortest text that reads back as the same value, in "1E+15" / "1E-05" style when the
//                 decimal exponent is below -4 or at least 15 (7 for floats) and at least the number of
//                 digits shown: 1e14 is "100000000000000", 1e15 "1E+15", 1e7f "1E+07", 0.0001 "0.0001"
//   Dn            integers only: at least n digits, zero padded after the sign ("-05")
//   Xn            integers only: upper-case hexadecimal (x: lower-case), two's complement if negative
//   Fn            n decimals (default 2)
//   Nn            n decimals (default 2) with digit grouping
//   custom        a pattern of 0 (digit always shown), # (digit if significant), "." and grouping ","
//                 with optional literal text before and after it ("#,0", "00.##", "x#,0 pts"); quoted
//                 '...' or "..." and \c are literals
// Rounding to the digits shown is half away from zero on the exact binary value (2.5 -> 3, -0.5 -> -1,
// 0.125 -> 0.13, but 2.675 -> 2.67 since that double lies below 2.675). A value that rounds to zero
// shows without a minus sign, and so does -0. NaN and infinities show as "NaN", "Infinity", "-Infinity".
// A text argument is inserted as it is: braces inside it are not read, and a format on it is ignored.
// An alignment pads with spaces to that many characters (code points), left-aligned when negative.
//
// A malformed or unsupported item (an unclosed brace, an index with no argument, D on a double, "P2",
// "%" or ";" sections, scaling commas) stays in the result exactly as written, and so does a lone "}".
// Nothing throws and nothing is logged: a wrong item is visible on screen where it belongs, and the
// game logs nothing but its table diagnostics.
class Format {
public:
    static std::string Apply(std::string_view format, std::initializer_list<FormatArg> args);
    static std::string Apply(std::string_view format, std::span<const FormatArg> args);

    // One value in one item format ("#,0", "d2", "F2", or empty); nothing when the format is not
    // supported for that value.
    static std::optional<std::string> Value(const FormatArg& arg, std::string_view itemFormat);

    // value as "{0:#,0}": -1234567 -> "-1,234,567".
    static std::string Grouped(int64_t value);
};

}  // namespace game
