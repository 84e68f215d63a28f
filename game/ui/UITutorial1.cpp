/*
 * Connects the first help page's Next and Close buttons to TutorialPage, which does the turning
 * and closing; as the chain starts here, there is no Back handler.
 */
#include "game/ui/UITutorial1.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButton.h"
#include "game/ui/TutorialPage.h"

namespace game {

DESKRAID_COMPONENT(UITutorial1, UIWindow, DESKRAID_FIELD(buttonNext), DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial1, OnNextButtonClicked);
DESKRAID_METHOD(UITutorial1, OnCloseButtonClicked);

void UITutorial1::OnCreate() {
    engine::Ref<UITutorial1> self(this);
    auto bind = [self](engine::UIButton* button, void (UITutorial1::*handler)()) {
        if (!button) return;
        // The lambda tests its Ref before the call, so a click after the page is gone is ignored;
        // a missing button is skipped.
        engine::EventDelegate::Add(button->onClick, [self, handler] {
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
