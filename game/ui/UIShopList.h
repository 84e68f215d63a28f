#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/foundation/ProfileEnums.h"

namespace engine {
class Grid;
class ScrollView;
class Toggle;
}  // namespace engine

namespace game {

class UIShopItem;

// One list of the shop, built once on its first frame: with itemType Item the items sold for gems (item
// rows of buy type Gem), with GameMoney the gem offers paid with game money (shop rows of buy type
// GameMoney). Rows of other buy types are never listed. `tab` is the toggle that shows the list.
class UIShopList : public engine::Component {
public:
    eItemType itemType = eItemType::Item;
    engine::Ref<engine::Entity> container;
    engine::Ref<engine::ScrollView> uiScrollView;
    engine::Ref<engine::Grid> uiGrid;
    engine::Ref<engine::Toggle> tab;

    void Start() override;

private:
    void Add(const std::function<void(UIShopItem&)>& set);
    bool built_ = false;
};

}  // namespace game
