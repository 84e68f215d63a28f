#pragma once
// How loud each clip is made: every effect belongs to one class, and the class sets its momentary
// maximum. Clips are levelled to these by make_sfx and checked against them by the tests, so a level
// is changed here and nowhere else (no per-call volumes to make up for it).
#include <array>
#include <optional>
#include <string_view>

namespace sfx {

enum class LevelClass { Hit, StrongHit, Reaction, Ui, Fanfare, Ambience, Music };

struct ClassTarget {
    LevelClass level;
    const char* name;
    double lufs;  // momentary maximum; for music the gated integrated loudness
};

inline constexpr std::array kClassTargets = {
    ClassTarget{LevelClass::Hit, "hit", -14},
    ClassTarget{LevelClass::StrongHit, "strong hit", -12},  // a critical lands above a plain hit
    ClassTarget{LevelClass::Reaction, "reaction", -18},
    ClassTarget{LevelClass::Ui, "ui", -20},
    ClassTarget{LevelClass::Fanfare, "fanfare", -16},
    ClassTarget{LevelClass::Ambience, "ambience", -36},
    // The mix takes 3 dB of headroom, so music at full volume is heard at about -23.
    ClassTarget{LevelClass::Music, "music", -20},
};

// Highest true peak any clip may have after encoding.
inline constexpr double kCeilingDbtp = -1.0;
// How far a clip may land from its class target.
inline constexpr double kToleranceLu = 3.0;

struct ClipLevel {
    std::string_view name;
    LevelClass level;
};

inline constexpr std::array kClipLevels = {
    ClipLevel{"Attack", LevelClass::Hit},
    ClipLevel{"Awake", LevelClass::Reaction},
    ClipLevel{"Click", LevelClass::Ui},
    ClipLevel{"Close", LevelClass::Ui},
    ClipLevel{"Count123", LevelClass::Ui},
    ClipLevel{"Critical", LevelClass::StrongHit},
    ClipLevel{"Damage", LevelClass::Hit},
    ClipLevel{"GameOver", LevelClass::Fanfare},
    ClipLevel{"Page", LevelClass::Ui},
    ClipLevel{"PopUp", LevelClass::Ui},
    ClipLevel{"QualifyFail", LevelClass::Fanfare},
    ClipLevel{"RankDown", LevelClass::Fanfare},
    ClipLevel{"RankUp", LevelClass::Fanfare},
    ClipLevel{"Salary", LevelClass::Ui},
    ClipLevel{"Select", LevelClass::Ui},
    ClipLevel{"Sitdown", LevelClass::Reaction},
    ClipLevel{"SkillBanana", LevelClass::Reaction},
    ClipLevel{"SkillShield", LevelClass::Reaction},
    ClipLevel{"SkillSocket", LevelClass::Ui},
    ClipLevel{"SkillSpeed", LevelClass::Reaction},
    ClipLevel{"SkillSpoon", LevelClass::Hit},
    ClipLevel{"StageClear", LevelClass::Fanfare},
    ClipLevel{"Stun", LevelClass::Reaction},
    ClipLevel{"Throw", LevelClass::Reaction},
    ClipLevel{"Title", LevelClass::Fanfare},
    ClipLevel{"Tumble", LevelClass::Hit},
    ClipLevel{"Wakeup", LevelClass::Reaction},
    ClipLevel{"Counter", LevelClass::Hit},
    ClipLevel{"EndCaptured", LevelClass::Fanfare},
    ClipLevel{"EndThrow", LevelClass::Hit},
    ClipLevel{"Tired", LevelClass::Reaction},
    ClipLevel{"CounterDamage", LevelClass::Hit},
    ClipLevel{"SkillCritical", LevelClass::Reaction},
    ClipLevel{"SkillSocketCancel", LevelClass::Ui},
    ClipLevel{"InformOK", LevelClass::Ui},
    ClipLevel{"InformError", LevelClass::Ui},
    ClipLevel{"AllClear", LevelClass::Fanfare},
    ClipLevel{"Reward", LevelClass::Fanfare},
    ClipLevel{"StageEvent", LevelClass::Reaction},
    ClipLevel{"StageEventActive", LevelClass::Fanfare},
    ClipLevel{"Exchange", LevelClass::Ui},
    ClipLevel{"RankUpReward", LevelClass::Fanfare},
    ClipLevel{"Attendance", LevelClass::Fanfare},
    ClipLevel{"DadJoke", LevelClass::Reaction},
    ClipLevel{"DadJokeActive", LevelClass::Reaction},
    ClipLevel{"Monillness", LevelClass::Reaction},
    ClipLevel{"MonillnessActive", LevelClass::Reaction},
    ClipLevel{"BossChase", LevelClass::Reaction},
    ClipLevel{"BossRage", LevelClass::Reaction},
    ClipLevel{"TimeTick", LevelClass::Ui},
    ClipLevel{"OfficeAmbience", LevelClass::Ambience},
    ClipLevel{"TitleBGM", LevelClass::Music},
    ClipLevel{"GameBGM", LevelClass::Music},
    ClipLevel{"LobbyBGM", LevelClass::Music},
};

inline const ClassTarget& TargetOf(LevelClass level) {
    for (const ClassTarget& t : kClassTargets)
        if (t.level == level) return t;
    return kClassTargets[0];
}

// A variant ("Attack_2") is levelled as its effect.
inline std::optional<LevelClass> LevelOf(std::string_view clip) {
    if (auto us = clip.find('_'); us != std::string_view::npos) clip = clip.substr(0, us);
    for (const ClipLevel& c : kClipLevels)
        if (c.name == clip) return c.level;
    return std::nullopt;
}

}  // namespace sfx
