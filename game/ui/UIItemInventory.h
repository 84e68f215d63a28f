#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"

namespace engine {
class Grid;
class ScrollView;
}  // namespace engine

namespace game {

// The lobby's list of owned items, in the order they were got. A refresh adds items got since; an item
// that went away stays listed until the scene reloads. Ids without an item row are skipped.
class UIItemInventory : public engine::Component {
public:
    std::vector<int32_t> itemList;
    engine::Ref<engine::Entity> itemContainer;
    engine::Ref<engine::ScrollView> uiScrollView;
    engine::Ref<engine::Grid> uiGrid;

    void Build();
    void Refresh();

private:
    void Add(int32_t itemIndex);
};

}  // namespace game
