#include "game/ui/UITopBar.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/WidgetLayer.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/Format.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/CatchShake.h"
#include "game/stage/Event.h"
#include "game/stage/FullScreenUtil.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/BackKey.h"
#include "game/ui/BossAlert.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/Controls.h"
#include "game/ui/PlayerMarker.h"
#include "game/ui/SalaryPopup.h"
#include "game/ui/StageHints.h"
#include "game/ui/UISkillButton.h"
#include "game/ui/UIWindowManager.h"
#include "platform/ui/PlatformOverlay.h"

namespace game {

DESKRAID_COMPONENT(UITopBar, UIWindow, DESKRAID_FIELD(labelStageName), DESKRAID_FIELD(labelSalary),
                   DESKRAID_FIELD(labelTotalSalary), DESKRAID_FIELD(labelGem), DESKRAID_FIELD(labelTime),
                   DESKRAID_FIELD(labelQualify), DESKRAID_FIELD(labelReview), DESKRAID_FIELD(buttonGem),
                   DESKRAID_FIELD(buttonPause), DESKRAID_FIELD(buttonAttack), DESKRAID_FIELD(goFingerPoint),
                   DESKRAID_FIELD(goEventRevenge), DESKRAID_FIELD(skillButtonList))
DESKRAID_METHOD(UITopBar, RefreshReview);
DESKRAID_METHOD(UITopBar, OnGemButtonClicked);
DESKRAID_METHOD(UITopBar, OnPauseButtonClicked);
DESKRAID_METHOD(UITopBar, OnAttackButtonClicked);
DESKRAID_METHOD(UITopBar, OnHintSkipClicked);

namespace {
void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

// Null without a game manager or a stage. The pointer leads into the stage's own Info, so fetch it
// again when needed instead of keeping it.
const StageData* CurrentStage() {
    GameManager* game = GameManager::INSTANCE();
    return game && game->stage ? &game->stage->Info : nullptr;
}

}  // namespace

void UITopBar::OnWindowCreated() {
    BindClick(buttonGem.Get(), this, "UITopBar", "OnGemButtonClicked");
    BindClick(buttonPause.Get(), this, "UITopBar", "OnPauseButtonClicked");
    BindClick(buttonAttack.Get(), this, "UITopBar", "OnAttackButtonClicked");
}

void UITopBar::Start() {
    if (engine::Entity* go = engine::Entity::Find(ObjectNames::Player))
        player = go->GetComponent<PlayerFSM>();
    if (const StageData* info = CurrentStage()) {
        if (labelStageName) labelStageName->text = STRING::GET(info->Name, "{0}");
        if (labelQualify) labelQualify->text = Util::GetGameMoneyString(info->Qualify);
    }
    itemCount = static_cast<int32_t>(USER::INFO().ItemList.size());
    CreateSkillButton();
    if (engine::Entity* cam = FullScreenUtil::MainCamera(); cam && !cam->GetComponent<CatchShake>())
        cam->AddComponent<CatchShake>();
    if (engine::Transform* panel = transform()->Find("Panel")) {
        marker_ = PlayerMarker::Create(panel);
        alert_ = BossAlert::Create(panel);
        if (StageHints* hints = StageHints::Create(panel)) {
            hints_ = hints;
            BindClick(hints->buttonSkip.Get(), this, "UITopBar", "OnHintSkipClicked");
        }
    }
}

void UITopBar::ShowPayouts() {
    const int64_t salary = player ? player->salary : 0;
    const int64_t won = salary - shownSalary_;
    shownSalary_ = salary;
    PlayerMarker* marker = marker_.Get();
    if (won <= 0 || !marker || !labelSalary) return;
    engine::Transform* panel = marker->transform()->parent();
    const engine::Vec3 head = marker->transform()->localPosition();
    const engine::Vec3 counter = panel->InverseTransformPoint(labelSalary->transform()->position());
    SalaryPopup::Create(panel, {head.x, head.y}, {counter.x, counter.y}, won);
}

void UITopBar::Update() {
    const UserInfo& info = USER::INFO();
    if (labelSalary) labelSalary->text = Util::GetGameMoneyString(player ? player->salary : 0);
    ShowPayouts();
    if (labelTotalSalary) labelTotalSalary->text = Util::GetGameMoneyString(info.TotalSalary);
    if (labelGem) labelGem->text = Format::Grouped(info.Cash);
    RefreshReview();

    const auto items = static_cast<int32_t>(info.ItemList.size());
    if (items != itemCount) {
        GameManager* game = GameManager::INSTANCE();
        const StageData* stage = CurrentStage();
        if (game && stage && game->TimeLimit == stage->TimeLimit) {
            CreateSkillButton();
            itemCount = items;
        }
    }

    // A platform screen (an ad, the leaderboard) up over the game keeps the back key for itself.
    if (Controls::BackReleased() && !platform::PlatformOverlay::BackKeyTaken()) OnESC();
    // Keys and the pad act only while the clock runs: the buttons are covered by a window otherwise.
    GameManager* game = GameManager::INSTANCE();
    if (game && game->IsTimer) OnControlKeys();
    ShowTouchControls(WantsTouchControls());
    ShowSkillKeys(engine::Input::lastUsed());
}

void UITopBar::ShowSkillKeys(engine::InputKind kind) {
    constexpr Control skills[] = {Control::Skill1, Control::Skill2, Control::Skill3};
    for (size_t i = 0; i < std::size(skills) && i < skillButtonList.size(); ++i) {
        engine::Entity* button = skillButtonList[i].Get();
        UISkillButton* skill = button ? button->GetComponent<UISkillButton>() : nullptr;
        if (!skill || !skill->labelKey) continue;
        // The pad's names while it is played with, the keyboard's otherwise (touch players have both).
        std::string caption =
            Controls::Caption(skills[i], kind == engine::InputKind::Pad ? kind : engine::InputKind::Keys);
        if (skill->labelKey->text != caption) skill->labelKey->text = std::move(caption);
    }
}

void UITopBar::OnControlKeys() {
    if (Controls::Pressed(Control::Attack)) OnAttackKey();
    if (Controls::Pressed(Control::Sit)) OnSitKey();
    constexpr Control skills[] = {Control::Skill1, Control::Skill2, Control::Skill3};
    for (size_t i = 0; i < std::size(skills) && i < skillButtonList.size(); ++i) {
        engine::Entity* button = skillButtonList[i].Get();
        if (Controls::Pressed(skills[i]) && button && button->IsActiveInTree())
            engine::PointerRouter::SimulateClick(button);
    }
}

void UITopBar::OnAttackKey() {
    // The key swings wherever the player stands, even beside a free desk: sitting has a key of its own,
    // so a press meant as a blow never seats him by surprise.
    if (goFingerPoint && goFingerPoint->IsActiveSelf()) goFingerPoint->SetActive(false);
    PlayerFSM* p = player.Get();
    if (!p) return;
    if (p->state == PlayerFSM::State::Sitdown) {
        p->StandUp();
        Play(eSoundType::Sitdown);
    } else if (p->state == PlayerFSM::State::Idle || p->state == PlayerFSM::State::Run) {
        p->Swing();
    }
}

void UITopBar::OnSitKey() {
    PlayerFSM* p = player.Get();
    if (!p || !p->IsCanSit) return;
    if (p->state == PlayerFSM::State::Idle || p->state == PlayerFSM::State::Run) p->Sitdown();
}

bool UITopBar::WantsTouchControls() {
    // A finger brings them back at once. The mouse does only once the keys have rested a while: a
    // player who walks with the keys and clicks the attack button must not see them blink at each click.
    const double now = engine::Time::realTimePrecise();
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch t = engine::Input::TouchAt(i);
        if (t.phase == engine::TouchPhase::Began && t.fingerId != 0) {
            keysSeenAt_ = -kKeysRest;
            return true;
        }
    }
    const bool walking = Controls::Held(Control::Up) || Controls::Held(Control::Down) ||
                         Controls::Held(Control::Left) || Controls::Held(Control::Right);
    if (engine::Input::lastUsed() != engine::InputKind::Pointer || walking) keysSeenAt_ = now;
    return now - keysSeenAt_ >= kKeysRest;
}

