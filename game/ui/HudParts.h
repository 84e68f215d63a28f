#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {
class Entity;
class Label;
class Sprite;
class Transform;
}  // namespace engine

namespace game {

// The pieces the HUD's overlays built in code (the first stage's hints, the boss's banner) are made
// of, so they share one look: an object at a place in its parent's UI units, a sliced plate from the UI
// atlas, a plain (mark-up free) label.
engine::Entity* HudChild(engine::Transform* parent, const char* name, engine::Vec2 at);
engine::Sprite* HudPlate(engine::Entity* go, const char* sprite, int w, int h, int depth);
engine::Label* HudText(engine::Entity* go, int w, int h, int size, engine::Color color, int depth);

}  // namespace game
