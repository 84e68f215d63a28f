#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace game {

// The preference store seen through the text cipher under the preference password: values are written
// as Base64 cipher text and read back as plain text. The stored text is returned on write because the
// same text also goes to the cloud copy of the profile.
class EncryptedPrefs {
public:
    // What a write did. It reads as the cipher text wherever a text is expected, so the cloud copy
    // can still be sent after the device refused it; `saved` says whether the device holds it.
    struct Result {
        std::string text;  // the cipher text; empty when the value could not be encrypted
        bool saved = false;
        engine::PrefsFailure failure = engine::PrefsFailure::None;
        std::string error;  // why it was not saved (never the value)

        operator const std::string&() const { return text; }
        friend bool operator==(const Result& result, std::string_view text) { return result.text == text; }
    };

    // If the store refuses the write (it logs that) the text is still returned with saved false. If
    // the value cannot be encrypted (no password configured, invalid UTF-8) the store is left as it
    // was, the failure is logged with the key and the text is empty.
    static Result SetEncryptString(const std::string& key, const std::string& value);

    // A missing key reads as the empty text; a stored text that does not decrypt gives std::nullopt.
    static std::optional<std::string> GetDecryptString(const std::string& key);

    static const std::string& privateKey();
};

}  // namespace game
