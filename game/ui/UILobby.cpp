/*
 * Fills the lobby's money label, lists and skill slots on show, and routes its buttons to the
 * stage, the shop and other windows or services. Show builds the lists the first time and updates
 * them on later passes. Play goes one of three ways by the state of GameManager: reload the scene,
 * ask to resume, or start at once; the last two lead to StartPlay. The managers are looked up at
 * each use and a step whose manager is null is skipped.
 */
#include "game/ui/UILobby.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/DropZone.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/services/GameServicesManager.h"
#include "game/stage/GameManager.h"
#include "game/ui/Character.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/UICharacterSlot.h"
#include "game/ui/UIItemInventory.h"
#include "game/ui/UISkillInventory.h"
#include "game/ui/UISkillSlot.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UILobby, UIWindow, DESKRAID_FIELD(equipSkillList), DESKRAID_FIELD(spritePortrait),
                   DESKRAID_FIELD(labelName), DESKRAID_FIELD(labelGameMoney), DESKRAID_FIELD(buttonPlay),
                   DESKRAID_FIELD(buttonRank), DESKRAID_FIELD(buttonMission), DESKRAID_FIELD(buttonShop),
                   DESKRAID_FIELD(buttonSet), DESKRAID_FIELD(buttonAddSlot),
                   DESKRAID_FIELD(buttonShopGameMoney))
DESKRAID_METHOD(UILobby, OnPlayButtonClicked);
DESKRAID_METHOD(UILobby, OnRankButtonClicked);
DESKRAID_METHOD(UILobby, OnMissionButtonClicked);
DESKRAID_METHOD(UILobby, OnShopButtonClicked);
DESKRAID_METHOD(UILobby, OnSetButtonClicked);
DESKRAID_METHOD(UILobby, OnAddSlotButtonClicked);
DESKRAID_METHOD(UILobby, OnShopGameMoneyButtonClicked);
DESKRAID_METHOD(UILobby, OnChangeCharacter);

namespace {
void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}
bool Owns(eItemStringIndex item) {
    User* user = User::INSTANCE();
    return user && user->IsChargeItem(item);
}
}  // namespace

void UILobby::OnWindowCreated() {
    engine::Ref<UILobby> self(this);
    // Each click handler holds a Ref and checks it before the call, so a click does nothing once
    // the lobby no longer resolves. A button the layout leaves out is skipped.
    auto bind = [self](engine::Button* button, void (UILobby::*handler)()) {
        if (!button) return;
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonPlay.Get(), &UILobby::OnPlayButtonClicked);
    bind(buttonRank.Get(), &UILobby::OnRankButtonClicked);
    bind(buttonMission.Get(), &UILobby::OnMissionButtonClicked);
    bind(buttonShop.Get(), &UILobby::OnShopButtonClicked);
    bind(buttonSet.Get(), &UILobby::OnSetButtonClicked);
    bind(buttonAddSlot.Get(), &UILobby::OnAddSlotButtonClicked);
    bind(buttonShopGameMoney.Get(), &UILobby::OnShopGameMoneyButtonClicked);
}

void UILobby::Show() {
    // Back from a stage, the calm piece takes over again.
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlayBGMOnce(eBGMType::LobbyBGM, 1.0f);
    UIWindow::Show();
    if (labelGameMoney) labelGameMoney->text = Util::GetGameMoneyString(USER::INFO().GameMoney);
    const bool first = !listsFound_;
    if (first) {
        // Set before the lookups, so a list that isn't found on the first show is not searched for
        // again.
        listsFound_ = true;
        charInventory = GetComponentInChildren<UICharacterSlot>(true);
        skillInventory = GetComponentInChildren<UISkillInventory>(true);
        itemInventory = GetComponentInChildren<UIItemInventory>(true);
    }
    if (UICharacterSlot* chars = charInventory.Get()) {
        if (first) {
            chars->Build(this);
        } else if (Owns(eItemStringIndex::ITEM_NO_AD)) {
            // Ownership is asked again on each later show. While the item is owned the list is
            // cleared and rebuilt every time, not just on the show after it was bought.
            chars->Clear();
            chars->Build(this);
        }
    }
    // The slots first: the skill entries tell the slots which of them stands for their skill.
    SetupSlots();
    if (UISkillInventory* skills = skillInventory.Get()) {
        if (first) {
            skills->Build();
        } else if (Owns(eItemStringIndex::ITEM_UNLOCK_SKILL)) {
            skills->Clear();
            skills->Build();
        }
    }
    if (UIItemInventory* items = itemInventory.Get()) {
        if (first)
            items->Build();
        else
            items->Refresh();
    }
}