void UITopBar::ShowTouchControls(bool show) {
    // Hidden by look only: the joystick must go on reading the walking keys, and a touch brings both back.
    if (show == touchControlsShown) return;
    touchControlsShown = show;
    engine::Entity* stick = nullptr;
    if (engine::Transform* t = transform()->Find("Panel/JoyStickBG_Sprite")) stick = t->entity();
    // The finger points at the attack button; it fades with it.
    for (engine::Entity* go : {stick, buttonAttack ? buttonAttack->entity() : nullptr, goFingerPoint.Get()})
        if (engine::WidgetLayer* layer = FadeLayer(go)) layer->alpha = show ? 1.0f : 0.0f;
}

engine::WidgetLayer* UITopBar::FadeLayer(engine::Entity* go) {
    if (!go) return nullptr;
    if (auto* own = go->GetComponent<engine::WidgetLayer>()) return own;
    // A layer of its own at the depth of the one it was under, so the drawing order stays as it was.
    const engine::Transform* parent = go->transform()->parent();
    const engine::WidgetLayer* above = parent ? engine::WidgetLayer::Find(*parent->entity()) : nullptr;
    auto* layer = go->AddComponent<engine::WidgetLayer>();
    if (above) layer->depth = above->depth;
    return layer;
}

void UITopBar::RemainTime(float time) {
    if (labelTime) labelTime->text = Util::GetTimeText(time);
}

