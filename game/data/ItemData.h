#pragma once
#include <cstdint>
#include <string>

#include "game/foundation/ProfileEnums.h"

namespace game {

// An item a profile can own (Data/ItemData). Index equals the value of StringIndex, because ownership
// tests compare owned ids with eItemStringIndex values.
struct ItemData {
    int32_t Index = 0;
    eItemStringIndex StringIndex = eItemStringIndex::None;
    std::string Name;                            // text key
    std::string Description;                     // text key
    eSkillGroup SkillGroup = eSkillGroup::None;  // group strengthened by owning the item
    eSkillType SkillType = eSkillType::None;     // skill given two extra uses
    eBuyType BuyType = eBuyType::Default;        // the shop lists only Gem items
    int32_t Price = 0;                           // gems
    std::string Icon;
};

}  // namespace game
