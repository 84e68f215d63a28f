#pragma once
#include <cstdint>

namespace game {

// Game-wide tuning constants.
struct GlobalType {
    static constexpr int32_t StartStage = 1;
    static constexpr int32_t LastStage = 11;  // clearing it opens the all-clear window

    static constexpr int32_t SkillDurationTime = 10;   // seconds a Mental-group item adds to a skill
    static constexpr int32_t SkillEffectPercent = 20;  // points a Physical-group item adds to a skill
    static constexpr int32_t AdPercent = 50;           // chance of an interstitial after a stage result

    static constexpr int32_t StartCash = 0;  // gems of a new profile
    static constexpr int64_t StartGameMoney = 0;
    static constexpr int32_t AdRewardMoney = 1000000;  // salary for watching a rewarded video

    static constexpr int32_t AttendanceTerm = 15;  // days in one attendance cycle
    static constexpr int32_t AttendanceMaxExtarReward = 4;
};

}  // namespace game
