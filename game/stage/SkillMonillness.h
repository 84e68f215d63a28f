#pragma once
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/stage/EquipSkill.h"

namespace engine {
class Collider;
}

namespace game {

// The illness trap ("SKILL.MONILLNESS"). It holds the skill of the button that placed it, which the boss
// reads for the effect's duration. The first boss contact switches its volume off, plays "Active" and
// removes the trap a second later.
class SkillMonillness : public engine::Component {
public:
    static constexpr float DestroyDelay = 1.0f;
    static constexpr std::string_view ACTIVE = "Active";

    EquipSkill skill;
    engine::Ref<engine::Animation> ani;

    void Init(const EquipSkill& equipSkill) { skill = equipSkill; }
    const EquipSkill& GetSkillData() const { return skill; }

    void Start() override;
    void OnOverlapBegin(engine::Collider* other) override;
};

}  // namespace game
