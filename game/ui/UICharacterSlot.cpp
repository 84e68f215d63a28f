/*
 * Builds the character list by copying a template object for each table row, hooking its toggle to
 * the lobby and letting Character::Set fill it. The entries are remembered in chars, which Clear
 * uses to take them down. Build appends to that list, so Clear has to come before a rebuild.
 */
#include "game/ui/UICharacterSlot.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIToggle.h"
#include "game/data/CHARDATA.h"
#include "game/foundation/Util.h"
#include "game/ui/Character.h"

namespace game {

DESKRAID_COMPONENT(UICharacterSlot, engine::Component, DESKRAID_FIELD(charContainer), DESKRAID_FIELD(uiScrollView),
                   DESKRAID_FIELD(uiGrid))

void UICharacterSlot::Build(engine::Component* lobby) {
    auto* table = CHARDATA::GetTable();
    if (!table || !charContainer) return;
    // Without a grid the copies hang directly under this object and are not arranged.
    engine::Transform* parent = uiGrid ? uiGrid->transform() : transform();
    for (const CharData* row : table->DataList()) {
        engine::GameObject* copy = engine::Instantiate(*charContainer, parent);
        // Makes the copy visible even when the template itself is kept inactive in the layout.
        Util::SetActive(copy, true);
        Character* entry = copy->GetComponent<Character>();
        if (!entry) continue;
        if (auto* toggle = copy->GetComponent<engine::UIToggle>(); toggle && lobby)
            engine::EventDelegate::Add(toggle->onChange, engine::EventDelegate(lobby, "OnChangeCharacter"));
        // Runs after the listener is added, so Set must not let its initial toggle state count as
        // a choice by the player.
        entry->Set(*row);
        chars.emplace_back(entry);
    }
    // One layout pass after the loop places the finished list, instead of one for every entry
    // added.
    if (uiGrid) uiGrid->Reposition();
}

void UICharacterSlot::Clear() {
    for (auto& entry : chars)
        if (entry) {
            // Out of the grid at once, so the rebuilt list is laid out without the old entries.
            entry->gameObject()->SetActive(false);
            Destroy(entry->gameObject());
        }
    // Drops the references to the destroyed entries so the next Build starts from an empty list.
    chars.clear();
}

}  // namespace game
