#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/AudioEnums.h"
#include "game/foundation/ProfileEnums.h"

namespace game {

// The player's whole progress, saved as one JSON object (see ToJson). A record that was just
// constructed has every field zero and its lists empty, which is also what a member missing from a
// saved text reads as; Init() turns it into a new player's record.
class UserInfo {
public:
    int32_t CharID = 0;
    int32_t StageID = 0;
    int32_t Cash = 0;
    int64_t GameMoney = 0;
    eReview Review = eReview::F;
    int32_t ADCount = 0;
    bool IsIntro = false;
    int32_t AttendanceCount = 0;
    int64_t AttendanceDate = 0;  // ticks of 100 ns since 1 January of year 1, local time
    int64_t MaxSalary = 0;
    int64_t TotalSalary = 0;
    float TotalPlayTime = 0;
    float MinQualifyTime = 0;
    eLanguageType LanguageType = eLanguageType::KOR;
    eSoundStateType MusicState = eSoundStateType::OFF;
    eSoundStateType SoundState = eSoundStateType::OFF;
    std::vector<int32_t> CharList;
    std::vector<int32_t> ItemList;
    std::vector<int32_t> AchievementList;
    std::array<int32_t, 3> SlotList{};  // skill ids of the three slots, 0 for an empty slot

    // The new player's values; the display language comes from the device (DeviceLanguage).
    void Init();

    // One member per field, in field order, named like the field; enumerations as their numbers,
    // lists as arrays of numbers.
    nlohmann::ordered_json ToJson() const;

    // Reads a JSON object whatever the member order; unknown members are ignored and missing (or null)
    // ones leave the field as it is. A member of the wrong kind (a text for a number, a number outside
    // the field's range, a value that names no enumeration value) also leaves its field as it is and is
    // named in `problems` (member names and expected kinds only, never values); a list keeps its good
    // entries. `json` must be an object.
    void FromJson(const nlohmann::json& json, std::vector<std::string>* problems);

    // The language a first start picks: from the first non-empty of LANGUAGE (its first entry),
    // LC_ALL and LANG.
    static eLanguageType DeviceLanguage();
    // "ja..." gives JPN and "ko..." KOR (any letter case). Everything else, Chinese included, gives
    // ENG: Chinese has no texts of its own, so a Chinese device would otherwise show text keys.
    static eLanguageType LanguageFromLocale(std::string_view locale);
};

}  // namespace game
