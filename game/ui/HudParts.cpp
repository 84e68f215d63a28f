/*
 * Small builders for HUD overlays: HudChild makes the object, then HudPlate or HudText attaches a
 * widget to it and hands it back, so the caller can set what is left, such as the label's text.
 */
#include "game/ui/HudParts.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace game {

engine::Entity* HudChild(engine::Transform* parent, const char* name, engine::Vec2 at) {
    engine::Entity* go = engine::Entity::Create(name, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

engine::Sprite* HudPlate(engine::Entity* go, const char* sprite, int w, int h, int depth) {
    auto* s = go->AddComponent<engine::Sprite>();
    s->atlas = "UI";
    s->spriteName = sprite;
    // Sliced drawing keeps the sprite's borders unstretched, so one small image serves plates of
    // different sizes.
    s->type = engine::SpriteType::Sliced;
    s->width = w;
    s->height = h;
    s->depth = depth;
    return s;
}

engine::Label* HudText(engine::Entity* go, int w, int h, int size, engine::Color color, int depth) {
    auto* l = go->AddComponent<engine::Label>();
    l->width = w;
    l->height = h;
    l->fontSize = size;
    l->color = color;
    l->markup = false;
    l->depth = depth;
    return l;
}

}  // namespace game
