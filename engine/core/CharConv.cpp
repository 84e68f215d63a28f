/*
 * Writes and reads floating-point text by way of the C library's snprintf and strtod family, then
 * adapts the results to the to_chars and from_chars conventions. For the shortest form, Shortest
 * finds digits and an exponent, Fixed and Scientific lay them out, and ShortestToChars picks one.
 * Both writers hand their finished text to Put, and the FromChars overloads share the Read
 * template.
 */
#include "engine/core/CharConv.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace engine::charconv {

namespace {

// All or nothing: text that does not fit leaves the buffer untouched. No terminating zero is
// written.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// A float is compared as a float, so 0.1f is content with the single digit 1; compared as a double
// it would need many more.
bool ReadsBack(const char* text, double value, bool isFloat) {
    return isFloat ? std::strtof(text, nullptr) == static_cast<float>(value)
                   : std::strtod(text, nullptr) == value;
}

// The shortest digits that read back to the value, and the power of ten of the first of them.
void Shortest(double value, bool isFloat, std::string& digits, int& exponent) {
    char buffer[40];
    // The precision counts digits after the point, so this tries 1 to 17 digits, and 17 are enough
    // for any double. The value must be finite and not zero.
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
        if (ReadsBack(buffer, value, isFloat)) break;
    }
    const char* e = std::strchr(buffer, 'e');
    // 125 is printed as "1.25e+02", which gives the digits "125" and the exponent 2.
    exponent = std::atoi(e + 1);
    digits.clear();
    for (const char* p = buffer; p < e; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string s(1, digits[0]);
    if (digits.size() > 1) s += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return s + e;
}

// Digits "5" with exponent -3 become "0.005", two zeros after the point; digits "125" with
// exponent 1 become "12.5".
std::string Fixed(double value, const std::string& digits, int exponent) {
    const int n = static_cast<int>(digits.size());
    if (exponent < 0) return "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    // The last digit stands at the units or above. For 2^70 this prints 1180591620717411303424,
    // where padding the shortest digits would end in 00000.
    if (n - 1 <= exponent) {
        // A whole number: every way of writing it is as long, and the exact one is nearest.
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<size_t>(exponent + 1));
}

}  // namespace

std::to_chars_result ShortestToChars(char* first, char* last, double value, std::chars_format format,
                                     bool isFloat) {
    // NaN, infinity and zero are dealt with first, as Shortest cannot take them: NaN never reads
    // back as equal, and infinity prints no exponent to find. The sign comes from the sign bit, so
    // negative zero keeps its minus.
    if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + (format == std::chars_format::scientific ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    Shortest(std::fabs(value), isFloat, digits, exponent);
    const std::string fixed = Fixed(std::fabs(value), digits, exponent),
                      scientific = Scientific(digits, exponent);
    if (format == std::chars_format::fixed) return Put(first, last, sign + fixed);
    if (format == std::chars_format::scientific) return Put(first, last, sign + scientific);
    // 100000 becomes "1e+05", five characters against six; 10000 ties at five and stays fixed.
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::to_chars_result PrecisionToChars(char* first, char* last, double value, std::chars_format format,
                                      int precision) {
    const char* printfFormat = format == std::chars_format::fixed        ? "%.*f"
                               : format == std::chars_format::scientific ? "%.*e"
                                                                         : "%.*g";
    // The first call only measures. The text gets one character more for snprintf's terminating
    // zero, which pop_back then drops.
    const int n = std::snprintf(nullptr, 0, printfFormat, precision, value);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), printfFormat, precision, value);
    text.pop_back();
    return Put(first, last, text);
}

namespace {
template <typename T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    // p skips a minus only for the checks; the text converted below still starts at first, sign
    // included. On any error value is left as it was.
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // What strtod would take but from_chars does not: blanks, a sign of '+', a hexadecimal prefix
    // (read as its "0"), and nothing at all.
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    // The range need not end in a zero, which the strto functions need, so they get a copy.
    std::string text(first, last);
    // "0x1F" is cut to "0" and "-0x1F" to "-0", so reading stops before the x.
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text = std::string(first, p + 1);
    // The strto functions set errno on a range error but do not clear it, so an older ERANGE would
    // be taken for this one.
    errno = 0;
    char* end = nullptr;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(text.c_str(), &end);
    else if constexpr (std::is_same_v<T, double>)
        parsed = std::strtod(text.c_str(), &end);
    else
        parsed = std::strtold(text.c_str(), &end);
    // Text such as "." or "in" passes the check above and still holds no number.
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}
}  // namespace

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, long double& value) {
    return Read(first, last, value);
}

}  // namespace engine::charconv
