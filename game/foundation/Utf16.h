#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// UTF-8 text <-> UTF-16 little-endian bytes (no byte-order mark), the encoding the cipher works on.
// Both directions are strict: overlong forms, encoded surrogates, code points past U+10FFFF, truncated
// sequences, an odd byte count and unpaired surrogates all give std::nullopt.
class Utf16 {
public:
    static std::optional<std::string> FromUtf8(std::string_view utf8);
    static std::optional<std::string> ToUtf8(std::string_view utf16le);

    // Length of a UTF-8 text in UTF-16 code units (a character outside the basic plane counts twice).
    static std::optional<std::size_t> CodeUnitCount(std::string_view utf8);
};

}  // namespace game
