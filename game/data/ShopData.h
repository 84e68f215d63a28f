#pragma once
#include <cstdint>
#include <string>

#include "game/foundation/ProfileEnums.h"

namespace game {

// A shop offer (Data/ShopData).
struct ShopData {
    int32_t Index = 0;
    std::string StringIndex;
    std::string Name;         // text key
    std::string Description;  // text key
    std::string ProductKey;   // kept for the store; no rule reads it
    int32_t Price = 0;        // in the currency BuyType names
    eItemType ItemType = eItemType::Gem;
    eBuyType BuyType = eBuyType::Default;
    int32_t Value = 0;  // amount given; gems received for an offer paid with in-game money
    std::string Icon;
};

}  // namespace game
