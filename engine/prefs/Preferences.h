#pragma once
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// The game's preferences: one process-wide store, reached through static calls. Until SetStore is
// called the store is a fresh in-memory one, so tests and headless runs need no setup.
//
// Nothing is cached: every read asks the store, so after a failed write the value read back is the one
// the store still holds. A failed write logs one error line naming the key (never the value, which may
// be a secret) and returns false. Numbers are stored as text; a value that does not parse as the
// asked type reads as the default.
class Preferences {
public:
    Preferences() = delete;

    // Replaces (and closes) the current store; nullptr goes back to a fresh in-memory store.
    static void SetStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore* Store();

    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static bool SetFloat(const std::string& key, float value);

    static bool HasKey(const std::string& key);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    static bool Save();
};

}  // namespace engine
