/*
 * Keeps a grid of item entries in step with the profile's ItemList. Build adds an entry for each
 * owned item without looking for duplicates, so it belongs on an empty list; Refresh later appends
 * what is missing. Both go through Add and then lay the grid out.
 */
#include "game/ui/UIItemInventory.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "game/data/ItemDataAccess.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"
#include "game/ui/Item.h"

namespace game {

DESKRAID_COMPONENT(UIItemInventory, engine::Component, DESKRAID_FIELD(itemContainer),
                   DESKRAID_FIELD(uiScrollView), DESKRAID_FIELD(uiGrid))

void UIItemInventory::Build() {
    for (int32_t index : USER::INFO().ItemList) Add(index);
    if (uiGrid) uiGrid->LayOut();
}

void UIItemInventory::Refresh() {
    const auto& owned = USER::INFO().ItemList;
    // With 3 entries and 5 owned items the two missing ones are added; entries are never removed
    // here.
    if (itemList.size() >= owned.size()) return;
    for (int32_t index : owned)
        if (std::find(itemList.begin(), itemList.end(), index) == itemList.end()) Add(index);
    if (uiGrid) uiGrid->LayOut();
}

void UIItemInventory::Add(int32_t itemIndex) {
    const ItemData* row = ITEMDATA::GetData(itemIndex);
    if (!row || !itemContainer) return;
    engine::Transform* parent = uiGrid ? uiGrid->transform() : transform();
    engine::Entity* copy = engine::Spawn(*itemContainer, parent);
    Util::SetActive(copy, true);
    if (Item* entry = copy->GetComponent<Item>()) entry->Set(*row);
    // Recorded only once the entry exists, so an index without a data row stays out of the list.
    itemList.push_back(row->Index);
}

}  // namespace game
