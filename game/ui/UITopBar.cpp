#include "game/ui/UITopBar.h"

#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/PointerRouter.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/Format.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/stage/Event.h"
#include "game/stage/GameManager.h"
#include "game/stage/PlayerFSM.h"
#include "game/ui/BackKey.h"
#include "game/ui/ButtonBinding.h"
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

namespace {
void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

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
}

void UITopBar::Update() {
    const UserInfo& info = USER::INFO();
    if (labelSalary) labelSalary->text = Util::GetGameMoneyString(player ? player->salary : 0);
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
    if (engine::Input::KeyReleased(engine::KeyCode::Escape) && !platform::PlatformOverlay::BackKeyTaken())
        OnESC();
    // The attack key (Space, Enter, the pad's A) presses the attack button, look and sound included, but
    // only while the clock runs, as the button is covered by a window otherwise.
    GameManager* game = GameManager::INSTANCE();
    if (engine::Input::KeyPressed(engine::KeyCode::Space) && game && game->IsTimer && buttonAttack)
        engine::PointerRouter::SimulateClick(buttonAttack->entity());
}

void UITopBar::RemainTime(float time) {
    if (labelTime) labelTime->text = Util::GetTimeText(time);
}

void UITopBar::ShowFingerPoint() {
    Util::SetActive(goFingerPoint.Get(), true);
}

void UITopBar::ShowEventBoard() {
    if (!goEventRevenge) return;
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

void UITopBar::OnESC() {
    // The window on top takes the key; with none up a running stage pauses, and anything else (the two
    // seconds after a catch) lets it pass.
    if (BackKey::OnTopWindow()) return;
    GameManager* game = GameManager::INSTANCE();
    if (game && game->IsTimer) OnPauseButtonClicked();
}

}  // namespace game
