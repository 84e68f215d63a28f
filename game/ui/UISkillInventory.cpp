/*
 * Builds the lobby's list of skill entries from the skill table and keeps their equipped marks in
 * step with the profile. Build sorts the rows and records a reference to each entry in `skills`;
 * RefreshMarks and Clear work through those references. Build only appends, so a filled list needs
 * Clear before it is built again.
 */
#include "game/ui/UISkillInventory.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "game/data/SkillDataAccess.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/ui/Skill.h"

namespace game {

DESKRAID_COMPONENT(UISkillInventory, engine::Component, DESKRAID_FIELD(skillContainer),
                   DESKRAID_FIELD(uiScrollView), DESKRAID_FIELD(uiGrid))

namespace {
// Exclusive bound: with everything unlocked, a skill of stage 11 is listed and one of stage 12 is
// left out altogether, not shown as locked.
constexpr int kBeyondLastStage = 12;
}

void UISkillInventory::Build() {
    auto* table = SKILLDATA::GetTable();
    if (!table || !skillContainer) return;
    User* user = User::INSTANCE();
    const bool unlockAll = user && user->IsChargeItem(eItemStringIndex::ITEM_UNLOCK_SKILL);
    const int stage = USER::INFO().StageID;
    std::vector<const SkillData*> unlocked, locked;
    for (const SkillData* row : table->DataList()) {
        if (unlockAll) {
            if (row->UnlockStage < kBeyondLastStage) unlocked.push_back(row);
        } else if (row->UnlockStage <= stage) {
            unlocked.push_back(row);
        } else {
            locked.push_back(row);
        }
    }
    // At stage 5, rows unlocking at 1, 3, 5, 7 and 9 come out as 5, 3, 1, 7, 9. The stable sort
    // keeps table order among skills of the same stage.
    std::stable_sort(unlocked.begin(), unlocked.end(),
                     [](const SkillData* a, const SkillData* b) { return a->UnlockStage > b->UnlockStage; });
    std::stable_sort(locked.begin(), locked.end(),
                     [](const SkillData* a, const SkillData* b) { return a->UnlockStage < b->UnlockStage; });
    unlocked.insert(unlocked.end(), locked.begin(), locked.end());

    engine::Transform* parent = uiGrid ? uiGrid->transform() : transform();
    for (const SkillData* row : unlocked) {
        engine::Entity* copy = engine::Spawn(*skillContainer, parent);
        Util::SetActive(copy, true);
        Skill* entry = copy->GetComponent<Skill>();
        if (!entry) continue;
        entry->Set(*row);
        skills.emplace_back(entry);
    }
    if (uiGrid) uiGrid->LayOut();
}

void UISkillInventory::RefreshMarks() {
    const auto& slots = USER::INFO().SlotList;
    for (auto& ref : skills)
        if (Skill* entry = ref.Get())
            Util::SetActive(entry->spriteEquip.Get(),
                            std::find(slots.begin(), slots.end(), entry->index) != slots.end());
}

void UISkillInventory::Clear() {
    for (auto& entry : skills)
        if (entry) {
            // Switched off first, so the entry is out of sight whenever its destruction takes
            // effect.
            entry->entity()->SetActive(false);
            Destroy(entry->entity());
        }
    skills.clear();
}

}  // namespace game
