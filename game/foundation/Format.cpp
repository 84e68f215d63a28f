/*
 * Turns composite format strings and typed arguments into display text. Apply scans the string and
 * passes each braced item to FormatItem, which reads index, alignment and format and asks
 * Format::Value for the text; Value then picks StandardFormat or CustomFormat. Most numeric
 * layouts go through Digits, where rounding is already done, so grouping, padding and the sign
 * work on plain digit text. An unsupported item travels back up as an empty optional, and Apply
 * then copies it unchanged.
 */
#include "game/foundation/Format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace game {

namespace {

// Precisions and widths beyond these are refused rather than allocating without bound.
constexpr int kMaxPrecision = 99;
constexpr int kMaxAlignment = 9999;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A number ready for layout: its magnitude's digits before and after the point, and its sign.
struct Digits {
    bool negative = false;
    std::string integer;   // no leading zeros; "0" for a magnitude below 1
    std::string fraction;  // exactly the requested number of decimals
};

std::string UnsignedText(uint64_t u) {
    // The largest 64-bit value has 20 decimal digits, so the conversion cannot run out of room and
    // ec needs no check.
    std::array<char, 24> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), u);
    return std::string(buf.data(), end);
}

// Negates in unsigned arithmetic because the smallest int64_t has no positive counterpart; it
// comes out correctly as 9223372036854775808.
uint64_t Magnitude(int64_t v) {
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// A whole number needs no rounding, so its decimals are simply zeros.
Digits IntegerDigits(int64_t v, int decimals) {
    return {v < 0, UnsignedText(Magnitude(v)), std::string(static_cast<size_t>(decimals), '0')};
}

// Whether |v| lies exactly halfway between two neighbours with `decimals` decimals. v = m * 2^e with m
// odd has a finite decimal expansion with exactly -e decimals when e < 0 (m * 5^-e / 10^-e); it is a
// midpoint when that expansion has decimals + 1 digits, its last one being a 5.
bool IsDecimalMidpoint(double v, int decimals) {
    // Infinity and NaN have no mantissa that could be cast to an integer below.
    if (v == 0 || !std::isfinite(v)) return false;
    int e = 0;
    double f = std::frexp(std::fabs(v), &e);  // |v| = f * 2^e, f in [0.5, 1)
    // A double has 53 significant bits, so this scaling gives a whole number and the cast is
    // exact. Adding the count of trailing zero bits to e then has the effect of making m odd. For
    // 0.125 with 2 decimals: f = 0.5, e = -2, m = 2^52, so e becomes -2 - 53 + 52 = -3, which
    // equals -(2 + 1): a midpoint.
    auto m = static_cast<uint64_t>(std::ldexp(f, 53));
    e -= 53;
    e += std::countr_zero(m);
    return e == -(decimals + 1);
}

// Adds one unit in the last place to a decimal text of digits and at most one '.'.
void IncrementDecimal(std::string& s) {
    // Carries from right to left past the nines: "0.12" becomes "0.13" at once, while "1.99" turns
    // both nines to 0 and ends as "2.00".
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == '.') continue;
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    // Reached only when each digit was a 9 and is now 0, as in "9.9" -> "0.0" -> "10.0".
    s.insert(s.begin(), '1');
}

Digits FloatingDigits(double v, int decimals) {
    Digits d;
    // signbit is also true for -0.0; the callers drop the minus later, once IsZero has looked at
    // the rounded digits.
    d.negative = std::signbit(v);
    double a = std::fabs(v);
    // 309 integer digits at most, a point and the decimals.
    std::array<char, 320 + kMaxPrecision + 2> buf{};
    std::string s;
    if (IsDecimalMidpoint(a, decimals)) {
        // The expansion with one more decimal is exact and ends in 5; away from zero means up.
        auto [end, ec] =
            std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, decimals + 1);
        // Leaving out the last character cuts off the 5, and the increment then rounds up: 0.125
        // with 2 decimals goes "0.125", "0.12", "0.13".
        s.assign(buf.data(), end - 1);
        // With 0 decimals the cut leaves a bare point: 2.5 goes "2.5", "2.", "2" and finally "3".
        if (!s.empty() && s.back() == '.') s.pop_back();
        IncrementDecimal(s);
    } else {
        // Not a midpoint, so the correctly rounded text is the nearest one, whatever the tie rule.
        auto [end, ec] =
            std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, decimals);
        s.assign(buf.data(), end);
    }
    size_t point = s.find('.');
    // Without a point, find gives npos and substr takes the whole text, leaving the fraction
    // empty.
    d.integer = s.substr(0, point);
    if (point != std::string::npos) d.fraction = s.substr(point + 1);
    return d;
}

