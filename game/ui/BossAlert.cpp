#include "game/ui/BossAlert.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/STRING.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Names.h"
#include "game/stage/EnemyFSM.h"
#include "game/ui/HudParts.h"

namespace game {

namespace {
constexpr engine::Color kRed{0.9f, 0.08f, 0.05f, 1};
constexpr engine::Color kBannerText{1.0f, 0.92f, 0.88f, 1};
constexpr float kEdgeAlpha = 0.8f;
constexpr int kEdge = 30;                  // UI units
constexpr int kEdgeDepth = -30;            // under the top strip and every label
constexpr int kBannerDepth = 45;           // over the HUD's widgets
constexpr engine::Vec2 kBannerAt{0, 190};  // just under the top strip, clear of the pause button
constexpr int kBannerWidth = 640, kBannerHeight = 60;
constexpr float kFadeIn = 0.12f;

}  // namespace

BossAlert* BossAlert::Create(engine::Transform* parent) {
    engine::Entity* go = engine::Entity::Create("BossAlert", parent);
    auto* alert = go->AddComponent<BossAlert>();
    // The design size: the letterbox keeps the picture 16:9, so these four frame it at every window size.
    constexpr int w = 1280, h = 720;
    const struct {
        const char* name;
        engine::Vec2 at;
        int w, h;
    } edges[] = {{"Edge_Top", {0, (h - kEdge) / 2.0f}, w, kEdge},
                 {"Edge_Bottom", {0, -(h - kEdge) / 2.0f}, w, kEdge},
                 {"Edge_Left", {-(w - kEdge) / 2.0f, 0}, kEdge, h - 2 * kEdge},
                 {"Edge_Right", {(w - kEdge) / 2.0f, 0}, kEdge, h - 2 * kEdge}};
    for (size_t i = 0; i < alert->edges.size(); ++i) {
        engine::Sprite* s = HudPlate(HudChild(go->transform(), edges[i].name, edges[i].at), "white",
                                     edges[i].w, edges[i].h, kEdgeDepth);
        s->type = engine::SpriteType::Simple;
        alert->edges[i] = s;
    }
    alert->plate = HudPlate(HudChild(go->transform(), "Plate", kBannerAt), "panel_dark", kBannerWidth,
                            kBannerHeight, kBannerDepth);
    alert->label = HudText(HudChild(go->transform(), "Label_Alert", kBannerAt), kBannerWidth - 40,
                           kBannerHeight - 12, 28, kBannerText, kBannerDepth + 1);
    alert->Draw();
    return alert;
}

void BossAlert::Show(Kind kind) {
    shown_ = kind;
    age_ = 0;
    if (label && kind != Kind::None)
        label->text = STRING::GET(kind == Kind::Chase ? TextKeys::BossChase : TextKeys::BossRage, "{0}");
    Draw();
}

void BossAlert::Update() {
    // The stage is built before the HUD, so one look is enough; a floor without a boss never warns.
    if (!lookedUp_) {
        lookedUp_ = true;
        engine::Entity* go = engine::Entity::Find(ObjectNames::Enemy);
        if (EnemyFSM* boss = go ? go->GetComponent<EnemyFSM>() : nullptr) {
            boss_ = boss;
            chases_ = boss->chaseCount;
            rages_ = boss->rageCount;
        }
    }
    if (EnemyFSM* boss = boss_.Get()) {
        // The anger before a throw outranks the chase it belongs to.
        if (boss->rageCount != rages_)
            Show(Kind::Rage);
        else if (boss->chaseCount != chases_)
            Show(Kind::Chase);
        chases_ = boss->chaseCount;
        rages_ = boss->rageCount;
    }
    if (shown_ == Kind::None) return;
    // Stage time: a pause or a window holds the warning with the boss.
    age_ += engine::Time::deltaTime();
    if (age_ >= kSeconds) shown_ = Kind::None;
    Draw();
}

void BossAlert::Draw() {
    const bool on = shown_ != Kind::None;
    for (auto& e : edges)
        if (e) e->entity()->SetActive(on);
    if (plate) plate->entity()->SetActive(on);
    if (label) label->entity()->SetActive(on);
    if (!on) return;
    // In quickly, then out over the last half; the edge beats three times meanwhile.
    const float t = age_ / kSeconds;
    const float in = std::min(age_ / kFadeIn, 1.0f);
    const float out = t < 0.5f ? 1.0f : std::max(0.0f, 2.0f * (1.0f - t));
    const float beat = 0.75f + 0.25f * std::cos(t * 6.0f * 3.14159265f);
    for (auto& e : edges) {
        if (!e) continue;
        engine::Color c = kRed;
        c.a = kEdgeAlpha * in * out * beat;
        e->color = c;
    }
    if (plate) plate->SetAlpha(in * out);
    if (label) label->SetAlpha(in * out);
}

}  // namespace game