void UILobby::SetupSlots() {
    size_t inUse = 2;
    if (Owns(eItemStringIndex::ITEM_UNLOCK_SLOT)) {
        Util::SetActive(buttonAddSlot ? buttonAddSlot->entity() : nullptr, false);
        if (equipSkillList.size() > 2)
            if (UISkillSlot* third = equipSkillList[2].Get()) {
                // Show runs this every time, so without the check the slot would gather one more
                // DropZone per show.
                if (!third->GetComponent<engine::DropZone>())
                    third->entity()->AddComponent<engine::DropZone>();
                if (auto* sprite = third->GetComponent<engine::Sprite>()) {
                    sprite->color = engine::Color::white();
                    sprite->isGray = false;
                }
            }
        inUse = 3;
    }
    // An id of 0 means no skill, and such a slot is left as it is, not cleared. With ids 5, 0 and
    // 7, the first slot gets 5 and the third gets 7 only when inUse is 3. The loop also stops at
    // the end of the shorter list.
    const auto& slots = USER::INFO().SlotList;
    for (size_t i = 0; i < inUse && i < equipSkillList.size() && i < slots.size(); ++i)
        if (UISkillSlot* slot = equipSkillList[i].Get(); slot && slots[i] != 0) slot->SetSkill(slots[i]);
}

void UILobby::OnPlayButtonClicked() {
    Play(eSoundType::Click);
    GameManager* game = GameManager::Existing();
    // This comes before the pause check because a judged stage can also have time run off its
    // clock, and would otherwise be offered for resuming.
    if (game && game->IsJudged) {
        // The stage under the lobby is over: the next one is built by a fresh scene.
        if (User* user = User::INSTANCE()) user->SaveData();
        GameManager::LoadScene();
        return;
    }
    // A clock below the stage's full limit means play had begun: 42 left of 60 asks first, while
    // an untouched 60 of 60, or no stage, starts at once.
    const bool paused = game && game->stage && game->TimeLimit < game->stage->Info.TimeLimit;
    if (!paused) {
        StartPlay();
        return;
    }
    // A stage left through the pause window goes on where it stopped; the player is told so first.
    engine::Ref<UILobby> self(this);
    // The answer comes through the callback, so the Ref is checked again there. A result other
    // than OK leaves the lobby open.
    MESSAGE::Show(eMessageType::OKCancel, STRING::GET("text_ui_msg_stage_resume", "{0}"),
                  [self](eMessageResultType result) {
                      if (self && result == eMessageResultType::OK) self->StartPlay();
                  });
}

void UILobby::StartPlay() {
    if (UIWindowManager* manager = UIWindowManager::Get()) {
        manager->CloseWindow(eUIWindowType::UILobby);
        manager->ShowWindow(eUIWindowType::UICount);
    }
    // Outside the manager check, so the profile is saved even when there are no windows to switch.
    if (User* user = User::INSTANCE()) user->SaveData();
}

void UILobby::OnRankButtonClicked() {
    if (GameServicesManager* services = GameServicesManager::INSTANCE()) services->OpenLeaderboard();
    Play(eSoundType::Click);
}

void UILobby::OnMissionButtonClicked() {
    if (GameServicesManager* services = GameServicesManager::INSTANCE()) services->OpenAchievements();
    Play(eSoundType::Click);
}

// The three shop buttons share this. The second argument to ShowWindow names the window being
// left.
void UILobby::ToShop() {
    if (UIWindowManager* manager = UIWindowManager::Get()) {
        manager->CloseWindow(eUIWindowType::UILobby);
        manager->ShowWindow(eUIWindowType::UIShop, eUIWindowType::UILobby);
    }
    Play(eSoundType::Click);
}

void UILobby::OnShopButtonClicked() {
    ToShop();
}
void UILobby::OnAddSlotButtonClicked() {
    ToShop();
}
void UILobby::OnShopGameMoneyButtonClicked() {
    ToShop();
}

void UILobby::OnSetButtonClicked() {
    // The lobby isn't closed here, so the settings open on top of it.
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UISet);
    Play(eSoundType::Click);
}

void UILobby::OnChangeCharacter() {
    engine::Toggle* toggle = engine::Toggle::current.Get();
    if (!toggle || !toggle->value) return;
    Character* entry = toggle->GetComponent<Character>();
    if (!entry || !entry->Info) return;
    const CharData& row = *entry->Info;
    if (spritePortrait) spritePortrait->spriteName = row.Portait;
    if (labelName) labelName->text = STRING::GET(row.Name, "{0}");
    User* user = User::INSTANCE();
    // Picking the character already in use refreshes the portrait and name but changes nothing in
    // the profile and plays no sound.
    if (user && row.Index != user->Info.CharID) {
        user->ChangeCharacter(row);
        Play(eSoundType::Select);
    }
}

}  // namespace game
