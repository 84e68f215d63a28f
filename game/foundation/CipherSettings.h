#pragma once
#include <filesystem>
#include <string>

namespace game {

// The two cipher passwords are configuration, never code: they come from Settings/cipher.json
//   {"tablePassword": "...", "prefsPassword": "..."}
// and the environment variables DESKRAID_TABLE_PASSWORD / DESKRAID_PREFS_PASSWORD override each one
// (an empty variable counts as unset). The first read loads the shipped file from the source assets
// unless Load ran before. A missing or broken file, or a member that is missing or not a non-empty
// string, is logged with the file and the member, and that password stays empty, which the cipher
// refuses. Passwords never appear in a log line or an error text.
// Passwords are set at start-up; the returned references stay valid until the next Load or test hook.
class CipherSettings {
public:
    static const std::string& TablePassword();
    static const std::string& PrefsPassword();

    // Replaces both passwords from `file` (then the environment). False, with the reason in `error`
    // when given, if the file did not provide both.
    static bool Load(const std::filesystem::path& file, std::string* error);
    static std::filesystem::path DefaultFile();

    // Test hooks: set both passwords as given (no file, no environment), or forget them so that the next
    // read loads the default file again.
    static void SetForTesting(std::string tablePassword, std::string prefsPassword);
    static void ResetForTesting();
};

}  // namespace game