// Judges the digits after rounding, not the original value, so -0.004 with 2 decimals counts as
// zero and loses its minus sign.
bool IsZero(const Digits& d) {
    return d.integer.find_first_not_of('0') == std::string::npos &&
           d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string GroupThousands(const std::string& integer) {
    std::string out;
    out.reserve(integer.size() + integer.size() / 3);
    for (size_t i = 0; i < integer.size(); ++i) {
        // A comma goes wherever the number of digits still to come is a multiple of three; for the
        // seven digits of 1234567 that is at i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (integer.size() - i) % 3 == 0) out += ',';
        out += integer[i];
    }
    return out;
}

std::string Layout(const Digits& d, bool grouped) {
    std::string out;
    if (d.negative && !IsZero(d)) out += '-';
    out += grouped ? GroupThousands(d.integer) : d.integer;
    if (!d.fraction.empty()) {
        out += '.';
        out += d.fraction;
    }
    return out;
}

const char* NonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

// Shortest round-trip digits laid out as fixed or as d.dddE+XX. `fixedDigits` is the precision below
// which a large value still shows in full (15 for doubles, 7 for floats).
template <class T>
std::string DefaultText(T v, int fixedDigits) {
    if (!std::isfinite(v)) return NonFiniteText(v);
    if (v == 0) return "0";
    std::array<char, 64> buf{};
    // The type of v decides how many digits come out: 0.1f gives "1e-01" as a float, but widened
    // to double it would need many more digits.
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    std::string_view sci(buf.data(), static_cast<size_t>(end - buf.data()));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars does not accept a leading plus sign, so it has to go first.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // Taking the larger of the two limits keeps a long whole number in full: 1234567890123456 has
    // exponent 15 but 16 digits, so it stays fixed, while 1e15 with its single digit switches to
    // "1E+15".
    if (exponent < -4 || exponent >= std::max(count, fixedDigits)) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exponent < 0 ? "E-" : "E+";
        std::string e = UnsignedText(static_cast<uint64_t>(std::abs(exponent)));
        // The exponent shows at least two digits, as in "1E-05".
        if (e.size() < 2) out += '0';
        out += e;
    } else if (exponent < 0) {
        out += "0.";
        // The point is followed by -exponent - 1 zeros: 0.0001 has exponent -4, so three zeros
        // come before its digit 1.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else if (exponent + 1 >= count) {
        out += digits;
        // Restores the trailing zeros that the shortest digits leave out: 1200 has digits "12" and
        // exponent 3, so two zeros follow.
        out.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        // The point falls inside the digits: 12.5 has digits "125" and exponent 1, so two of them
        // go before it.
        out.append(digits, 0, static_cast<size_t>(exponent + 1));
        out += '.';
        out.append(digits, static_cast<size_t>(exponent + 1));
    }
    return out;
}

// Empty text means the format gave no precision and takes the fallback; nullopt means the text is
// not a valid precision and the item is refused.
std::optional<int> ParsePrecision(std::string_view s, int fallback) {
    if (s.empty()) return fallback;
    // Two digits at most keep the precision within kMaxPrecision, on which the buffer in
    // FloatingDigits is sized.
    if (s.size() > 2) return std::nullopt;
    int p = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        p = p * 10 + (c - '0');
    }
    return p;
}

// A numeric argument after its type is settled. A float is stored widened to double, and
// fixedDigits = 7 is the mark by which StandardFormat knows to narrow it again.
struct Number {
    std::variant<int64_t, double> value;
    int fixedDigits = 15;
};

std::optional<std::string> NonFinite(const Number& n) {
    const double* d = std::get_if<double>(&n.value);
    if (d && !std::isfinite(*d)) return NonFiniteText(*d);
    return std::nullopt;
}

