/*
 * Turns typed preference calls into string calls on one process-wide store. Numbers are formatted
 * to text and written through SetString, so they share its failure logging; reads fetch the text
 * and parse it back. Each access goes through Store(), which creates an in-memory store if none is
 * set, so SetStore must come before any value meant to last.
 */
#include "engine/prefs/Preferences.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"

namespace engine {

namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// Parses the whole text or nothing: "12abc" is not 12.
template <typename T>
std::optional<T> Parse(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // As int, "3.5" stops at the dot, leaving ptr short of end. Empty text, a leading space or
    // '+', and out-of-range numbers are rejected too.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <typename T>
std::string Format(T value) {
    // Ample for any int or shortest-form float, so ec needs no check.
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

bool Report(bool ok, const char* action, const std::string& key) {
    if (!ok)
        Log::Error("Preferences: {} key '{}' failed: {}", action, key, Preferences::Store()->LastError());
    return ok;
}

template <typename T>
T GetNumber(const std::string& key, T defaultValue) {
    // Empty for a missing key and for a failed read alike.
    std::optional<std::string> text = Preferences::Store()->Get(key);
    if (!text) return defaultValue;
    if (auto value = Parse<T>(*text)) return *value;
    Log::Warning("Preferences: key '{}' does not hold a number; using the default", key);
    return defaultValue;
}

}  // namespace

void Preferences::SetStore(std::unique_ptr<PrefsStore> store) {
    // Destroys the previous store, so pointers obtained from Store() earlier dangle.
    Current() = std::move(store);
}

PrefsStore* Preferences::Store() {
    auto& store = Current();
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    return store.get();
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Store()->Get(key).value_or(defaultValue);
}

bool Preferences::SetString(const std::string& key, const std::string& value) {
    return Report(Store()->Set(key, value), "writing", key);
}

int Preferences::GetInt(const std::string& key, int defaultValue) {
    return GetNumber(key, defaultValue);
}

bool Preferences::SetInt(const std::string& key, int value) {
    return SetString(key, Format(value));
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    return GetNumber(key, defaultValue);
}

// Shortest text that reads back as the same float.
bool Preferences::SetFloat(const std::string& key, float value) {
    return SetString(key, Format(value));
}

bool Preferences::HasKey(const std::string& key) {
    // True even when the text would not parse as a number.
    return Store()->Get(key).has_value();
}

bool Preferences::DeleteKey(const std::string& key) {
    return Report(Store()->Delete(key), "deleting", key);
}

bool Preferences::DeleteAll() {
    bool ok = Store()->DeleteAll();
    if (!ok) Log::Error("Preferences: deleting all keys failed: {}", Store()->LastError());
    return ok;
}

bool Preferences::Save() {
    // Writes are committed before this, so a failure here does not undo them.
    bool ok = Store()->Flush();
    if (!ok) Log::Error("Preferences: saving failed: {}", Store()->LastError());
    return ok;
}

}  // namespace engine
