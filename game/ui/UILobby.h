#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

namespace game {

class UICharacterSlot;
class UIItemInventory;
class UISkillInventory;
class UISkillSlot;

// The lobby before a stage: the character list, the owned items, the skill list and the skill slots
// the skills are dragged onto, and the buttons to play, to the leaderboard, the achievements, the shop
// and the settings.
//
// Rules worth knowing:
// - The lists are found and built on the first show. Later shows rebuild the characters only with
//   ITEM_NO_AD owned and the skills only with ITEM_UNLOCK_SKILL owned, and add newly owned items.
// - Equipping changes UserInfo.SlotList at once; Play saves the profile before the count-down.
// - Two slots are in use; ITEM_UNLOCK_SLOT makes the third one a drop target and hides the add-slot
//   button.
class UILobby : public UIWindow {
public:
    engine::Ref<UICharacterSlot> charInventory;
    engine::Ref<UIItemInventory> itemInventory;
    engine::Ref<UISkillInventory> skillInventory;
    std::vector<engine::Ref<UISkillSlot>> equipSkillList;
    engine::Ref<engine::Sprite> spritePortrait;
    engine::Ref<engine::Label> labelName;
    engine::Ref<engine::Label> labelGameMoney;
    engine::Ref<engine::Button> buttonPlay;
    engine::Ref<engine::Button> buttonRank;
    engine::Ref<engine::Button> buttonMission;
    engine::Ref<engine::Button> buttonShop;
    engine::Ref<engine::Button> buttonSet;
    engine::Ref<engine::Button> buttonAddSlot;
    engine::Ref<engine::Button> buttonShopGameMoney;

    using UIWindow::Show;
    void Show() override;

    void OnPlayButtonClicked();
    // Closes the lobby and counts the stage in (the profile saved first).
    void StartPlay();
    void OnRankButtonClicked();
    void OnMissionButtonClicked();
    void OnShopButtonClicked();
    void OnSetButtonClicked();
    void OnAddSlotButtonClicked();
    void OnShopGameMoneyButtonClicked();
    // Bound to each character entry's toggle.
    void OnChangeCharacter();

protected:
    void OnWindowCreated() override;

private:
    void SetupSlots();
    void ToShop();
    bool listsFound_ = false;
};

}  // namespace game
