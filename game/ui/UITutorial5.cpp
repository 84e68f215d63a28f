/*
 * Runs the fifth help page, between pages 4 and 6. The three handlers differ only in the
 * TutorialPage call they make: a turn to either neighbour, or a close that names no target.
 */
#include "game/ui/UITutorial5.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial5, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonNext),
                   DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial5, OnBackButtonClicked);
DESKRAID_METHOD(UITutorial5, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial5, OnCloseButtonClicked);

// Created guards this with a flag, so a button does not gather a second handler when the window is
// shown again.
void UITutorial5::OnWindowCreated() {
    engine::Ref<UITutorial5> self(this);
    auto bind = [self](engine::Button* button, void (UITutorial5::*handler)()) {
        if (!button) return;
        engine::MethodCall::Add(button->onClick, [self, handler] {
            // Testing self comes first because the Ref reads as empty once the window has gone
            // with its scene.
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonBack.Get(), &UITutorial5::OnBackButtonClicked);
    bind(buttonNext.Get(), &UITutorial5::OnNextButtonClicked);
    bind(buttonClose.Get(), &UITutorial5::OnCloseButtonClicked);
}

void UITutorial5::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial5::OnBackButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial4);
}

void UITutorial5::OnNextButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial6);
}

void UITutorial5::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
