/*
 * Supplies clips by name, loading each from its sound file on first request and registering it
 * with engine::Audio for later ones. When the file is missing or unreadable, a generated tone
 * takes its place, so a name from the game's enums still gets a clip. Variants separately collects
 * the extra takes of an effect and keeps them in its own map.
 */
#include "game/audio/SoundLibrary.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/resources/Assets.h"
#include "game/foundation/AudioEnums.h"
#include "game/foundation/EnumReflection.h"

namespace game {

namespace {
constexpr float kEffectBase = 220.0f;  // effects rise a semitone per value from here
constexpr float kEffectAmplitude = 0.3f;
constexpr float kMusicAmplitude = 0.15f;  // a steady tone under the effects, not over them
constexpr int kMaxTakes = 5;
}  // namespace

std::string SoundLibrary::FileOf(std::string_view name) {
    return "Sound/" + std::string(name) + ".ogg";
}

namespace {
bool IsGameName(std::string_view name) {
    // Count parses as an enum value but marks the end of the list, so it is refused as a clip
    // name.
    if (auto type = EnumParse<eSoundType>(name)) return *type != eSoundType::Count;
    return EnumParse<eBGMType>(name).has_value();
}
}  // namespace

engine::AudioClipPtr SoundLibrary::Find(std::string_view name) {
    // Registered clips come first, so a clip registered under any name is found even if the enums
    // lack it.
    if (engine::AudioClipPtr clip = engine::Audio::FindClip(name)) return clip;
    if (!IsGameName(name)) return nullptr;
    const std::string file = FileOf(name);
    std::string error;
    engine::AudioClipPtr clip;
    if (auto path = engine::Assets::Locate(file)) {
        clip = engine::AudioClip::FromOggFile(std::string(name), path->string(), &error);
        if (!clip) engine::Log::Error("Audio: {}; a plain tone stands in for it", error);
    } else {
        engine::Log::Error("Audio: no sound file {} in the assets; a plain tone stands in for it", file);
    }
    // Made only when needed: synthesising a tone for every clip was a good part of the start.
    if (!clip) clip = MakePlaceholder(name);
    engine::Audio::RegisterClip(clip);
    return clip;
}

const std::vector<engine::AudioClipPtr>& SoundLibrary::Variants(std::string_view name) {
    // The map is never destroyed, and adding entries does not move existing ones, so returned
    // references stay valid.
    static auto* known = new std::map<std::string, std::vector<engine::AudioClipPtr>, std::less<>>;
    if (auto it = known->find(name); it != known->end()) return it->second;
    // The entry is made before the files are looked for, so a name without takes is remembered as
    // an empty list.
    std::vector<engine::AudioClipPtr>& out = (*known)[std::string(name)];
    if (!EnumParse<eSoundType>(name)) return out;
    for (int take = 2; take <= kMaxTakes; ++take) {
        auto path = engine::Assets::Locate(FileOf(std::string(name) + "_" + std::to_string(take)));
        // Takes must be numbered without gaps from 2: with _2 and _4 present, only _2 is loaded.
        if (!path) break;
        std::string error;
        auto clip = engine::AudioClip::FromOggFile(std::string(name), path->string(), &error);
        if (!clip) {
            engine::Log::Error("Audio: {}", error);
            break;
        }
        engine::Audio::backend().Prepare(clip);
        out.push_back(std::move(clip));
    }
    return out;
}

engine::AudioClipPtr SoundLibrary::MakePlaceholder(std::string_view name) {
    if (auto type = EnumParse<eSoundType>(name); type && *type != eSoundType::Count) {
        const int i = static_cast<int>(*type);
        // Value 0 gives 220 Hz and value 12, an octave up, 440 Hz.
        const float frequency = kEffectBase * std::exp2(static_cast<float>(i) / 12.0f);
        const float seconds = 0.12f + 0.02f * static_cast<float>(i % 8);
        return engine::AudioClip::Tone(std::string(name), seconds, frequency, 22050, kEffectAmplitude);
    }
    if (auto type = EnumParse<eBGMType>(name)) {
        // Below every effect's pitch, and several seconds long so loops and cross-fades are audible.
        const int i = static_cast<int>(*type);
        // Values 0 and 1 give 196 and 166 Hz, lasting 8 and 12 seconds. The frequency stays above
        // zero only up to value 6.
        const float frequency = 196.0f - 30.0f * static_cast<float>(i);
        const float seconds = 8.0f + 4.0f * static_cast<float>(i);
        return engine::AudioClip::Tone(std::string(name), seconds, frequency, 22050, kMusicAmplitude);
    }
    return nullptr;
}

}  // namespace game