Digits RoundedDigits(const Number& n, int decimals) {
    if (const int64_t* i = std::get_if<int64_t>(&n.value)) return IntegerDigits(*i, decimals);
    return FloatingDigits(std::get<double>(n.value), decimals);
}

std::optional<std::string> StandardFormat(const Number& n, char letter, std::string_view precisionText) {
    const int64_t* integer = std::get_if<int64_t>(&n.value);
    switch (letter) {
        case 'G':
        case 'g':
        case 'R':
        case 'r': {
            // A precision on G or R is not supported, so "G3" leaves its item as written.
            if (!precisionText.empty()) return std::nullopt;
            if (integer) return Layout(IntegerDigits(*integer, 0), false);
            double d = std::get<double>(n.value);
            // Narrowing a value that was widened from float is exact, and it lets DefaultText find
            // the shortest float digits, so 0.1f shows as "0.1".
            return n.fixedDigits == 7 ? DefaultText(static_cast<float>(d), 7) : DefaultText(d, 15);
        }
        case 'D':
        case 'd': {
            std::optional<int> p = ParsePrecision(precisionText, 0);
            if (!p || !integer) return std::nullopt;
            std::string digits = UnsignedText(Magnitude(*integer));
            // The padding goes in before the sign, so D2 of -5 makes "5" into "05" and then "-05".
            if (static_cast<int>(digits.size()) < *p)
                digits.insert(0, static_cast<size_t>(*p) - digits.size(), '0');
            return (*integer < 0 ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            std::optional<int> p = ParsePrecision(precisionText, 0);
            if (!p || !integer) return std::nullopt;
            // Arguments were widened to 64 bits, so a negative one shows in sixteen hexadecimal
            // digits whatever its original type: x of -1 is "ffffffffffffffff".
            std::array<char, 24> buf{};
            auto [end, ec] =
                std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<uint64_t>(*integer), 16);
            std::string digits(buf.data(), end);
            // to_chars writes lower-case letters, so only X needs a conversion.
            if (letter == 'X')
                for (char& c : digits)
                    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
            if (static_cast<int>(digits.size()) < *p)
                digits.insert(0, static_cast<size_t>(*p) - digits.size(), '0');
            return digits;
        }
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            std::optional<int> p = ParsePrecision(precisionText, 2);
            if (!p) return std::nullopt;
            // Has to come before RoundedDigits, which expects a finite value it can split at the
            // point.
            if (auto special = NonFinite(n)) return special;
            return Layout(RoundedDigits(n, *p), letter == 'N' || letter == 'n');
        }
        default:
            return std::nullopt;
    }
}

// A custom pattern: literal prefix, one run of placeholders, literal suffix.
struct Pattern {
    std::string prefix, suffix;
    bool grouped = false;
    // For "#,000" this is 3: counting starts at the first 0 and skips commas. A # to the right of
    // a 0 counts as well, so "0#" gives 2.
    int minInteger = 0;   // placeholders from the leftmost integer '0' to the point
    int minFraction = 0;  // up to and including the last fractional '0'
    int maxFraction = 0;  // every fractional placeholder
};

