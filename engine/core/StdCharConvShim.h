#pragma once
// Included before every source of the browser build: its standard library writes and reads no
// floating-point text with to_chars and from_chars, so these give them, byte for byte as the desktop's.
#include <charconv>

#include "engine/core/CharConv.h"

namespace std {
inline to_chars_result to_chars(char* f, char* l, double v) {
    return engine::charconv::ShortestToChars(f, l, v, chars_format::general, false);
}
inline to_chars_result to_chars(char* f, char* l, float v) {
    return engine::charconv::ShortestToChars(f, l, v, chars_format::general, true);
}
inline to_chars_result to_chars(char* f, char* l, double v, chars_format fmt) {
    return engine::charconv::ShortestToChars(f, l, v, fmt, false);
}
inline to_chars_result to_chars(char* f, char* l, float v, chars_format fmt) {
    return engine::charconv::ShortestToChars(f, l, v, fmt, true);
}
inline to_chars_result to_chars(char* f, char* l, double v, chars_format fmt, int precision) {
    return engine::charconv::PrecisionToChars(f, l, v, fmt, precision);
}
inline to_chars_result to_chars(char* f, char* l, float v, chars_format fmt, int precision) {
    return engine::charconv::PrecisionToChars(f, l, v, fmt, precision);
}
inline from_chars_result from_chars(const char* f, const char* l, double& v,
                                    chars_format = chars_format::general) {
    return engine::charconv::FromChars(f, l, v);
}
inline from_chars_result from_chars(const char* f, const char* l, float& v,
                                    chars_format = chars_format::general) {
    return engine::charconv::FromChars(f, l, v);
}
inline from_chars_result from_chars(const char* f, const char* l, long double& v,
                                    chars_format = chars_format::general) {
    return engine::charconv::FromChars(f, l, v);
}
}  // namespace std
