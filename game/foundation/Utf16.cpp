/*
 * Converts text between UTF-8 and UTF-16 little-endian bytes held in a std::string. FromUtf8 and
 * CodeUnitCount both walk their input with NextCodePoint, so they accept and refuse the same
 * texts. ToUtf8 goes the other way, pairing surrogates itself and writing through PutUtf8. The
 * first malformed sequence ends a call with nullopt, and the partly built output is dropped.
 */
#include "game/foundation/Utf16.h"

#include <cstdint>

namespace game {
namespace {

// Reads one code point at `pos` and advances it; nullopt for anything that is not well-formed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
    // The cast to uint8_t matters because char may be signed, and a byte such as 0xE2 would then
    // compare as negative.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this length. It catches overlong forms: C0 80 decodes to 0,
    // which is below 0x80.
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return std::nullopt;  // stray continuation byte or 0xF8..0xFF
    }
    // The remaining size counts the lead byte too, so it must exceed `extra`. The caller
    // guarantees pos < s.size(), which keeps the subtraction from wrapping.
    if (s.size() - pos <= extra) return std::nullopt;
    for (std::size_t i = 1; i <= extra; ++i) {
        const std::uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    // Advanced only on success, so a refused sequence leaves `pos` at its lead byte.
    pos += extra + 1;
    return cp;
}

// Low byte first: 0xD83D is stored as 3D D8.
void PutUnit(std::string& out, std::uint16_t unit) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
}

// Expects a valid code point, which ToUtf8 ensures by resolving surrogates first. Example: U+20AC
// takes the three-byte branch and gives E2 82 AC.
void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::optional<std::string> Utf16::FromUtf8(std::string_view utf8) {
    std::string out;
    // Enough for any input: one to three UTF-8 bytes become two output bytes, and four become
    // four.
    out.reserve(utf8.size() * 2);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = NextCodePoint(utf8, pos);
        if (!cp) return std::nullopt;
        if (*cp < 0x10000) {
            PutUnit(out, static_cast<std::uint16_t>(*cp));
        } else {
            // U+1F600 gives v = 0xF600, so the pair is 0xD800 | 0x3D = D83D and 0xDC00 | 0x200 =
            // DE00.
            const char32_t v = *cp - 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 | (v >> 10)));
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 | (v & 0x3FF)));
        }
    }
    return out;
}

std::optional<std::string> Utf16::ToUtf8(std::string_view utf16le) {
    if (utf16le.size() % 2 != 0) return std::nullopt;
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(utf16le[i]) |
                                          (static_cast<std::uint8_t>(utf16le[i + 1]) << 8));
    };
    std::string out;
    // Only a starting size, since a two-byte unit from 0x800 up needs three UTF-8 bytes.
    out.reserve(utf16le.size());
    for (std::size_t i = 0; i < utf16le.size(); i += 2) {
        const std::uint16_t u = unit(i);
        if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;  // low surrogate without a high one
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= utf16le.size()) return std::nullopt;
            const std::uint16_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            PutUtf8(out, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (low - 0xDC00)));
            // Skips the low surrogate just consumed, on top of the loop's own step.
            i += 2;
        } else {
            PutUtf8(out, u);
        }
    }
    return out;
}

// Equals half the byte size of FromUtf8's result, without building it.
std::optional<std::size_t> Utf16::CodeUnitCount(std::string_view utf8) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto cp = NextCodePoint(utf8, pos);
        if (!cp) return std::nullopt;
        count += *cp < 0x10000 ? 1 : 2;
    }
    return count;
}

}  // namespace game
