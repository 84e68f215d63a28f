/*
 * Fills one shop list by cloning a template entry for each data row that matches. Start picks the
 * table by itemType and gives Add a callback that writes the row into the new entry. Add spawns
 * the clone, switches it on, runs the callback and lays the list out again, so entries follow the
 * order of their table.
 */
#include "game/ui/UIShopList.h"

#include <functional>

#include "engine/resources/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/ShopDataAccess.h"
#include "game/foundation/Util.h"
#include "game/ui/UIShopItem.h"

namespace game {

DESKRAID_COMPONENT(UIShopList, engine::Component, DESKRAID_FIELD(itemType), DESKRAID_FIELD(container),
                   DESKRAID_FIELD(uiScrollView), DESKRAID_FIELD(uiGrid), DESKRAID_FIELD(tab))

void UIShopList::Start() {
    // Keeps a repeated Start from listing the rows twice, since Add only appends.
    if (built_) return;
    built_ = true;
    if (itemType == eItemType::Item) {
        if (auto* table = ITEMDATA::GetTable())
            for (const ItemData* row : table->DataList())
                if (row->BuyType == eBuyType::Gem) Add([row](UIShopItem& entry) { entry.SetItem(*row); });
    } else if (itemType == eItemType::GameMoney) {
        if (auto* table = SHOPDATA::GetTable())
            for (const ShopData* row : table->DataList())
                if (row->BuyType == eBuyType::GameMoney)
                    Add([row](UIShopItem& entry) { entry.SetShop(*row); });
    }
}

// `set` is called before Add returns and is not kept, so the lambdas need to capture just the row
// pointer.
void UIShopList::Add(const std::function<void(UIShopItem&)>& set) {
    if (!container) return;
    engine::Transform* parent = uiGrid ? uiGrid->transform() : transform();
    engine::Entity* copy = engine::Spawn(*container, parent);
    Util::SetActive(copy, true);
    if (auto* entry = copy->GetComponent<UIShopItem>()) set(*entry);
    if (uiGrid) uiGrid->LayOut();
    if (uiScrollView) uiScrollView->ScrollToStart();
}

}  // namespace game
