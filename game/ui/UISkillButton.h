#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "game/stage/EquipSkill.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

class PlayerFSM;

// One skill button of the HUD. It holds the skill it uses (with the uses left in this stage) and
// answers the UI kit's click on its own object.
//
// Rules worth knowing:
// - SetInfo(index) builds a fresh copy of the skill row with the owned items applied; SetInfo(skill)
//   takes the lobby slot's record as it is (its items are applied already).
// - A click does nothing while the player is dead, with no uses left, or while the same active skill
//   still runs (no sound, no use counted). Trap skills are placed at the player's feet; active skills
//   hang on the player's "@Position" anchor and run through PlayerFSM::SkillActive.
// - A skill template that cannot be loaded places nothing and counts no use.
class UISkillButton : public engine::Component, public engine::PointerTarget {
public:
    EquipSkill skill;
    engine::Ref<PlayerFSM> player;
    engine::Ref<engine::Sprite> spriteIcon;
    engine::Ref<engine::Label> labelLimitCount;
    // The key or pad button that uses it; the HUD writes it.
    engine::Ref<engine::Label> labelKey;

    void SetInfo(int32_t index);
    void SetInfo(const EquipSkill& equipSkill);
    void OnClick() override;
    // Both return whether the skill object was placed.
    bool UseTrapSkill();
    bool UseActiveSkill();

    void Start() override;

private:
    void Refresh();
    PlayerFSM* Player();
};

}  // namespace game
