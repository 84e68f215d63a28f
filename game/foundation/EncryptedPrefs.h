#pragma once
#include <optional>
#include <string>

namespace game {

// The preference store seen through the text cipher under the preference password: values are written
// as Base64 cipher text and read back as plain text. The stored text is returned on write because the
// same text also goes to the cloud copy of the profile.
class EncryptedPrefs {
  public:
    // Returns the cipher text. If the store refuses the write (it logs that) the text is still returned,
    // so the cloud copy can be kept. If the value cannot be encrypted (no password configured, invalid
    // UTF-8) the store is left as it was, the failure is logged with the key and the result is empty.
    static std::string SetEncryptString(const std::string& key, const std::string& value);

    // A missing key reads as the empty text; a stored text that does not decrypt gives std::nullopt.
    static std::optional<std::string> GetDecryptString(const std::string& key);

    static const std::string& privateKey();
};

}  // namespace game
