#pragma once
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerTarget.h"
#include "game/stage/EquipSkill.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

struct SkillData;

// One of the lobby's three skill slots, a drop target for the skill list's entries. A drop equips the
// skill in the profile's SlotList at slotNo (saved when the stage starts) and gives the HUD's button of
// that slot the skill at once. The slot shows the skill with the owned items applied: Ex and Up markers,
// and the uses per stage (orange when an item adds uses).
//
// Rules worth knowing:
// - Refused, with the inform window, and the dropped copy destroyed: a drop once the stage has started,
//   and a skill of a type another slot already holds (the same skill again on its own slot passes).
// - A slot is a drop target only while it carries an enabled DropZone; the third one gets it
//   when the profile owns ITEM_UNLOCK_SLOT, and a drop on a slot without one changes nothing.
// - equipSkill is the entry object that stands for the equipped skill; isDrop says it is a dropped copy
//   this slot owns (and destroys when replaced).
class UISkillSlot : public engine::Component, public engine::PointerTarget {
public:
    std::optional<EquipSkill> skill;
    int slotNo = 0;
    engine::Ref<engine::Sprite> spriteIcon;
    engine::Ref<engine::Sprite> spriteEx;
    engine::Ref<engine::Sprite> spriteUp;
    engine::Ref<engine::Label> labelLimitCount;
    engine::Ref<engine::Entity> equipSkill;
    bool isDrop = false;

    // Shows the skill of that index; an index without a row leaves the slot as it is.
    void SetSkill(int skillIndex);
    void SetSkill(const SkillData& row);
    // Whether drops are taken.
    bool IsDropTarget() const;

    void OnDrop(engine::Entity* dropped) override;
};

}  // namespace game
