#pragma once
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/ui/Draggable.h"
#include "game/data/SkillData.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

// One entry of the lobby's skill list, dragged as a copy onto a skill slot (UISkillSlot::OnDrop keeps or
// destroys the copy). A copy let go anywhere but a slot is dropped with the cancel sound.
//
// Rules worth knowing: a locked skill (its unlock stage not reached, and ITEM_UNLOCK_SKILL not owned)
// shows the lock overlay, which takes the touch, and cannot be picked up at all.
class Skill : public engine::Draggable {
public:
    std::optional<SkillData> Info;
    int index = 0;
    engine::Ref<engine::Label> labelName;
    engine::Ref<engine::Label> labelDesc;
    engine::Ref<engine::Sprite> spriteIcon;
    engine::Ref<engine::Sprite> spriteEquip;
    engine::Ref<engine::Sprite> spriteLock;
    engine::Ref<engine::Label> labelFloor;  // on the lock: the floor whose reaching opens the skill

    void Set(const SkillData& info);
    bool IsLocked() const;

protected:
    void OnDragDropRelease(engine::Entity* surface) override;
};

}  // namespace game
