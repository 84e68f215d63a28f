// The browser build writes and reads floating-point text with engine::charconv (its standard library
// has none); a profile saved there must read and compare as the desktop's, so both must agree.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/CharConv.h"

namespace {

using engine::charconv::FromChars;
using engine::charconv::PrecisionToChars;
using engine::charconv::ShortestToChars;

// Compares the two writers character by character, in each format, with the shortest digits and at
// fixed precisions. T must be the value's own type, as float and double differ in their shortest
// text.
template <typename T>
void ExpectSameText(T value) {
    for (auto format :
         {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
        // Room for the longest text here, around 330 characters for the smallest double in fixed
        // form. No terminator is written, so the strings end at the returned pointer.
        char want[512], got[512];
        // General is compared with the overload that takes no format, which picks the shorter of
        // fixed and scientific; passing general explicitly follows a different rule.
        const auto w = format == std::chars_format::general
                           ? std::to_chars(want, want + sizeof want, value)
                           : std::to_chars(want, want + sizeof want, value, format);
        // The last argument is true for float: 0.1f is then 0.1, though the same value as a double
        // needs 0.10000000149011612.
        const auto g = ShortestToChars(got, got + sizeof got, value, format, std::is_same_v<T, float>);
        EXPECT_EQ(std::string(got, g.ptr), std::string(want, w.ptr)) << "format " << int(format);
        for (int precision : {0, 2, 6}) {
            const auto wp = std::to_chars(want, want + sizeof want, value, format, precision);
            const auto gp = PrecisionToChars(got, got + sizeof got, value, format, precision);
            EXPECT_EQ(std::string(got, gp.ptr), std::string(want, wp.ptr)) << "precision " << precision;
        }
    }
}

TEST(CharConvTest, NumbersAreWrittenAsTheStandardLibraryWritesThem) {
    // Includes the sign of -0.0 and both ends of the range: the largest double and the smallest
    // subnormal, 5e-324.
    for (double v : {0.0, -0.0, 1.0, -2.5, 0.1, 1.0 / 3, 123456789.0, 1e21, 1e22, 1.5e-7, 0.001, 100.0, 1e300,
                     5e-324, std::numeric_limits<double>::max(), 7.000000000000001, 16777216.0, 0.3})
        ExpectSameText(v);
    for (float v : {0.0f, 1.0f / 3, 0.1f, 16.5f, 1e-3f, 3.4e38f, 1e7f, 123456.78f, 1e-45f}) ExpectSameText(v);
    const double specials[] = {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double v : specials) ExpectSameText(v);
}

TEST(CharConvTest, TextIsReadAsTheStandardLibraryReadsIt) {
    for (const std::string text : {"1", "-2.5", "0.1", "1e10", "1E-3", ".5", "5.", "inf", "-nan", "12abc",
                                   "0x1A", "1e", "1e+", "3.4e38"}) {
        // Both start at -1, so a value that was left untouched shows.
        double want = -1, got = -1;
        const auto w = std::from_chars(text.data(), text.data() + text.size(), want);
        const auto g = FromChars(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(g.ec, w.ec) << text;
        // The stopping point must agree too: 12abc stops after 12, and 1e reads as 1 with the e
        // left over.
        EXPECT_EQ(g.ptr - text.data(), w.ptr - text.data()) << text;
        // NaN is unequal even to itself, so for it only the error code and the stopping point are
        // compared.
        if (w.ec == std::errc() && !std::isnan(want)) {
            EXPECT_EQ(got, want) << text;
        }
    }
    // What it refuses, leaving the value alone.
    for (const std::string text : {"", " 1", "+1", "-", "e5", "1e999"}) {
        double want = -1, got = -1;
        const auto w = std::from_chars(text.data(), text.data() + text.size(), want);
        const auto g = FromChars(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(g.ec, w.ec) << "'" << text << "'";
        EXPECT_EQ(got, want) << "'" << text << "'";
    }
    float f = 0;
    const std::string tenth = "0.1";
    // Reading into a float must give the nearest float.
    EXPECT_EQ(FromChars(tenth.data(), tenth.data() + tenth.size(), f).ec, std::errc());
    EXPECT_EQ(f, 0.1f);
}

}  // namespace
