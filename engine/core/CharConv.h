#pragma once
#include <charconv>

namespace engine::charconv {

// Floating-point text as std::to_chars and std::from_chars write and read it, for a standard library
// that lacks them (the browser build's). The output is the same to the byte, so numbers saved in a
// browser read back and compare as on the desktop:
// - no precision: the shortest digits that read back to the same value, in fixed or scientific
//   notation (as asked, or for general whichever is shorter, fixed on a tie);
// - a precision: as printf's %f, %e or %g.
std::to_chars_result ShortestToChars(char* first, char* last, double value, std::chars_format format,
                                     bool isFloat);
std::to_chars_result PrecisionToChars(char* first, char* last, double value, std::chars_format format,
                                      int precision);
// Reads what the standard one reads in general format: no leading blank or '+', "inf" and "nan".
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, long double& value);

}  // namespace engine::charconv
