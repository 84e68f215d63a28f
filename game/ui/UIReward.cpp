/*
 * Shows the name and portrait of the character held by UIAllClear. Show looks that object up
 * itself, so its charData must be set before this window opens; the button closes the window with
 * a sound.
 */
#include "game/ui/UIReward.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/data/CharData.h"
#include "game/data/STRING.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/UIAllClear.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UIReward, UIWindow, DESKRAID_FIELD(buttonClose), DESKRAID_FIELD(spritePortrait),
                   DESKRAID_FIELD(lableName))
DESKRAID_METHOD(UIReward, OnCloseButtonClicked);

void UIReward::OnWindowCreated() {
    BindClick(buttonClose.Get(), this, "UIReward", "OnCloseButtonClicked");
}

void UIReward::Show() {
    UIWindow::Show();
    UIAllClear* allClear = engine::FindFirst<UIAllClear>();
    const CharData* won = allClear ? allClear->charData : nullptr;
    // The window is already open at this point; without a character the label and portrait keep
    // what they had before.
    if (!won) return;
    if (lableName) lableName->text = STRING::GET(won->Name, "{0}");
    if (spritePortrait) spritePortrait->spriteName = won->Portait;
}

void UIReward::OnCloseButtonClicked() {
    WindowActions::CloseWindow(eUIWindowType::UIReward);
    WindowActions::Play(eSoundType::Close);
}

}  // namespace game
