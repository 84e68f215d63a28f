#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"

namespace engine {
class Grid;
class ScrollView;
}  // namespace engine

namespace game {

class Character;

// The lobby's character list: one entry per row of the character table, in table order. Each entry's
// toggle reports to the lobby's OnChangeCharacter.
class UICharacterSlot : public engine::Component {
public:
    std::vector<engine::Ref<Character>> chars;
    engine::Ref<engine::Entity> charContainer;
    engine::Ref<engine::ScrollView> uiScrollView;
    engine::Ref<engine::Grid> uiGrid;

    void Build(engine::Component* lobby);
    // Destroys every entry.
    void Clear();
};

}  // namespace game
