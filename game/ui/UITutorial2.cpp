/*
 * Runs the second help page, which links page 1 and page 3. OnWindowCreated ties each button to a
 * handler, and the handlers keep no page state: they name the target window type and leave the
 * rest to TutorialPage.
 */
#include "game/ui/UITutorial2.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial2, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonNext),
                   DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial2, OnBackButtonClicked);
DESKRAID_METHOD(UITutorial2, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial2, OnCloseButtonClicked);

void UITutorial2::OnWindowCreated() {
    engine::Ref<UITutorial2> self(this);
    auto bind = [self](engine::Button* button, void (UITutorial2::*handler)()) {
        // A button missing from the layout is skipped, and the others still get their handlers.
        if (!button) return;
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonBack.Get(), &UITutorial2::OnBackButtonClicked);
    bind(buttonNext.Get(), &UITutorial2::OnNextButtonClicked);
    bind(buttonClose.Get(), &UITutorial2::OnCloseButtonClicked);
}

void UITutorial2::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial2::OnBackButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial1);
}

// Page 3 names UITutorial2 as its back target, so Next followed by Back ends here again.
void UITutorial2::OnNextButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial3);
}

void UITutorial2::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
