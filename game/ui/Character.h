#pragma once
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/data/CharData.h"

namespace engine {
class Sprite;
}

namespace game {

// One entry of the lobby's character list, on a toggle. A character the profile does not own has its
// toggle disabled, its icon grey and no selection mark; the current character's toggle is switched on
// with its change event, which the lobby's OnChangeCharacter answers.
class Character : public engine::Component {
public:
    std::optional<CharData> Info;
    engine::Ref<engine::Sprite> spriteIcon;
    engine::Ref<engine::Sprite> spriteSelected;

    void Set(const CharData& info);
};

}  // namespace game
