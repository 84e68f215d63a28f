#pragma once
#include <optional>

#include "engine/scene/Ref.h"
#include "engine/ui/UIDragDropItem.h"
#include "game/data/SkillData.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

namespace game {

// One entry of the lobby's skill list, dragged as a copy onto a skill slot (UISkillSlot::OnDrop keeps or
// destroys the copy). A copy let go anywhere but a slot is dropped with the cancel sound.
//
// Rules worth knowing: a locked skill (its unlock stage not reached, and ITEM_UNLOCK_SKILL not owned)
// shows the lock overlay, which takes the touch, and cannot be picked up at all.
class Skill : public engine::UIDragDropItem {
public:
    std::optional<SkillData> Info;
    int index = 0;
    engine::Ref<engine::UILabel> labelName;
    engine::Ref<engine::UILabel> labelDesc;
    engine::Ref<engine::UISprite> spriteIcon;
    engine::Ref<engine::UISprite> spriteEquip;
    engine::Ref<engine::UISprite> spriteLock;

    void Set(const SkillData& info);
    bool IsLocked() const;

protected:
    void OnDragDropRelease(engine::GameObject* surface) override;
};

}  // namespace game
