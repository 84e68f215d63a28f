#pragma once
#include <array>
#include <cstdint>

#include "game/foundation/EnumReflection.h"

// Enumerations of the profile, the shop and the data tables. Tables store these by value name and the
// saved profile by number, so both names and numbers are fixed.
namespace game {

enum class eLanguageType : int32_t {
    KOR = 0,
    ENG = 1,
    JPN = 2,
    CHN = 3,  // a selectable value without texts of its own
    Count = 4,
};

template <>
struct EnumTable<eLanguageType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eLanguageType, KOR),   GAME_ENUM_ENTRY(eLanguageType, ENG),
        GAME_ENUM_ENTRY(eLanguageType, JPN),   GAME_ENUM_ENTRY(eLanguageType, CHN),
        GAME_ENUM_ENTRY(eLanguageType, Count),
    };
};

// Performance review grade, lowest first, so grades compare by number.
enum class eReview : int32_t {
    F = 0,
    D = 1,
    C = 2,
    B = 3,
    A = 4,
    S = 5,
    Count = 6,
};

template <>
struct EnumTable<eReview> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eReview, F),     GAME_ENUM_ENTRY(eReview, D), GAME_ENUM_ENTRY(eReview, C),
        GAME_ENUM_ENTRY(eReview, B),     GAME_ENUM_ENTRY(eReview, A), GAME_ENUM_ENTRY(eReview, S),
        GAME_ENUM_ENTRY(eReview, Count),
    };
};

// What a reward or a shop row gives.
enum class eItemType : int32_t {
    Gem = 0,
    Char = 1,
    Item = 2,
    GameMoney = 3,
    Count = 4,
};

template <>
struct EnumTable<eItemType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eItemType, Gem),   GAME_ENUM_ENTRY(eItemType, Char),
        GAME_ENUM_ENTRY(eItemType, Item),  GAME_ENUM_ENTRY(eItemType, GameMoney),
        GAME_ENUM_ENTRY(eItemType, Count),
    };
};

// How a row is obtained. 2 is unused.
enum class eBuyType : int32_t {
    Default = 0,
    Gem = 1,
    Reward = 3,
    GameMoney = 4,
    Count = 5,
};

template <>
struct EnumTable<eBuyType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eBuyType, Default), GAME_ENUM_ENTRY(eBuyType, Gem),
        GAME_ENUM_ENTRY(eBuyType, Reward),  GAME_ENUM_ENTRY(eBuyType, GameMoney),
        GAME_ENUM_ENTRY(eBuyType, Count),
    };
};

// The rule-changing items: the value is the item row's Index, the name its StringIndex.
enum class eItemStringIndex : int32_t {
    None = 0,
    ITEM_NO_AD = 1,
    ITEM_ELITE_ID_CARD = 2,
    ITEM_UNLOCK_SLOT = 3,
    ITEM_UNLOCK_SKILL = 4,
    ITEM_MENTAL_UP = 5,
    ITEM_PHYSICAL_UP = 6,
    ITEM_BANANA_EX = 7,
    ITEM_SHIELD_EX = 8,
    ITEM_SPOON_EX = 9,
    ITEM_SPEEDUP_EX = 10,
    ITEM_CRITICAL_EX = 11,
    ITEM_MONILLNESS_EX = 12,
    ITEM_DADJOKE_EX = 13,
    Count = 14,
};

template <>
struct EnumTable<eItemStringIndex> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eItemStringIndex, None),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_NO_AD),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_ELITE_ID_CARD),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_UNLOCK_SLOT),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_UNLOCK_SKILL),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_MENTAL_UP),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_PHYSICAL_UP),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_BANANA_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_SHIELD_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_SPOON_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_SPEEDUP_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_CRITICAL_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_MONILLNESS_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, ITEM_DADJOKE_EX),
        GAME_ENUM_ENTRY(eItemStringIndex, Count),
    };
};

enum class eSkillGroup : int32_t {
    None = 0,
    Trap = 1,  // placed on the floor for the boss to run into
    Mental = 2,
    Physical = 3,
    Count = 4,
};

template <>
struct EnumTable<eSkillGroup> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eSkillGroup, None),   GAME_ENUM_ENTRY(eSkillGroup, Trap),
        GAME_ENUM_ENTRY(eSkillGroup, Mental), GAME_ENUM_ENTRY(eSkillGroup, Physical),
        GAME_ENUM_ENTRY(eSkillGroup, Count),
    };
};

enum class eSkillType : int32_t {
    None = 0,
    Banana = 1,
    Shield = 2,
    Spoon = 3,
    SpeedUp = 4,
    Critical = 5,
    Monillness = 6,
    DadJoke = 7,
    Count = 8,
};

template <>
struct EnumTable<eSkillType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eSkillType, None),       GAME_ENUM_ENTRY(eSkillType, Banana),
        GAME_ENUM_ENTRY(eSkillType, Shield),     GAME_ENUM_ENTRY(eSkillType, Spoon),
        GAME_ENUM_ENTRY(eSkillType, SpeedUp),    GAME_ENUM_ENTRY(eSkillType, Critical),
        GAME_ENUM_ENTRY(eSkillType, Monillness), GAME_ENUM_ENTRY(eSkillType, DadJoke),
        GAME_ENUM_ENTRY(eSkillType, Count),
    };
};

enum class eAchievementType : int32_t {
    ACHIEVEMENT_STAGE_CLEAR = 0,    // value: the cleared stage's number
    ACHIEVEMENT_APOLOGY_COUNT = 1,  // value: most continues allowed
    ACHIEVEMENT_FRIEND_COUNT = 2,   // value: owned characters
    ACHIEVEMENT_PAY_COUNT = 3,      // value: 1 per gem purchase
    Count = 4,
};

template <>
struct EnumTable<eAchievementType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eAchievementType, ACHIEVEMENT_STAGE_CLEAR),
        GAME_ENUM_ENTRY(eAchievementType, ACHIEVEMENT_APOLOGY_COUNT),
        GAME_ENUM_ENTRY(eAchievementType, ACHIEVEMENT_FRIEND_COUNT),
        GAME_ENUM_ENTRY(eAchievementType, ACHIEVEMENT_PAY_COUNT),
        GAME_ENUM_ENTRY(eAchievementType, Count),
    };
};

enum class eEventType : int32_t {
    None = 0,
    Revenge = 1,
    Count = 2,
};

template <>
struct EnumTable<eEventType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eEventType, None),
        GAME_ENUM_ENTRY(eEventType, Revenge),
        GAME_ENUM_ENTRY(eEventType, Count),
    };
};

}  // namespace game
