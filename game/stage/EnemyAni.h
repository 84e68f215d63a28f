#pragma once
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class PathFollower;
}

namespace game {

class EnemyFSM;

// Clip companion of the boss: switches to the clip named after the state, plays its sound and, for the
// one-shot clips, waits the clip's length and lets the boss move again ("Tired" only frees the agent,
// "Rage" does nothing; "Awake", "Skill1", "Tumble" and "Wait" also send him back to Run). These waits are
// never cancelled: the last writer of the may-move flag wins.
class EnemyAni : public engine::Component {
public:
    // The boss model carries clips of exactly these names.
    static constexpr std::string_view IDLE = "Idle";
    static constexpr std::string_view RUN = "Run";
    static constexpr std::string_view WALK = "Walk";
    static constexpr std::string_view TIRED = "Tired";
    static constexpr std::string_view RAGE = "Rage";
    static constexpr std::string_view KNOCKDOWN = "Knockdown";
    static constexpr std::string_view SKILL = "Skill1";
    static constexpr std::string_view AWAKE = "Awake";
    static constexpr std::string_view TUMBLE = "Tumble";
    static constexpr std::string_view WAIT = "Wait";

    engine::Ref<engine::Animation> enemyAni;
    engine::Ref<EnemyFSM> enemy;
    engine::Ref<engine::PathFollower> aiPath;

    void Start() override;
    void ChangeAnimation(std::string_view aniName);
    engine::Routine WaitForAnimationTime(std::string aniName);

private:
    void LookUp();
};

}  // namespace game
