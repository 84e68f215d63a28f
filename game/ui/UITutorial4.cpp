/*
 * Runs the fourth help page, between pages 3 and 5. Its buttons are bound once at creation, and
 * both turning and closing go through TutorialPage, so this code never shows or hides a window
 * itself.
 */
#include "game/ui/UITutorial4.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial4, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonNext),
                   DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial4, OnBackButtonClicked);
DESKRAID_METHOD(UITutorial4, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial4, OnCloseButtonClicked);

void UITutorial4::OnWindowCreated() {
    engine::Ref<UITutorial4> self(this);
    // The handler type names this class, so a page copied from this one needs its own class name
    // here and in the Ref.
    auto bind = [self](engine::Button* button, void (UITutorial4::*handler)()) {
        if (!button) return;
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonBack.Get(), &UITutorial4::OnBackButtonClicked);
    bind(buttonNext.Get(), &UITutorial4::OnNextButtonClicked);
    bind(buttonClose.Get(), &UITutorial4::OnCloseButtonClicked);
}

void UITutorial4::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial4::OnBackButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial3);
}

// The order of pages lives in these targets: a page put between 4 and 5 must change this one and
// page 5's back target.
void UITutorial4::OnNextButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial5);
}

void UITutorial4::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
