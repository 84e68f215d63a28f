/*
 * Runs the first help page: clicks on its two buttons reach handlers that pass the window to
 * TutorialPage, which does the page turning and closing. There is no back button, as no page comes
 * before this one.
 */
#include "game/ui/UITutorial1.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial1, UIWindow, DESKRAID_FIELD(buttonNext), DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial1, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial1, OnCloseButtonClicked);

void UITutorial1::OnWindowCreated() {
    engine::Ref<UITutorial1> self(this);
    auto bind = [self](engine::Button* button, void (UITutorial1::*handler)()) {
        if (!button) return;
        // The handler holds a weak Ref instead of a bare this, so a click after the window is gone
        // does nothing.
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonNext.Get(), &UITutorial1::OnNextButtonClicked);
    bind(buttonClose.Get(), &UITutorial1::OnCloseButtonClicked);
}

void UITutorial1::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial1::OnNextButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial2);
}

void UITutorial1::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
