#pragma once
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "game/foundation/UiEnums.h"

namespace game {

// One registry entry of a window manager: the window type and its window once created. The scene owns
// the window object; the entry only points at it, so a window gone with its scene reads as empty.
struct UIWindowData {
    explicit UIWindowData(eUIWindowType type) : WindowType(type) {}

    eUIWindowType WindowType;
    engine::Ref<engine::Entity> Instance;
};

}  // namespace game
