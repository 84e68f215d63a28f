#pragma once
#include <cstdint>
#include <string>

#include "game/foundation/ProfileEnums.h"

namespace game {

// A stage (Data/StageData): 1 to 11 are the regular stages, 1001 the event stage.
struct StageData {
    int32_t Index = 0;
    std::string StringIndex;
    std::string Name;      // text key
    std::string DeskSlot;  // desk layout under "Prefab/Stage/{0}"
    float PlayerSpeed = 0;
    float ProjectileSpeed = 0;
    float EnemySpeed = 0;
    std::string EnemyPath;  // patrol path under "Prefab/Stage/{0}"; "None" without a boss
    int32_t EnemyWaitPercent = 0;
    int32_t EnemyTiredPercent = 0;
    std::string RoamingNPC;  // under "Prefab/NPC/{0}"; "None" for none
    float TimeLimit = 0;     // seconds
    int64_t Qualify = 0;     // salary needed to clear the stage
    int64_t SalaryEmployee = 0;
    int64_t SalaryDeputy = 0;
    int64_t SalaryChief = 0;
    bool IsReview = false;  // clearing it raises the review grade
    eEventType EventType = eEventType::None;
};

}  // namespace game
