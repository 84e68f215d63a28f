/*
 * Stores preference values encrypted under the preference password and decrypts them on reading.
 * Writing encrypts first and passes only the encrypted text to the preference store, so a value
 * that cannot be encrypted leaves the stored one as it was.
 */
#include "game/foundation/EncryptedPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/TextCipher.h"

namespace game {

EncryptedPrefs::Result EncryptedPrefs::SetEncryptString(const std::string& key, const std::string& value) {
    Result result;
    auto stored = TextCipher::Encrypt(value, privateKey());
    if (!stored) {
        result.failure = engine::PrefsFailure::Other;
        result.error =
            privateKey().empty() ? "no preference password is configured" : "it cannot be encrypted";
        engine::Log::Error("EncryptedPrefs: the value for preference \"{}\" could not be encrypted{}", key,
                           privateKey().empty() ? " (no preference password configured)" : "");
        return result;
    }
    // Filled before the save, so the caller has the encrypted text even when the store refuses it.
    result.text = std::move(*stored);
    result.saved = engine::Preferences::SetString(key, result.text);
    if (!result.saved) {
        engine::PrefsStore* store = engine::Preferences::Store();
        // A store that gives no reason is reported as Other, so an unsaved result does not carry
        // None.
        result.failure = store->LastFailure() == engine::PrefsFailure::None ? engine::PrefsFailure::Other
                                                                            : store->LastFailure();
        result.error = store->LastError();
    }
    return result;
}

std::optional<std::string> EncryptedPrefs::GetDecryptString(const std::string& key) {
    auto plain = TextCipher::Decrypt(engine::Preferences::GetString(key, ""), privateKey());
    // The log names the key only; the caller gets an empty optional.
    if (!plain) engine::Log::Error("EncryptedPrefs: preference \"{}\" does not decrypt", key);
    return plain;
}

const std::string& EncryptedPrefs::privateKey() {
    return CipherSettings::PrefsPassword();
}

}  // namespace game
