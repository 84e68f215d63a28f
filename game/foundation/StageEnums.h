#pragma once
#include <array>
#include <cstdint>

#include "game/foundation/EnumReflection.h"

// Enumerations of the stage: desk points and their occupants, and the states of the three actors. Desk
// and coworker names are parts of template paths; a state's name is also the clip its actor plays.
namespace game {

// The name fills the desk template path "Prefab/NPC/Desk{0}".
enum class eDeskType : int32_t {
    None = 0,  // an empty point, no desk
    Head = 1,
    Chief = 2,
    Deputy = 3,
    Employee = 4,
    Revenge = 5,
    Count = 6,
};

template <>
struct EnumTable<eDeskType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eDeskType, None),     GAME_ENUM_ENTRY(eDeskType, Head),
        GAME_ENUM_ENTRY(eDeskType, Chief),    GAME_ENUM_ENTRY(eDeskType, Deputy),
        GAME_ENUM_ENTRY(eDeskType, Employee), GAME_ENUM_ENTRY(eDeskType, Revenge),
        GAME_ENUM_ENTRY(eDeskType, Count),
    };
};

enum class eDeskDirection : int32_t {
    Front = 0,
    Back = 1,  // faces the other way; its template name gets "B" appended
    Count = 2,
};

template <>
struct EnumTable<eDeskDirection> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eDeskDirection, Front),
        GAME_ENUM_ENTRY(eDeskDirection, Back),
        GAME_ENUM_ENTRY(eDeskDirection, Count),
    };
};

// The occupant of a desk point. From ChiefF00 on, the name is the coworker template under "Prefab/NPC/{0}".
enum class eNPCType : int32_t {
    None = 0,
    Player = 1,
    ChiefF00 = 2,
    ChiefM00 = 3,
    DeputyF00 = 4,
    DeputyF01 = 5,
    DeputyM00 = 6,
    DeputyM01 = 7,
    NpcF00 = 8,
    NpcF01 = 9,
    NpcF02 = 10,
    NpcM00 = 11,
    NpcM01 = 12,
    NpcM02 = 13,
    Head00 = 14,
    Head01 = 15,
    Head02 = 16,
    Head03 = 17,
    Count = 18,
};

template <>
struct EnumTable<eNPCType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eNPCType, None),      GAME_ENUM_ENTRY(eNPCType, Player),
        GAME_ENUM_ENTRY(eNPCType, ChiefF00),  GAME_ENUM_ENTRY(eNPCType, ChiefM00),
        GAME_ENUM_ENTRY(eNPCType, DeputyF00), GAME_ENUM_ENTRY(eNPCType, DeputyF01),
        GAME_ENUM_ENTRY(eNPCType, DeputyM00), GAME_ENUM_ENTRY(eNPCType, DeputyM01),
        GAME_ENUM_ENTRY(eNPCType, NpcF00),    GAME_ENUM_ENTRY(eNPCType, NpcF01),
        GAME_ENUM_ENTRY(eNPCType, NpcF02),    GAME_ENUM_ENTRY(eNPCType, NpcM00),
        GAME_ENUM_ENTRY(eNPCType, NpcM01),    GAME_ENUM_ENTRY(eNPCType, NpcM02),
        GAME_ENUM_ENTRY(eNPCType, Head00),    GAME_ENUM_ENTRY(eNPCType, Head01),
        GAME_ENUM_ENTRY(eNPCType, Head02),    GAME_ENUM_ENTRY(eNPCType, Head03),
        GAME_ENUM_ENTRY(eNPCType, Count),
    };
};

// The actor states live here so that data and tests can name them before the actors exist;
// PlayerFSM, EnemyFSM and NpcFSM each alias theirs as `State`. They have no Count.

enum class PlayerState : int32_t {
    Idle = 0,
    Run = 1,
    Attack = 2,
    Damage = 3,  // knocked back by a counter-attack
    Die = 4,     // caught
    Sitdown = 5,
};

template <>
struct EnumTable<PlayerState> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(PlayerState, Idle),   GAME_ENUM_ENTRY(PlayerState, Run),
        GAME_ENUM_ENTRY(PlayerState, Attack), GAME_ENUM_ENTRY(PlayerState, Damage),
        GAME_ENUM_ENTRY(PlayerState, Die),    GAME_ENUM_ENTRY(PlayerState, Sitdown),
    };
};

// The boss.
enum class EnemyState : int32_t {
    Idle = 0,
    Run = 1,
    Walk = 2,
    Tired = 3,
    Rage = 4,
    Knockdown = 5,
    Skill = 6,
    Awake = 7,
    Tumble = 8,
    Wait = 9,
};

template <>
struct EnumTable<EnemyState> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(EnemyState, Idle),   GAME_ENUM_ENTRY(EnemyState, Run),
        GAME_ENUM_ENTRY(EnemyState, Walk),   GAME_ENUM_ENTRY(EnemyState, Tired),
        GAME_ENUM_ENTRY(EnemyState, Rage),   GAME_ENUM_ENTRY(EnemyState, Knockdown),
        GAME_ENUM_ENTRY(EnemyState, Skill),  GAME_ENUM_ENTRY(EnemyState, Awake),
        GAME_ENUM_ENTRY(EnemyState, Tumble), GAME_ENUM_ENTRY(EnemyState, Wait),
    };
};

// A coworker.
enum class NpcState : int32_t {
    Action = 0,
    Attack = 1,  // counter-attack
    Damage = 2,
    Sitdown = 3,
    Stun = 4,
    Wake = 5,
    Walk = 6,
    Awake = 7,
};

template <>
struct EnumTable<NpcState> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(NpcState, Action), GAME_ENUM_ENTRY(NpcState, Attack),
        GAME_ENUM_ENTRY(NpcState, Damage), GAME_ENUM_ENTRY(NpcState, Sitdown),
        GAME_ENUM_ENTRY(NpcState, Stun),   GAME_ENUM_ENTRY(NpcState, Wake),
        GAME_ENUM_ENTRY(NpcState, Walk),   GAME_ENUM_ENTRY(NpcState, Awake),
    };
};

}  // namespace game
