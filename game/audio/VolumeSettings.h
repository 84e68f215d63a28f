#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The player's music and effects volumes, 0 to 100 (default 100), kept in the preferences under
// keys of our own and applied as the engine's bus volumes on top of everything else: the profile's
// on/off switches, the players' Scale and every fade. Nothing here touches the profile.
class VolumeSettings {
public:
    static constexpr const char* kMusicKey = "Settings.MusicVolume";
    static constexpr const char* kEffectsKey = "Settings.EffectsVolume";
    static constexpr int kDefault = 100;

    struct Change {
        std::optional<int> music;
        std::optional<int> effects;
    };

    // "music=60,effects=80", either part alone, in any order. Empty optional and a message on error.
    static std::optional<Change> Parse(std::string_view text, std::string* error);
    // Stores the given values (the others stay) and applies all.
    static void Store(const Change& change);
    // Reads both from the preferences and sets the bus volumes. A stored value that is not a whole
    // number from 0 to 100 is reported with its key and counts as the default.
    static void Apply();
    static int Music();
    static int Effects();
};

}  // namespace game
