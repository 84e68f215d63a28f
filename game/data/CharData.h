#pragma once
#include <cstdint>
#include <string>

#include "game/foundation/ProfileEnums.h"

namespace game {

// A playable character (Data/CharData).
struct CharData {
    int32_t Index = 0;  // the profile stores owned and chosen characters by this id
    std::string StringIndex;
    std::string Name;  // text key
    eBuyType BuyType = eBuyType::Default;
    int32_t Price = 0;
    std::string PrefabName;  // under "Prefab/Character/{0}"
    std::string Portait;     // portrait sprite (the column is spelt this way)
    std::string Icon;
};

}  // namespace game