void UITopBar::ShowFingerPoint() {
    Util::SetActive(goFingerPoint.Get(), true);
}

void UITopBar::ShowEventBoard() {
    if (!goEventRevenge) return;
    // The board is set up before it is activated, so it does not appear with its earlier state.
    if (Event* board = goEventRevenge->GetComponent<Event>()) board->Init();
    Util::SetActive(goEventRevenge.Get(), true);
}

void UITopBar::EventAddCount() {
    if (!goEventRevenge) return;
    if (Event* board = goEventRevenge->GetComponent<Event>()) board->SetEventCount();
}

void UITopBar::CreateSkillButton() {
    const auto& slots = USER::INFO().SlotList;
    for (size_t i = 0; i < slots.size() && i < skillButtonList.size(); ++i) {
        engine::Entity* button = skillButtonList[i].Get();
        if (!button) continue;
        if (slots[i] == 0) {
            Util::SetActive(button, false);
            continue;
        }
        if (UISkillButton* skill = button->GetComponent<UISkillButton>()) skill->SetInfo(slots[i]);
        Util::SetActive(button, true);
    }
}

void UITopBar::ChangeSkillButton(int32_t slotNo, const EquipSkill& equipSkill) {
    if (slotNo < 0 || static_cast<size_t>(slotNo) >= skillButtonList.size()) return;
    engine::Entity* button = skillButtonList[static_cast<size_t>(slotNo)].Get();
    if (!button) return;
    if (UISkillButton* skill = button->GetComponent<UISkillButton>()) skill->SetInfo(equipSkill);
    Util::SetActive(button, true);
}

void UITopBar::RefreshReview() {
    if (labelReview) labelReview->text = Util::GetReviewText(USER::INFO().Review);
}

void UITopBar::OnGemButtonClicked() {
    // Under a window the HUD is covered; a click that still gets here (a key, a test) changes nothing.
    if (UIWindowManager* manager = UIWindowManager::Get(); manager && manager->TopOfStack()) return;
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UIShop);
    Play(eSoundType::Click);
}

void UITopBar::OnPauseButtonClicked() {
    // Only a running stage pauses: a finished clock must never start again from the pause window.
    GameManager* running = GameManager::INSTANCE();
    if (!running || !running->IsTimer) return;
    engine::Time::SetTimeScale(0);
    if (GameManager* game = GameManager::INSTANCE()) game->IsTimer = false;
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UIPause);
    Play(eSoundType::Click);
}

void UITopBar::OnAttackButtonClicked() {
    if (goFingerPoint && goFingerPoint->IsActiveSelf()) goFingerPoint->SetActive(false);
    PlayerFSM* p = player.Get();
    if (!p) return;
    switch (p->state) {
        case PlayerFSM::State::Idle:
        case PlayerFSM::State::Run:
            if (p->IsCanSit)
                p->Sitdown();
            else
                p->AttackNPC();
            break;
        case PlayerFSM::State::Sitdown:
            p->StandUp();
            Play(eSoundType::Sitdown);
            break;
        default:
            break;
    }
}

StageHints* UITopBar::hints() const {
    return hints_.Get();
}

BossAlert* UITopBar::alert() const {
    return alert_.Get();
}

void UITopBar::OnHintSkipClicked() {
    if (StageHints* hints = hints_.Get()) hints->Skip();
    Play(eSoundType::Click);
}

void UITopBar::OnESC() {
    // The window on top takes the key; with none up a running stage pauses, and anything else (the two
    // seconds after a catch) lets it pass.
    if (BackKey::OnTopWindow()) return;
    GameManager* game = GameManager::INSTANCE();
    if (game && game->IsTimer) OnPauseButtonClicked();
}

}  // namespace game
