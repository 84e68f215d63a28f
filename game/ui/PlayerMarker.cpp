#include "game/ui/PlayerMarker.h"

#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "game/data/STRING.h"
#include "game/foundation/Names.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/PlayerFSM.h"
#include "game/stage/Projectile.h"

namespace game {

namespace {
constexpr engine::Color kYellow{1.0f, 0.85f, 0.2f, 1};
constexpr float kAboveHead = 34;  // UI units from the head to the arrow's centre
constexpr float kBelowFeet = 26;  // and from the feet, when it has to point up from below
// The bottom of the HUD's top strip in the panel's units: a marker reaching above it would cover the
// salary labels, so near the top it goes under the player instead.
constexpr float kTopStripBottom = 240;

engine::Label* AddLabel(engine::Transform* parent, const char* objectName, int size, engine::Vec2 at) {
    engine::Entity* go = engine::Entity::Create(objectName, parent);
    go->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* label = go->AddComponent<engine::Label>();
    label->fontSize = size;
    label->width = 160;
    label->height = size + 12;
    label->color = kYellow;
    label->markup = false;
    label->depth = 1;
    return label;
}

// A dark plate behind the marker, so its yellow reads over a light floor as over a dark desk.
engine::Sprite* AddPlate(engine::Transform* parent) {
    engine::Entity* go = engine::Entity::Create("Plate", parent);
    auto* plate = go->AddComponent<engine::Sprite>();
    plate->atlas = "UI";
    plate->spriteName = "badge_dark";
    plate->width = 40;
    plate->height = 36;
    return plate;
}
}  // namespace

PlayerMarker* PlayerMarker::Create(engine::Transform* parent) {
    engine::Entity* go = engine::Entity::Create("PlayerMarker", parent);
    auto* marker = go->AddComponent<PlayerMarker>();
    marker->plate = AddPlate(go->transform());
    marker->arrow = AddLabel(go->transform(), "Arrow", 26, {0, 0});
    marker->arrow->text = "\u25BC";
    marker->name = AddLabel(go->transform(), "Label_You", 22, {0, 28});
    marker->name->text = STRING::GET("text_ui_you", "{0}");
    marker->plate->entity()->SetActive(false);
    marker->arrow->entity()->SetActive(false);
    marker->name->entity()->SetActive(false);
    return marker;
}

void PlayerMarker::AfterUpdate() {
    // The character model comes after the HUD; until its head is found the marker waits, hidden.
    if (!head_) {
        engine::Entity* player = engine::Entity::Find(ObjectNames::Player);
        engine::Transform* t = player ? player->transform()->Find(Projectile::PlayerHeadNode) : nullptr;
        if (!t) return;
        head_ = t;
        feet_ = player->transform();
        player_ = player->GetComponent<PlayerFSM>();
        named_ = USER::INFO().StageID <= kNamedStages;
        if (arrow) arrow->entity()->SetActive(true);
        if (name) name->entity()->SetActive(named_);
        if (plate) plate->entity()->SetActive(true);
        Lay(false);
    }
    engine::Camera* cam = engine::Camera::main();
    engine::ScreenRoot* root = engine::ScreenRoot::instance();
    engine::Transform* parent = transform()->parent();
    if (!cam || !root || !parent || !head_ || !feet_) return;
    // While he is caught the grade's window is the news; the marker must not lie over it.
    const bool caught = player_ && player_->state == PlayerFSM::State::Die;
    if (caught != hidden_) Hide(caught);
    if (caught) return;
    const auto toUi = [&](engine::Vec3 world) {
        const engine::Vec3 px = cam->WorldToScreen(world);
        return root->ScreenToUI({px.x, px.y});
    };
    engine::Vec2 at = toUi(head_->position());
    at.y += kAboveHead;
    const bool below = at.y + Reach() > kTopStripBottom;
    if (below) {
        at = toUi(feet_->position());
        at.y -= kBelowFeet;
    }
    if (below != below_) Lay(below);
    // The HUD's panel sits at the root's centre at scale 1, so UI units are its local units.
    transform()->SetPosition(root->UIToWorld(at, 0));
    const engine::Vec3 local = transform()->localPosition();
    transform()->SetLocalPosition({local.x, local.y, 0});
}

void PlayerMarker::Hide(bool hide) {
    hidden_ = hide;
    if (arrow) arrow->entity()->SetActive(!hide);
    if (name) name->entity()->SetActive(!hide && named_);
    if (plate) plate->entity()->SetActive(!hide);
}

float PlayerMarker::Reach() const {
    // From the arrow's centre to the plate's top edge, when it sits above the head.
    return named_ ? 14.0f + 34.0f : 18.0f;
}

void PlayerMarker::Lay(bool below) {
    below_ = below;
    // Above the head the arrow points down with the name over it; under the feet it points up with
    // the name beneath, so the name is always the far end from the player.
    const float side = below ? -1.0f : 1.0f;
    if (arrow) arrow->text = below ? "\u25B2" : "\u25BC";
    if (name) name->transform()->SetLocalPosition({0, 28 * side, 0});
    if (plate) {
        plate->width = named_ ? 96 : 40;
        plate->height = named_ ? 68 : 36;
        plate->transform()->SetLocalPosition({0, named_ ? 14.0f * side : 0.0f, 0});
    }
}

}  // namespace game
