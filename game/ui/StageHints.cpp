/*
 * Leads a new player through the first stage's hints as a small state machine. Create builds the
 * plate only on that stage and while a step is left. Update then moves the plate out of the
 * player's way and, while the clock runs, asks Done whether the step is met. After creation every
 * step change goes through GoTo, which clears the step's progress, saves and redraws, so the
 * screen and the preferences agree.
 */
#include "game/ui/StageHints.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "game/data/STRING.h"
#include "game/data/TextKeys.h"
#include "game/foundation/Format.h"
#include "game/foundation/Names.h"
#include "game/profile/UserAccess.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/Controls.h"
#include "game/ui/HudParts.h"

namespace game {

namespace {
constexpr int kDepth = 40;  // over the HUD's own widgets, under the floating payouts
// Low is clear of the joystick, the skills and the attack button; a plate this far from the player's
// feet (in UI units) leaves him in sight, and the margin keeps it from flitting at the boundary.
constexpr float kClearance = 110, kMargin = 40;
constexpr int kPlateWidth = 720, kPlateHeight = 80;  // two lines of 22 px fit
constexpr int kSkipWidth = 120;
constexpr engine::Color kText{1.0f, 0.95f, 0.75f, 1};

bool ClockRuns() {
    GameManager* game = GameManager::Existing();
    return game && game->IsTimer;
}
}  // namespace

StageHints::Step StageHints::Stored() {
    const int v = engine::Preferences::GetInt(kPrefsKey, 0);
    // The value comes from saved preferences, so it is clamped before the cast: a stored 7 reads
    // as Done (3), a -2 as Walk (0).
    return static_cast<Step>(std::clamp(v, 0, static_cast<int>(Step::Done)));
}

StageHints* StageHints::Create(engine::Transform* parent) {
    if (USER::INFO().StageID != kStage || Stored() == Step::Done) return nullptr;
    engine::Entity* go = HudChild(parent, "StageHints", kLow);
    auto* hints = go->AddComponent<StageHints>();
    hints->step_ = Stored();
    hints->plate =
        HudPlate(HudChild(go->transform(), "Plate", {0, 0}), "panel_dark", kPlateWidth, kPlateHeight, kDepth);
    // Shifted left by half the button's width to share the plate with it: 570 wide around x = -60
    // gives -345 to 225, and the 120 wide button around x = 292 starts at 232.
    hints->label = HudText(HudChild(go->transform(), "Label_Hint", {-kSkipWidth / 2.0f, 0}),
                           kPlateWidth - kSkipWidth - 30, kPlateHeight - 12, 22, kText, kDepth + 1);

    engine::Entity* skip =
        HudChild(go->transform(), "Button_Skip", {kPlateWidth / 2.0f - kSkipWidth / 2.0f - 8, 0});
    HudPlate(skip, "badge_dark", kSkipWidth, 48, kDepth + 1);
    hints->buttonSkip = skip->AddComponent<engine::Button>();
    engine::Label* skipText =
        HudText(HudChild(skip->transform(), "Label", {0, 0}), kSkipWidth - 16, 36, 18, kText, kDepth + 2);
    skipText->text = STRING::GET(TextKeys::HintSkip, "{0}");
    hints->Show();
    return hints;
}

void StageHints::Skip() {
    GoTo(Step::Done);
}

void StageHints::GoTo(Step step) {
    step_ = step;
    walked_ = 0;
    lastKnown_ = false;
    // -1 marks the pay baseline as unread. Done takes it on the step's first counted frame, so pay
    // earned earlier does not complete the step.
    salaryAtStep_ = -1;
    Store();
    Show();
}

void StageHints::Store() const {
    engine::Preferences::SetInt(kPrefsKey, static_cast<int>(step_));
    engine::Preferences::Save();
}

void StageHints::Advance() {
    GoTo(static_cast<Step>(static_cast<int>(step_) + 1));
}

void StageHints::Show() {
    if (step_ == Step::Done) {
        entity()->SetActive(false);
        return;
    }
    if (!entity()->IsActiveSelf()) entity()->SetActive(true);
    // The key names follow the device in hand: a pad player reads the pad's buttons.
    const engine::InputKind kind = engine::Input::lastUsed() == engine::InputKind::Pad
                                       ? engine::InputKind::Pad
                                       : engine::InputKind::Keys;
    // Keeps the device itself, not the kind chosen above: Update compares it with lastUsed, and a
    // device that is neither pad nor keys would otherwise cause a redraw every frame.
    shownFor_ = engine::Input::lastUsed();
    std::string text;
    switch (step_) {
        case Step::Walk:
            text = Format::Apply(STRING::GET(TextKeys::HintWalk, "{0}"),
                                 {Controls::Caption(Control::Attack, kind)});
            break;
        case Step::Strike:
            text = STRING::GET(TextKeys::HintStrike, "{0}");
            break;
        case Step::Sit:
            text =
                Format::Apply(STRING::GET(TextKeys::HintSit, "{0}"), {Controls::Caption(Control::Sit, kind)});
            break;
        case Step::Done:
            break;
    }
    if (label && label->text != text) label->text = std::move(text);
}

// Has side effects: it gathers the step's progress as well as testing it, so Update calls it once
// per counted frame.
bool StageHints::Done(PlayerFSM& p) {
    switch (step_) {
        case Step::Walk: {
            const engine::Vec3 at = p.transform()->position();
            if (p.state == PlayerFSM::State::Run && lastKnown_)
                walked_ += engine::Vec3::Distance(at, lastAt_);
            // Updated even when the player is not running, so ground covered in another state is
            // not added to the next running frame.
            lastAt_ = at;
            lastKnown_ = true;
            return walked_ >= kWalkDistance;
        }
        case Step::Strike:
            if (salaryAtStep_ < 0) salaryAtStep_ = p.salary;
            return p.salary > salaryAtStep_;
        case Step::Sit:
            return p.state == PlayerFSM::State::Sitdown;
        case Step::Done:
            return false;
    }
    return false;
}

void StageHints::Update() {
    if (!lookedUp_) {
        lookedUp_ = true;
        if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
            player_ = go->GetComponent<PlayerFSM>();
    }
    if (engine::Input::lastUsed() != shownFor_) Show();
    PlayerFSM* p = player_.Get();
    // Placed from the count-down on, so the plate does not jump away once play starts.
    if (p) KeepClearOf(*p);
    if (!p || !ClockRuns()) {
        // Drops the last position, so a move made while the clock stood still is not counted as
        // walking in one jump.
        lastKnown_ = false;
        return;
    }
    if (Done(*p)) Advance();
}

void StageHints::KeepClearOf(const PlayerFSM& player) {
    engine::Camera* cam = engine::Camera::main();
    engine::ScreenRoot* root = engine::ScreenRoot::instance();
    if (!cam || !root) return;
    const engine::Vec3 px = cam->WorldToScreen(player.transform()->position());
    const float y = root->ScreenToUI({px.x, px.y}).y;
    const engine::Vec2 here = high_ ? kHigh : kLow, there = high_ ? kLow : kHigh;
    // Only the height matters. From low (-150) the plate leaves once the player's y rises no
    // higher than about -40: at -100 he is 50 away, and 210 from the high place. From high (110)
    // it returns only above 0. Between -40 and 0 it stays where it is, which stops flicker.
    if (std::abs(y - here.y) >= kClearance || std::abs(y - there.y) < std::abs(y - here.y) + kMargin) return;
    high_ = !high_;
    transform()->SetLocalPosition({there.x, there.y, 0});
}

}  // namespace game