// Reads literal text up to the next placeholder character. False on a construct this formatter does
// not support (sections, percent and per-mille, exponents).
bool ReadLiteral(std::string_view f, size_t& i, std::string& out, bool stopAtPlaceholder) {
    while (i < f.size()) {
        char c = f[i];
        // While reading the prefix, a placeholder ends the literal and i stays on it for
        // ParsePattern to continue from. For the suffix the same characters are refused further
        // down.
        if (stopAtPlaceholder && (c == '0' || c == '#' || c == '.' || c == ',')) return true;
        if (c == '\\') {
            if (i + 1 >= f.size()) return false;
            out += f[i + 1];
            i += 2;
        } else if (c == '\'' || c == '"') {
            // Only the same kind of quote closes the literal, so a double quote may stand inside
            // single quotes and the other way round.
            size_t close = f.find(c, i + 1);
            if (close == std::string_view::npos) return false;
            out.append(f.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == ';' || c == '%') {
            return false;
        } else if (f.substr(i, 3) == "\xE2\x80\xB0") {  // per-mille sign
            return false;
        } else if ((c == 'E' || c == 'e') && i + 1 < f.size() &&
                   (f[i + 1] == '0' || f[i + 1] == '+' || f[i + 1] == '-')) {
            return false;
        } else if (!stopAtPlaceholder && (c == '0' || c == '#' || c == '.' || c == ',')) {
            return false;  // a second run of placeholders
        } else {
            out += c;
            ++i;
        }
    }
    return true;
}

std::optional<Pattern> ParsePattern(std::string_view f) {
    Pattern p;
    size_t i = 0;
    if (!ReadLiteral(f, i, p.prefix, true)) return std::nullopt;
    size_t start = i;
    while (i < f.size() && (f[i] == '0' || f[i] == '#' || f[i] == '.' || f[i] == ',')) ++i;
    std::string_view run = f.substr(start, i - start);
    if (!ReadLiteral(f, i, p.suffix, false)) return std::nullopt;

    size_t point = run.find('.');
    std::string_view integer = run.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : run.substr(point + 1);
    // After the first point, neither a second point nor a comma has a meaning here.
    if (fraction.find_first_of(".,") != std::string_view::npos) return std::nullopt;
    // A comma right before the point (or the end) scales by 1000 elsewhere; refuse rather than mislead.
    if (!integer.empty() && integer.back() == ',') return std::nullopt;
    // Demands at least one digit placeholder, so a pattern of literal text alone, or a lone ".",
    // is refused.
    if (integer.find_first_of("0#") == std::string_view::npos && fraction.empty()) return std::nullopt;

    p.grouped = integer.find(',') != std::string_view::npos;
    size_t firstZero = integer.find('0');
    if (firstZero != std::string_view::npos)
        for (size_t k = firstZero; k < integer.size(); ++k)
            if (integer[k] != ',') ++p.minInteger;
    size_t lastZero = fraction.rfind('0');
    // For "0.0#" the last fractional 0 is at index 0, so at least 1 and at most 2 decimals show.
    p.minFraction = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero) + 1;
    p.maxFraction = static_cast<int>(fraction.size());
    // Custom patterns do not pass through ParsePrecision, so the limit protecting the buffer in
    // FloatingDigits is applied here.
    if (p.maxFraction > kMaxPrecision) return std::nullopt;
    return p;
}

std::optional<std::string> CustomFormat(const Number& n, std::string_view f) {
    std::optional<Pattern> p = ParsePattern(f);
    if (!p) return std::nullopt;
    if (auto special = NonFinite(n)) return special;
    // Rounds to the most decimals the pattern allows, then strips zeros down to its minimum: 1.5
    // under "0.0##" goes "1.500" and then "1.5".
    Digits d = RoundedDigits(n, p->maxFraction);
    while (static_cast<int>(d.fraction.size()) > p->minFraction && d.fraction.back() == '0')
        d.fraction.pop_back();
    bool zero = IsZero(d);
    // A lone 0 before the point is not significant, so it is removed and comes back only through
    // the padding: 0.5 shows as ".5" under "#.0" but as "0.5" under "0.0".
    if (d.integer == "0") d.integer.clear();
    if (static_cast<int>(d.integer.size()) < p->minInteger)
        d.integer.insert(0, static_cast<size_t>(p->minInteger) - d.integer.size(), '0');
    // The sign stands before the literal prefix: -5 under "x#" gives "-x5".
    std::string out = d.negative && !zero ? "-" : "";
    out += p->prefix;
    // Grouping follows the zero padding, so the added zeros are grouped too: 5 under "0,000" gives
    // "0,005".
    out += p->grouped ? GroupThousands(d.integer) : d.integer;
    if (!d.fraction.empty()) {
        out += '.';
        out += d.fraction;
    }
    out += p->suffix;
    return out;
}

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    // Counts the bytes that start a character; UTF-8 continuation bytes have the form 10xxxxxx and
    // are skipped, so a two-byte letter takes one column of the alignment.
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// The text of one item (what lies between its braces), or nothing when it is malformed.
std::optional<std::string> FormatItem(std::string_view item, std::span<const FormatArg> args) {
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < item.size() && item[i] == ' ') ++i;
    };
    size_t index = 0;
    size_t digits = 0;
    while (i < item.size() && IsDigit(item[i])) {
        // Six digits at most keep the index far from overflow.
        if (++digits > 6) return std::nullopt;
        index = index * 10 + static_cast<size_t>(item[i++] - '0');
    }
    // Spaces are skipped after the index but not before it, so "{ 0}" is malformed.
    if (digits == 0 || index >= args.size()) return std::nullopt;
    skipSpaces();

    int alignment = 0;
    if (i < item.size() && item[i] == ',') {
        ++i;
        skipSpaces();
        bool left = i < item.size() && item[i] == '-';
        if (left) ++i;
        size_t alignDigits = 0;
        while (i < item.size() && IsDigit(item[i])) {
            alignment = alignment * 10 + (item[i++] - '0');
            if (++alignDigits > 4 || alignment > kMaxAlignment) return std::nullopt;
        }
        // A comma promises a width, so "{0,}" and "{0,-}" are malformed.
        if (alignDigits == 0) return std::nullopt;
        if (left) alignment = -alignment;
        skipSpaces();
    }

    std::string_view itemFormat;
    if (i < item.size()) {
        // Whatever is left after index and alignment has to begin with the colon. "{0:}" gives an
        // empty format and behaves like "{0}".
        if (item[i] != ':') return std::nullopt;
        itemFormat = item.substr(i + 1);
    }

    std::optional<std::string> text = Format::Value(args[index], itemFormat);
    if (!text) return std::nullopt;
    size_t width = static_cast<size_t>(std::abs(alignment));
    size_t length = CodePoints(*text);
    // Alignment only pads: a text longer than the width is kept whole.
    if (length < width) {
        if (alignment > 0)
            text->insert(0, width - length, ' ');
        else
            text->append(width - length, ' ');
    }
    return text;
}

}  // namespace

