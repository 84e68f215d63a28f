/*
 * Runs the sixth help page, between pages 5 and 7. Clicks on its buttons end in TutorialPage calls
 * that carry this window and, when turning, the type of the neighbouring page.
 */
#include "game/ui/UITutorial6.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial6, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonNext),
                   DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial6, OnBackButtonClicked);
DESKRAID_METHOD(UITutorial6, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial6, OnCloseButtonClicked);

void UITutorial6::OnWindowCreated() {
    engine::Ref<UITutorial6> self(this);
    auto bind = [self](engine::Button* button, void (UITutorial6::*handler)()) {
        if (!button) return;
        // Holding a Ref rather than the raw pointer lets a late click find the window gone and
        // stop there.
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonBack.Get(), &UITutorial6::OnBackButtonClicked);
    bind(buttonNext.Get(), &UITutorial6::OnNextButtonClicked);
    bind(buttonClose.Get(), &UITutorial6::OnCloseButtonClicked);
}

void UITutorial6::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial6::OnBackButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial5);
}

// The last turn forward: page 7 has no next button, only a way back here and a close.
void UITutorial6::OnNextButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial7);
}

void UITutorial6::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
