#pragma once
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/data/ItemData.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace game {

// One entry of the lobby's list of owned items.
class Item : public engine::Component {
public:
    std::optional<ItemData> Info;
    engine::Ref<engine::Label> labelName;
    engine::Ref<engine::Label> labelDesc;
    engine::Ref<engine::Sprite> spriteIcon;

    void Set(const ItemData& info);
};

}  // namespace game
