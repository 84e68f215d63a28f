#pragma once
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animation;
}

namespace game {

class PlayerFSM;

// The player's clips. The animation lives inside the character model, which the stage builder attaches
// after the player exists, so it is searched for every frame until found. Switching a clip plays its
// sound; "Attack" and "Damage" also hand movement back to the player when they end.
class PlayerAni : public engine::Component {
public:
    static constexpr std::string_view IDLE = "Idle";
    static constexpr std::string_view RUN = "Run";
    static constexpr std::string_view ATTACK = "Attack";
    static constexpr std::string_view DAMAGE = "Damage";
    static constexpr std::string_view DIE = "Die";
    static constexpr std::string_view SITDOWN = "Sitdown";

    engine::Ref<PlayerFSM> player;
    engine::Ref<engine::Animation> playerAni;

    void Start() override;
    void Update() override;

    void ChangeAnimation(std::string_view aniName);
    engine::Routine WaitForAnimationTime(std::string aniName);

private:
    void FindAnimation();
    // The clip's length; 0, with one line naming the model and the clip, when there is none.
    float ClipLength(std::string_view aniName);

    bool warnedNoModel_ = false;
};

}  // namespace game
