#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The one symmetric text cipher for everything the game stores or ships as text (tables, the saved
// profile, its cloud copy). Its output must stay readable by every build, so the format is fixed:
//   key + IV  PBKDF1-SHA1 over the password's UTF-8 bytes, salted with its length in decimal digits,
//             100 iterations, stretched past one hash by counter-prefixed blocks; key = bytes 0..31,
//             IV = bytes 32..47 of that stream (so the IV is fixed per password: equal input, equal output)
//   cipher    AES-256-CBC with PKCS#7 padding over the text's UTF-16LE bytes (no byte-order mark)
//   text      standard Base64, "=" padded, no line breaks
// Failures are results, never exceptions: invalid UTF-8 in, an empty password, text that is not strict
// Base64, a length that is not whole blocks, bad padding (wrong password, damage in the last block) or
// bytes that are not UTF-16LE all give std::nullopt. The format carries no checksum, so damage in an
// earlier block that leaves the padding intact can still decrypt; callers that parse the text catch it.
// The empty cipher text decrypts to the empty text (a first start has no saved profile yet).
class TextCipher {
public:
    static std::optional<std::string> Encrypt(std::string_view plain, std::string_view password);
    static std::optional<std::string> Decrypt(std::string_view base64, std::string_view password);
};

}  // namespace game
