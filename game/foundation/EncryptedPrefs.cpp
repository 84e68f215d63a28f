#include "game/foundation/EncryptedPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/TextCipher.h"

namespace game {

std::string EncryptedPrefs::SetEncryptString(const std::string& key, const std::string& value) {
    auto stored = TextCipher::Encrypt(value, privateKey());
    if (!stored) {
        engine::Log::Error("EncryptedPrefs: the value for preference \"{}\" could not be encrypted{}", key,
                           privateKey().empty() ? " (no preference password configured)" : "");
        return {};
    }
    engine::PlayerPrefs::SetString(key, *stored);
    return *stored;
}

std::optional<std::string> EncryptedPrefs::GetDecryptString(const std::string& key) {
    auto plain = TextCipher::Decrypt(engine::PlayerPrefs::GetString(key, ""), privateKey());
    if (!plain) engine::Log::Error("EncryptedPrefs: preference \"{}\" does not decrypt", key);
    return plain;
}

const std::string& EncryptedPrefs::privateKey() {
    return CipherSettings::PrefsPassword();
}

}  // namespace game
