#pragma once
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class NpcFSM;

// Clip companion of a coworker: switches the clip named after the state, plays its sound and, for the
// clips that end an action, waits the clip's length and makes the follow-up transition.
class NpcAni : public engine::Component {
public:
    // The coworker models carry clips of exactly these names.
    static constexpr std::string_view ACTION = "Action";
    static constexpr std::string_view ATTACK = "Attack";
    static constexpr std::string_view COUNTER = "Counter";
    static constexpr std::string_view DAMAGE = "Damage";
    static constexpr std::string_view SITDOWN = "Sitdown";
    static constexpr std::string_view STUN = "Stun";
    static constexpr std::string_view WAKE = "Wake";
    static constexpr std::string_view WALK = "Walk";
    static constexpr std::string_view AWAKE = "Awake";

    engine::Ref<NpcFSM> npc;
    engine::Ref<engine::Animation> npcAni;

    void Start() override;
    void ChangeAnimation(std::string_view aniName);
    engine::Routine WaitForAnimationTime(std::string aniName);

private:
    // The state machine may switch clips before this component's first frame.
    void LookUp();
};

}  // namespace game
