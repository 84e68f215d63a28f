#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

// Where the game's clips come from. A clip registered with engine::Audio under a name wins. Otherwise
// every eSoundType and eBGMType name (not the bound eSoundType::Count) is loaded on its first look-up
// from the resource "Sound/<name>.ogg", which the build synthesises, and registered. A file that is
// missing or damaged is one error line naming it, and the name gets a stand-in tone instead, so the
// game plays on and every other clip still sounds. Each stand-in has its own pitch and length so they
// can be told apart by ear and in the null backend's record; music lasts longer.
class SoundLibrary {
public:
    // Null for a name that is neither registered nor one of the game's (names compare exactly).
    static engine::AudioClipPtr Find(std::string_view name);
    // The resource file of one of the game's names ("Sound/Click.ogg").
    static std::string FileOf(std::string_view name);
    // The other takes of an effect the build made several of ("Sound/Attack_2.ogg" up to _5), in
    // order; each is named as the effect itself, so a play is reported by the effect's name. Looked
    // up once per name; none for most effects.
    static const std::vector<engine::AudioClipPtr>& Variants(std::string_view name);
    // The stand-in for one of the game's names, not registered; null for other names.
    static engine::AudioClipPtr MakePlaceholder(std::string_view name);
};

}  // namespace game
