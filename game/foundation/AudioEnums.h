/*
 * Numbers the sound switch, the music tracks and the sound effects, and lists the values of each
 * enum in an EnumTable specialisation for the reflection of EnumReflection.h. Each enum and its
 * table are two separate lists kept in step by hand, so a new value has to be entered in both. The
 * tables here follow the numeric order of their enums.
 */
#pragma once
#include <array>
#include <cstdint>

#include "game/foundation/EnumReflection.h"

// Enumerations of music and sound effects. A value's name is the name of the clip played, so spellings
// such as Count123 and Monillness are deliberate.
namespace game {

// The profile's music and sound switches.
enum class eSoundStateType : int32_t {
    OFF = 0,
    ON = 1,
};

// Specialised beside its enum so that any code that includes the enum sees the table as well.
template <>
struct EnumTable<eSoundStateType> {
    // The array takes its length from the list, so adding an entry needs no size to be changed.
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eSoundStateType, OFF),
        GAME_ENUM_ENTRY(eSoundStateType, ON),
    };
};

// Unlike eSoundType this enum has no Count value, so its table holds real tracks only and a walk
// over it has nothing to skip.
enum class eBGMType : int32_t {
    TitleBGM = 0,
    GameBGM = 1,
    LobbyBGM = 2,  // the lobby and the shop; the stage's own track comes in at the count-down
};

template <>
struct EnumTable<eBGMType> {
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eBGMType, TitleBGM),
        GAME_ENUM_ENTRY(eBGMType, GameBGM),
        GAME_ENUM_ENTRY(eBGMType, LobbyBGM),
    };
};

// The numbers run from 0 without a gap up to Count. Values that belong together are not always
// neighbours: the skill sounds take 16 to 20 and then 32 and 33, so a test by number range would
// miss some of them.
enum class eSoundType : int32_t {
    Attack = 0,
    Awake = 1,
    Click = 2,
    Close = 3,
    // A real sound, not to be confused with the end marker Count.
    Count123 = 4,
    Critical = 5,
    Damage = 6,
    GameOver = 7,
    Page = 8,
    PopUp = 9,
    QualifyFail = 10,
    RankDown = 11,
    RankUp = 12,
    Salary = 13,
    Select = 14,
    Sitdown = 15,
    SkillBanana = 16,
    SkillShield = 17,
    SkillSocket = 18,
    SkillSpeed = 19,
    SkillSpoon = 20,
    StageClear = 21,
    Stun = 22,
    Throw = 23,
    Title = 24,
    Tumble = 25,
    Wakeup = 26,
    Counter = 27,
    EndCaptured = 28,
    EndThrow = 29,
    Tired = 30,
    CounterDamage = 31,
    SkillCritical = 32,
    SkillSocketCancel = 33,
    InformOK = 34,
    InformError = 35,
    AllClear = 36,
    Reward = 37,
    StageEvent = 38,
    StageEventActive = 39,
    Exchange = 40,
    RankUpReward = 41,
    Attendance = 42,
    DadJoke = 43,
    DadJokeActive = 44,
    Monillness = 45,
    MonillnessActive = 46,
    BossChase = 47,       // the boss sets off after the player
    BossRage = 48,        // the boss's anger shows, before he throws
    TimeTick = 49,        // each of the stage's last ten seconds
    OfficeAmbience = 50,  // the quiet bed under a stage, looped
    // One past the last sound, so it equals the number of sounds: 0 to 50 make 51. It is written
    // out by hand, so a sound added as 51 moves Count to 52; otherwise the two would share a
    // number.
    Count = 51,
};

// A value left out here still compiles as an enum value but is absent from the list, and with it
// the name that serves as its clip name.
template <>
struct EnumTable<eSoundType> {
    // Count is listed too, which makes 52 entries for 51 sounds. Code that walks the table to
    // reach real sounds has to skip it, as the walk over eUIWindowMsg in TextKeys.cpp does with
    // its own Count.
    static constexpr std::array entries{
        GAME_ENUM_ENTRY(eSoundType, Attack),
        GAME_ENUM_ENTRY(eSoundType, Awake),
        GAME_ENUM_ENTRY(eSoundType, Click),
        GAME_ENUM_ENTRY(eSoundType, Close),
        GAME_ENUM_ENTRY(eSoundType, Count123),
        GAME_ENUM_ENTRY(eSoundType, Critical),
        GAME_ENUM_ENTRY(eSoundType, Damage),
        GAME_ENUM_ENTRY(eSoundType, GameOver),
        GAME_ENUM_ENTRY(eSoundType, Page),
        GAME_ENUM_ENTRY(eSoundType, PopUp),
        GAME_ENUM_ENTRY(eSoundType, QualifyFail),
        GAME_ENUM_ENTRY(eSoundType, RankDown),
        GAME_ENUM_ENTRY(eSoundType, RankUp),
        GAME_ENUM_ENTRY(eSoundType, Salary),
        GAME_ENUM_ENTRY(eSoundType, Select),
        GAME_ENUM_ENTRY(eSoundType, Sitdown),
        GAME_ENUM_ENTRY(eSoundType, SkillBanana),
        GAME_ENUM_ENTRY(eSoundType, SkillShield),
        GAME_ENUM_ENTRY(eSoundType, SkillSocket),
        GAME_ENUM_ENTRY(eSoundType, SkillSpeed),
        GAME_ENUM_ENTRY(eSoundType, SkillSpoon),
        GAME_ENUM_ENTRY(eSoundType, StageClear),
        GAME_ENUM_ENTRY(eSoundType, Stun),
        GAME_ENUM_ENTRY(eSoundType, Throw),
        GAME_ENUM_ENTRY(eSoundType, Title),
        GAME_ENUM_ENTRY(eSoundType, Tumble),
        GAME_ENUM_ENTRY(eSoundType, Wakeup),
        GAME_ENUM_ENTRY(eSoundType, Counter),
        GAME_ENUM_ENTRY(eSoundType, EndCaptured),
        GAME_ENUM_ENTRY(eSoundType, EndThrow),
        GAME_ENUM_ENTRY(eSoundType, Tired),
        GAME_ENUM_ENTRY(eSoundType, CounterDamage),
        GAME_ENUM_ENTRY(eSoundType, SkillCritical),
        GAME_ENUM_ENTRY(eSoundType, SkillSocketCancel),
        GAME_ENUM_ENTRY(eSoundType, InformOK),
        GAME_ENUM_ENTRY(eSoundType, InformError),
        GAME_ENUM_ENTRY(eSoundType, AllClear),
        GAME_ENUM_ENTRY(eSoundType, Reward),
        GAME_ENUM_ENTRY(eSoundType, StageEvent),
        GAME_ENUM_ENTRY(eSoundType, StageEventActive),
        GAME_ENUM_ENTRY(eSoundType, Exchange),
        GAME_ENUM_ENTRY(eSoundType, RankUpReward),
        GAME_ENUM_ENTRY(eSoundType, Attendance),
        GAME_ENUM_ENTRY(eSoundType, DadJoke),
        GAME_ENUM_ENTRY(eSoundType, DadJokeActive),
        GAME_ENUM_ENTRY(eSoundType, Monillness),
        GAME_ENUM_ENTRY(eSoundType, MonillnessActive),
        GAME_ENUM_ENTRY(eSoundType, BossChase),
        GAME_ENUM_ENTRY(eSoundType, BossRage),
        GAME_ENUM_ENTRY(eSoundType, TimeTick),
        GAME_ENUM_ENTRY(eSoundType, OfficeAmbience),
        GAME_ENUM_ENTRY(eSoundType, Count),
    };
};

}  // namespace game
