#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/ProfileEnums.h"

namespace engine {
class UIGrid;
class UIScrollView;
class UIToggle;
}  // namespace engine

namespace game {

class UIShopItem;

// One list of the shop, built once on its first frame: with itemType Item the items sold for gems (item
// rows of buy type Gem), with GameMoney the gem offers paid with game money (shop rows of buy type
// GameMoney). Rows of other buy types are never listed. `tab` is the toggle that shows the list.
class UIShopList : public engine::Component {
public:
    eItemType itemType = eItemType::Item;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::UIScrollView> uiScrollView;
    engine::Ref<engine::UIGrid> uiGrid;
    engine::Ref<engine::UIToggle> tab;

    void Start() override;

private:
    void Add(const std::function<void(UIShopItem&)>& set);
    bool built_ = false;
};

}  // namespace game
