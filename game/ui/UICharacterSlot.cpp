/*
 * Fills the lobby's character list with copies of a template entry and empties it again. Build
 * appends to chars and never clears it, so Clear has to come before a rebuild or the list holds
 * every character twice.
 */
#include "game/ui/UICharacterSlot.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Grid.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "game/data/CharDataAccess.h"
#include "game/foundation/Util.h"
#include "game/ui/Character.h"

namespace game {

DESKRAID_COMPONENT(UICharacterSlot, engine::Component, DESKRAID_FIELD(charContainer),
                   DESKRAID_FIELD(uiScrollView), DESKRAID_FIELD(uiGrid))

void UICharacterSlot::Build(engine::Component* lobby) {
    auto* table = CHARDATA::GetTable();
    if (!table || !charContainer) return;
    engine::Transform* parent = uiGrid ? uiGrid->transform() : transform();
    for (const CharData* row : table->DataList()) {
        engine::Entity* copy = engine::Spawn(*charContainer, parent);
        // Activated explicitly, so the template itself may be kept inactive in the layout.
        Util::SetActive(copy, true);
        Character* entry = copy->GetComponent<Character>();
        if (!entry) continue;
        if (auto* toggle = copy->GetComponent<engine::Toggle>(); toggle && lobby)
            engine::MethodCall::Add(toggle->onChange, engine::MethodCall(lobby, "OnChangeCharacter"));
        entry->Set(*row);
        chars.emplace_back(entry);
    }
    // Laid out once, after the last copy, so the grid places the complete list.
    if (uiGrid) uiGrid->LayOut();
}

void UICharacterSlot::Clear() {
    // An entry destroyed elsewhere leaves an empty reference, which is skipped.
    for (auto& entry : chars)
        if (entry) {
            // Out of the grid at once, so the rebuilt list is laid out without the old entries.
            entry->entity()->SetActive(false);
            Destroy(entry->entity());
        }
    chars.clear();
}

}  // namespace game
