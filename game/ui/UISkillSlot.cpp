/*
 * Shows the skill equipped in a lobby slot and handles entries dropped on it. OnDrop runs its
 * checks before it changes the slot; then it replaces the old entry object, calls SetSkill to
 * rebuild `skill` and the slot's look, writes the profile's SlotList and passes the finished
 * record to the HUD. SetSkill alone leaves the profile's SlotList as it is.
 */
#include "game/ui/UISkillSlot.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/DropZone.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/SkillDataAccess.h"
#include "game/foundation/Format.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/GameManager.h"
#include "game/stage/Stage.h"
#include "game/ui/Skill.h"
#include "game/ui/UILobby.h"
#include "game/ui/UISkillInventory.h"
#include "game/ui/UITopBar.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UISkillSlot, engine::Component, DESKRAID_FIELD(slotNo), DESKRAID_FIELD(spriteIcon),
                   DESKRAID_FIELD(spriteEx), DESKRAID_FIELD(spriteUp), DESKRAID_FIELD(labelLimitCount),
                   DESKRAID_FIELD(equipSkill), DESKRAID_FIELD(isDrop))

namespace {

void Inform(eUIWindowMsg msg) {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UIInform, msg);
}

// The stage counts as started once the game's clock is below the stage's full time: with a limit
// of 60, a clock at 60 means not yet and 59.9 means started. Without a game or a stage the answer
// is false.
bool StageStarted() {
    GameManager* game = GameManager::INSTANCE();
    return game && game->stage && game->TimeLimit < game->stage->Info.TimeLimit;
}

Skill* EntryOf(engine::Entity* g) {
    if (!g) return nullptr;
    if (auto* s = g->GetComponent<Skill>()) return s;
    return g->GetComponentInParent<Skill>();
}

}  // namespace

void UISkillSlot::SetSkill(int skillIndex) {
    if (const SkillData* row = SKILLDATA::GetData(skillIndex)) SetSkill(*row);
}

void UISkillSlot::SetSkill(const SkillData& row) {
    EquipSkill equip;
    equip.Init(row);
    if (User* user = User::INSTANCE()) user->IsChargeItem(equip);
    skill = equip;
    if (spriteIcon) {
        Util::SetActive(spriteIcon->entity(), true);
        spriteIcon->SetEnabled(true);
        spriteIcon->spriteName = equip.Icon;
    }
    Util::SetActive(spriteEx.Get(), equip.isEx);
    Util::SetActive(spriteUp.Get(), equip.isUp);
    if (labelLimitCount) {
        Util::SetActive(labelLimitCount->entity(), true);
        labelLimitCount->text = Format::Apply(equip.isEx ? "[FF8A00]{0}[-]" : "{0}", {equip.LimitCount});
    }
}

bool UISkillSlot::IsDropTarget() const {
    const auto* container = GetComponent<engine::DropZone>();
    return container && container->enabled();
}

void UISkillSlot::OnDrop(engine::Entity* dropped) {
    if (!dropped) return;
    if (StageStarted()) {
        Inform(eUIWindowMsg::MSG_SYSTEM_GAME_PLAYING);
        Destroy(dropped);
        return;
    }
    Skill* entry = dropped->GetComponent<Skill>();
    // An object that is no skill entry, or one with index 0, is left alone rather than destroyed.
    if (!entry || entry->index == 0) return;
    if (!IsDropTarget()) {
        Destroy(dropped);
        return;
    }
    const SkillData* row = SKILLDATA::GetData(entry->index);
    if (!row) {
        Destroy(dropped);
        return;
    }
    auto& slots = USER::INFO().SlotList;
    for (size_t pos = 0; pos < slots.size(); ++pos) {
        // Empty slots and this slot itself are passed over. With slots {4, 0, 9} and a drop on
        // slot 2, only skill 4 has its type compared.
        if (static_cast<int>(pos) == slotNo || slots[pos] == 0) continue;
        const SkillData* other = SKILLDATA::GetData(slots[pos]);
        if (other && other->SkillType == row->SkillType) {
            Inform(eUIWindowMsg::MSG_SYSTEM_SAME_SKILL);
            Destroy(dropped);
            return;
        }
    }
    if (engine::Entity* shown = equipSkill.Get()) {
        if (Skill* old = EntryOf(shown)) Util::SetActive(old->spriteEquip.Get(), false);
        // Only a dropped copy belongs to the slot; an entry object set in another way is left
        // alive. The comparison keeps a drop of the same object from destroying what is about to
        // be equipped.
        if (isDrop && shown != dropped) Destroy(shown);
    }
    equipSkill = dropped;
    isDrop = true;
    SetSkill(*row);
    if (slotNo >= 0 && static_cast<size_t>(slotNo) < slots.size())
        slots[static_cast<size_t>(slotNo)] = row->Index;
    // Must come after SetSkill, which fills `skill` with the items already applied.
    if (UIWindowManager* manager = UIWindowManager::Get())
        if (UITopBar* hud = manager->FindWindow<UITopBar>(); hud && skill)
            hud->ChangeSkillButton(slotNo, *skill);
    Util::SetActive(entry->spriteEquip.Get(), true);
    // Hidden, not destroyed: equipSkill goes on pointing at it until another drop replaces it.
    Util::SetActive(dropped, false);
    // The list's own entries show what is equipped now, the one just dropped and the one it replaced.
    if (auto* lobby = GetComponentInParent<UILobby>(); lobby && lobby->skillInventory)
        lobby->skillInventory->RefreshMarks();
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::SkillSocket);
}

}  // namespace game
