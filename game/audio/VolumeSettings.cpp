/*
 * Checks volume texts, keeps the two values in the preferences and turns them into bus volumes.
 * Percent is the one test of a number, used for typed text in Parse and for stored text in Read.
 * Store writes first and then calls Apply, which reads the preferences back, so what is heard
 * comes from what was stored.
 */
#include "game/audio/VolumeSettings.h"

#include <charconv>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace game {

namespace {
// The whole text must be the number: "60" passes, while "60x" stops early at the x, "101" and "-1"
// are out of range, and a number too large for int sets ec.
std::optional<int> Percent(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 0 || v > 100) return std::nullopt;
    return v;
}

int Read(const char* key) {
    // A key that was not stored yet gives the default without a warning; only an unreadable value
    // is reported.
    if (!engine::Preferences::HasKey(key)) return VolumeSettings::kDefault;
    const std::string text = engine::Preferences::GetString(key);
    if (auto v = Percent(text)) return *v;
    engine::Log::Warning("Settings: {} holds '{}', not a volume from 0 to 100; using {}", key, text,
                         VolumeSettings::kDefault);
    return VolumeSettings::kDefault;
}
}  // namespace

std::optional<VolumeSettings::Change> VolumeSettings::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Change> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    Change c;
    if (text.empty()) return fail("expected music=N,effects=N with N from 0 to 100");
    while (!text.empty()) {
        const size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        // For "music=60,effects=80" the first pass takes "music=60" and leaves "effects=80"; the
        // second finds no comma and empties the text, which ends the loop.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            return fail("'" + std::string(part) + "' should read music=N or effects=N");
        std::string_view key = part.substr(0, eq);
        auto value = Percent(part.substr(eq + 1));
        if (!value) return fail("'" + std::string(part.substr(eq + 1)) + "' is not a volume from 0 to 100");
        std::optional<int>* slot = key == "music" ? &c.music : key == "effects" ? &c.effects : nullptr;
        if (!slot) return fail("'" + std::string(key) + "' is neither music nor effects");
        if (slot->has_value()) return fail(std::string(key) + " is given twice");
        *slot = value;
        // For "music=60," the rest is empty after the first part, and the loop would otherwise end
        // as if the text were complete.
        if (comma != std::string_view::npos && text.empty()) return fail("nothing after the last ','");
    }
    return c;
}

void VolumeSettings::Store(const Change& change) {
    if (change.music) engine::Preferences::SetString(kMusicKey, std::to_string(*change.music));
    if (change.effects) engine::Preferences::SetString(kEffectsKey, std::to_string(*change.effects));
    engine::Preferences::Save();
    Apply();
}

int VolumeSettings::Music() {
    return Read(kMusicKey);
}
int VolumeSettings::Effects() {
    return Read(kEffectsKey);
}

void VolumeSettings::Apply() {
    // The stored percentage becomes a factor, so 60 sets the bus to 0.6.
    engine::Audio::SetBusVolume(engine::AudioBus::Music, static_cast<float>(Music()) / 100.0f);
    engine::Audio::SetBusVolume(engine::AudioBus::Effects, static_cast<float>(Effects()) / 100.0f);
}

}  // namespace game
