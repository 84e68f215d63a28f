/*
 * Builds a payout's label and coin as children of one object and moves both from a single age.
 * Create places them at once by calling Update itself; each Update draws the current age first,
 * then either destroys the whole object or adds the frame's time.
 */
#include "game/ui/SalaryPopup.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/foundation/Util.h"

namespace game {

namespace {
constexpr engine::Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr int kDepth = 50;  // over the HUD's own widgets
constexpr float kCoinFlight = 0.6f;
}  // namespace

SalaryPopup* SalaryPopup::Create(engine::Transform* parent, engine::Vec2 from, engine::Vec2 to,
                                 int64_t amount) {
    engine::Entity* go = engine::Entity::Create("SalaryPopup", parent);
    auto* popup = go->AddComponent<SalaryPopup>();
    popup->from_ = from;
    popup->to_ = to;

    engine::Entity* text = engine::Entity::Create("Label_Amount", go->transform());
    auto* label = text->AddComponent<engine::Label>();
    label->text = "+" + Util::GetGameMoneyString(amount);
    label->fontSize = 30;
    label->width = 260;
    label->height = 42;
    label->color = kGold;
    label->markup = false;
    label->depth = kDepth;
    popup->amount_ = label;

    engine::Entity* coin = engine::Entity::Create("Coin", go->transform());
    auto* sprite = coin->AddComponent<engine::Sprite>();
    sprite->atlas = "UI";
    sprite->spriteName = "coin";
    sprite->width = 40;
    sprite->height = 40;
    sprite->depth = kDepth;
    popup->coin_ = sprite;
    // Puts both parts at `from` right away, as age_ is still 0 here; the call also adds this
    // frame's time to age_.
    popup->Update();
    return popup;
}

void SalaryPopup::Update() {
    // Clamped so a long last frame cannot lift the label past kRise or push its alpha below 0. At
    // t = 0.75 it is 52.5 units up with alpha 0.5.
    const float t = std::min(age_ / kSeconds, 1.0f);
    if (engine::Label* label = amount_.Get()) {
        label->transform()->SetLocalPosition({from_.x, from_.y + kRise * t, 0});
        // Full for the first half, then fading out.
        label->SetAlpha(t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
    }
    if (engine::Sprite* coin = coin_.Get()) {
        const float c = std::min(age_ / kCoinFlight, 1.0f);
        // Smoothstep, slow at both ends: c = 0.25 (0.15 s) gives about 0.16 of the way, c = 0.5
        // gives half.
        const float ease = c * c * (3 - 2 * c);
        const engine::Vec2 at = from_ + (to_ - from_) * ease;
        coin->transform()->SetLocalPosition({at.x, at.y, 0});
        // The coin disappears on arrival at 0.6 s, while the label goes on fading until 1 s.
        coin->entity()->SetActive(c < 1.0f);
    }
    if (age_ >= kSeconds) {
        engine::Destroy(entity());
        return;
    }
    age_ += engine::Time::deltaTime();
}

}  // namespace game
