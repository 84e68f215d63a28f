/*
 * Runs the third help page, between pages 2 and 4. A click goes through the lambda bound in
 * OnWindowCreated to a handler, which gives TutorialPage this window and, for a turn, the type of
 * the page to go to.
 */
#include "game/ui/UITutorial3.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial3, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonNext),
                   DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial3, OnBackButtonClicked);
DESKRAID_METHOD(UITutorial3, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial3, OnCloseButtonClicked);

void UITutorial3::OnWindowCreated() {
    engine::Ref<UITutorial3> self(this);
    auto bind = [self](engine::Button* button, void (UITutorial3::*handler)()) {
        if (!button) return;
        // The lambda outlives this call, so it copies self and handler; capturing them by
        // reference would leave them dangling.
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonBack.Get(), &UITutorial3::OnBackButtonClicked);
    bind(buttonNext.Get(), &UITutorial3::OnNextButtonClicked);
    bind(buttonClose.Get(), &UITutorial3::OnCloseButtonClicked);
}

// Replaces the base form without calling it, so what happens on showing rests with
// TutorialPage::Shown.
void UITutorial3::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial3::OnBackButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial2);
}

void UITutorial3::OnNextButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial4);
}

void UITutorial3::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
