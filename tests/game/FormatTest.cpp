/*
 * Pins the text that Format::Apply and Format::Grouped produce for numbers and strings. The tests
 * are tables of format, arguments and expected text, run by ExpectCases, and they go from default
 * output through standard and custom patterns to items that can't be read. Exact digits matter
 * throughout, so the rows favour rounding midpoints, negative zero and the ends of the 64-bit
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <vector>

#include "game/foundation/Format.h"

namespace game {
namespace {

// The lowest value has no positive counterpart in int64_t, so a formatter that simply negates its
// argument overflows on it. That is why it turns up in several tables.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// EXPECT doesn't stop at a failure, so one run reports each wrong row along with its format
// string.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(Format::Apply(c.format, c.args), c.expected) << "format " << c.format;
    }
}

TEST(FormatTest, DefaultTextOfEachKind) {
    ExpectCases({
        {"{0}", {0}, "0"},
        {"{0}", {-5}, "-5"},
        {"{0}", {kMin}, "-9223372036854775808"},
        {"{0}", {kMax}, "9223372036854775807"},
        {"{0}", {1.5}, "1.5"},
        {"{0}", {1.0 / 3}, "0.3333333333333333"},
        {"{0}", {0.1f}, "0.1"},  // the float, not the double it widens to
        {"{0}", {-0.0}, "0"},
        {"{0}", {100.0}, "100"},
        {"{0}", {1e14}, "100000000000000"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1.25e-300}, "1.25E-300"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001}, "1E-05"},
        {"{0}", {16777216.0f}, "16777216"},
        {"{0}", {1e7f}, "1E+07"},
        {"{0}", {std::nan("")}, "NaN"},
        {"{0}", {-std::numeric_limits<double>::infinity()}, "-Infinity"},
        {"{0} and {1}", {"text", std::string("more")}, "text and more"},
        {"{1}{0}{1}", {1, 2}, "212"},
    });
}

// 0.5 and 2.5 tell the rounding rules apart: rounding half to even would give 0 and 2 where 1 and
// 3 are expected. 1e20 doesn't fit in int64_t, so grouping can't go through a whole-number cast.
TEST(FormatTest, GroupedWholeNumbersRoundHalfAwayFromZero) {
    ExpectCases({
        {"{0:#,0}", {0}, "0"},
        {"{0:#,0}", {999}, "999"},
        {"{0:#,0}", {1000}, "1,000"},
        {"{0:#,0}", {-1234567}, "-1,234,567"},
        {"{0:#,0}", {kMin}, "-9,223,372,036,854,775,808"},
        {"{0:#,0}", {kMax}, "9,223,372,036,854,775,807"},
        {"{0:#,0}", {0.5}, "1"},
        {"{0:#,0}", {1.5}, "2"},
        {"{0:#,0}", {2.5}, "3"},
        {"{0:#,0}", {-2.5}, "-3"},
        {"{0:#,0}", {-0.4}, "0"},  // no "-0"
        {"{0:#,0}", {999999.5}, "1,000,000"},
        {"{0:#,0}", {1e20}, "100,000,000,000,000,000,000"},
        {"{0:N0}", {1234567.5}, "1,234,568"},
        {"{0:N2}", {-1234.5}, "-1,234.50"},
        {"{0:N}", {1000}, "1,000.00"},
    });
    EXPECT_EQ(Format::Grouped(0), "0");
    EXPECT_EQ(Format::Grouped(-1000), "-1,000");
    EXPECT_EQ(Format::Grouped(kMin), "-9,223,372,036,854,775,808");
}

// 0.49999999999999994 catches the shortcut of adding 0.5 and cutting off: in double that sum
// rounds to 1, though the right answer is 0.
TEST(FormatTest, FixedDecimalsRoundTheExactValueHalfAwayFromZero) {
    ExpectCases({
        {"{0:F0}", {0.5}, "1"},
        {"{0:F0}", {1.5}, "2"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:F0}", {-0.5}, "-1"},
        {"{0:F0}", {0.49999999999999994}, "0"},
        {"{0:F2}", {0.125}, "0.13"},  // an exact midpoint
        {"{0:F2}", {0.375}, "0.38"},
        {"{0:F2}", {2.675}, "2.67"},  // the double lies just below 2.675
        {"{0:F2}", {9.995}, "9.99"},
        {"{0:F2}", {9.9951}, "10.00"},
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F2}", {5}, "5.00"},
        {"{0:F}", {kMin}, "-9223372036854775808.00"},
        {"{0:F1}", {0.25f}, "0.3"},
        {"{0:F3}", {1e20}, "100000000000000000000.000"},
    });
}

// The count is a minimum of digits and leaves out the sign, so -5 with d2 gives -05, and longer
// numbers aren't cut. Hex shows -1 as its full 64-bit pattern, and the case of the letter sets the
// case of the digits.
TEST(FormatTest, MinimumDigitsAndHex) {
    ExpectCases({
        {"{0:d2}", {0}, "00"},
        {"{0:d2}", {5}, "05"},
        {"{0:d2}", {-5}, "-05"},
        {"{0:d2}", {123}, "123"},
        {"{0:D}", {-7}, "-7"},
        {"{0:d2}", {kMin}, "-9223372036854775808"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFFFFFFFFFF"},
    });
}

// A 0 forces a digit and a # shows one only if it is needed: 3 in 00.## becomes 03, with the point
// dropped too. Quotes and a backslash make characters literal, and the minus sign goes ahead of a
// quoted prefix.
TEST(FormatTest, CustomPatterns) {
    ExpectCases({
        {"{0:00.##}", {3.14159}, "03.14"},
        {"{0:00.##}", {3.1}, "03.1"},
        {"{0:00.##}", {3}, "03"},
        {"{0:#.00}", {0.5}, ".50"},
        {"{0:#}", {0}, ""},
        {"{0:0.0}", {-0.04}, "0.0"},
        {"{0:0000}", {-12}, "-0012"},
        {"{0:'$'#,0}", {-1234}, "-$1,234"},
        {"{0:#,0 pts}", {1500}, "1,500 pts"},
        {"{0:\\##,0}", {7}, "#7"},
    });
}

// Padding comes after formatting: 2.25 with F1 is 2.3, three characters, so a width of 6 adds
// three spaces. A negative width pads on the right.
TEST(FormatTest, BracesAlignmentAndTextArguments) {
    ExpectCases({
        {"{{0}}", {1}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"a}}b{{", {}, "a}b{"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0, 6:F1}]", {2.25}, "[   2.3]"},
        {"[{0,3}]", {"\xED\x95\x9C"}, "[  \xED\x95\x9C]"},  // counted in characters, not bytes
        {"{0}", {"{1}"}, "{1}"},                            // an argument's braces are not read
        {"{0:d2}", {"ab"}, "ab"},                           // a format on text is ignored
        {"[FF8A00]{0}[-]", {"x"}, "[FF8A00]x[-]"},
    });
}

// An item that can't be applied is copied through whole, and the rest of the text is still filled
// in, as the last row shows with {5} between two good items.
TEST(FormatTest, MalformedItemsStayAsWritten) {
    ExpectCases({
        {"{1}", {1}, "{1}"},
        {"{0}", {}, "{0}"},
        {"x{0", {1}, "x{0"},
        {"{a}", {1}, "{a}"},
        {"{}", {1}, "{}"},
        {"{-1}", {1}, "{-1}"},
        {"a}b", {1}, "a}b"},
        {"{0:d2}", {1.5}, "{0:d2}"},  // D needs a whole number
        {"{0:P2}", {0.5}, "{0:P2}"},
        {"{0:0%}", {0.5}, "{0:0%}"},
        {"{0:#,0,}", {1000}, "{0:#,0,}"},
        {"{0:0;(0)}", {-1}, "{0:0;(0)}"},
        {"{0:F100}", {1}, "{0:F100}"},
        {"{0,}", {1}, "{0,}"},
        {"{0:{1}}", {1, 2}, "{0:{1}}"},
        {"{0} {5} {1}", {1, 2}, "1 {5} 2"},
    });
}

// A process locale with other separators must not leak into the game's texts.
TEST(FormatTest, IgnoresTheProcessLocale) {
    // Swaps the usual separators, so a leak is easy to see: 1234.5 with N2 would come out as
    // 1.234,50.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facet, so it isn't deleted here. The previous locale is
    // put back before the check, so later tests don't run under this one.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    std::string text = Format::Apply("{0:N2} {1} {2:#,0}", {1234.5, 0.25, 1000000});
    std::locale::global(previous);
    EXPECT_EQ(text, "1,234.50 0.25 1,000,000");
}

}  // namespace
}  // namespace game
