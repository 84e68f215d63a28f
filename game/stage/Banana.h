#pragma once
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}

namespace game {

// The banana trap ("SKILL.BANANA"). The first boss contact switches its volume off, so it trips him once,
// plays "Active" and removes the banana two seconds later; the boss does the tumbling himself.
class Banana : public engine::Component {
public:
    static constexpr float DestroyDelay = 2.0f;
    static constexpr std::string_view ACTIVE = "Active";

    engine::Ref<engine::Animation> ani;

    void Start() override;
    void OnOverlapBegin(engine::Collider* other) override;
};

}  // namespace game