std::optional<std::string> Format::Value(const FormatArg& arg, std::string_view itemFormat) {
    Number n;
    // The case numbers follow the order of the alternatives in FormatArg::Value. Reordering the
    // variant without changing them would make std::get throw.
    switch (arg.value().index()) {
        case 0:
            n.value = std::get<int64_t>(arg.value());
            break;
        case 1:
            n.value = std::get<double>(arg.value());
            break;
        case 2:
            n.value = static_cast<double>(std::get<float>(arg.value()));
            n.fixedDigits = 7;
            break;
        default:
            return std::get<std::string>(arg.value());
    }
    if (itemFormat.empty()) return StandardFormat(n, 'G', {});
    // A letter alone or followed by a digit is a standard format; other formats are patterns. So
    // "x#" is a custom pattern with a literal x, but "x0" is hexadecimal.
    if (IsLetter(itemFormat[0]) && (itemFormat.size() == 1 || IsDigit(itemFormat[1]))) {
        return StandardFormat(n, itemFormat[0], itemFormat.substr(1));
    }
    return CustomFormat(n, itemFormat);
}

std::string Format::Apply(std::string_view format, std::initializer_list<FormatArg> args) {
    // The array behind the list outlives this call, so the span stays valid while the text is
    // built.
    return Apply(format, std::span<const FormatArg>(args.begin(), args.size()));
}

std::string Format::Apply(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '{' || c == '}') {
            // A doubled brace is tested before an item is opened, so "{{0}}" comes out as "{0}"
            // and no argument is read.
            if (i + 1 < format.size() && format[i + 1] == c) {
                out += c;
                i += 2;
                continue;
            }
            if (c == '}') {  // a lone closing brace stays as written
                out += c;
                ++i;
                continue;
            }
            // The first closing brace ends the item, even inside a quoted literal of a custom
            // pattern. The scan goes on after it in the format string, so inserted text is never
            // read for items.
            size_t close = format.find('}', i + 1);
            if (close == std::string_view::npos) {
                // An opening brace that is never closed makes the rest of the string plain text.
                out.append(format.substr(i));
                break;
            }
            std::string_view item = format.substr(i + 1, close - i - 1);
            if (std::optional<std::string> text = FormatItem(item, args))
                out += *text;
            else
                out.append(format.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string Format::Grouped(int64_t value) {
    // Stays in integer arithmetic, so large values keep digits that a double would lose.
    return Layout(IntegerDigits(value, 0), true);
}

}  // namespace game
