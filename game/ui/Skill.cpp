#include "game/ui/Skill.h"

#include <string>

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/data/StageDataAccess.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Format.h"
#include "game/foundation/GlobalType.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/ui/UISkillSlot.h"
#include "game/ui/UITooltipContent.h"

namespace game {

DESKRAID_COMPONENT(Skill, engine::Draggable, DESKRAID_FIELD(index), DESKRAID_FIELD(labelName),
                   DESKRAID_FIELD(labelDesc), DESKRAID_FIELD(spriteIcon), DESKRAID_FIELD(spriteEquip),
                   DESKRAID_FIELD(spriteLock), DESKRAID_FIELD(labelFloor))

void Skill::Set(const SkillData& info) {
    Info = info;
    index = info.Index;
    if (labelName) labelName->text = STRING::GET(info.Name, "{0}");
    if (labelDesc) labelDesc->text = STRING::GET(info.Description, "{0}");
    if (spriteIcon) spriteIcon->spriteName = info.Icon;
    // The entry is too small for its description; holding it shows the text.
    if (auto* tooltip = UITooltipContent::Get(entity())) tooltip->text = STRING::GET(info.Description, "{0}");
    const auto& slots = USER::INFO().SlotList;
    for (size_t pos = 0; pos < slots.size(); ++pos) {
        if (slots[pos] != info.Index) continue;
        Util::SetActive(spriteEquip.Get(), true);
        const int over = spriteLock ? spriteLock->depth + 1 : 1;
        if (spriteEquip) spriteEquip->depth = over;
        if (spriteIcon) spriteIcon->depth = over;
        const std::string name = Format::Apply("SkillSlot_Sprite {0}", {static_cast<int>(pos) + 1});
        if (engine::Entity* slotObject = engine::Entity::Find(name))
            if (auto* slot = slotObject->GetComponent<UISkillSlot>())
                slot->equipSkill = spriteIcon ? spriteIcon->entity() : entity();
        break;
    }
    const bool locked = IsLocked();
    Util::SetActive(spriteLock.Get(), locked);
    // Where it opens, on the tile and in full when held; a skill no floor opens (only the shop's key
    // card) shows the lock alone.
    const StageData* floor =
        locked && info.UnlockStage <= GlobalType::LastStage ? STAGEDATA::GetData(info.UnlockStage) : nullptr;
    if (labelFloor) Util::SetActive(labelFloor->entity(), floor != nullptr);
    if (floor) {
        if (labelFloor)
            labelFloor->text =
                Format::Apply(STRING::GET(TextKeys::LblUnlockFloor, "{0}"), {info.UnlockStage});
        if (auto* tooltip = UITooltipContent::Get(entity()))
            tooltip->text = Format::Apply(STRING::GET(TextKeys::MsgSkillOpensOn, "{0}"),
                                          {STRING::GET(floor->Name, "{0}")}) +
                            "\n" + tooltip->text;
    }
    // The overlay takes the touch in the layout; a locked entry refuses a drag started any other way too.
    interactable = !locked;
}

bool Skill::IsLocked() const {
    // An entry that Set has not filled yet counts as locked, which also guards the read of
    // UnlockStage below.
    if (!Info) return true;
    User* user = User::INSTANCE();
    const bool unlockAll = user && user->IsChargeItem(eItemStringIndex::ITEM_UNLOCK_SKILL);
    // Reaching the stage is enough: with UnlockStage 5 the skill is locked at stage 4 and open at
    // stage 5. The unlock item overrides the stage.
    return USER::INFO().StageID < Info->UnlockStage && !unlockAll;
}

void Skill::OnDragDropRelease(engine::Entity* surface) {
    bool onSlot = false;
    for (engine::Entity* g = surface; g && !onSlot;) {
        onSlot = g->GetComponent<UISkillSlot>() != nullptr;
        engine::Transform* p = g->transform()->parent();
        g = p ? p->entity() : nullptr;
    }
    if (!onSlot) {
        if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::SkillSocketCancel);
        // Let go anywhere else: the copy goes, whatever lies under it.
        if (dragCopy) {
            Destroy(entity());
            return;
        }
    }
    engine::Draggable::OnDragDropRelease(surface);
}

}  // namespace game
