/*
 * Runs the last help page, which can only turn back to page 6 or close; both clicks go through
 * TutorialPage.
 */
#include "game/ui/UITutorial7.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "game/ui/TutorialPage.h"

namespace game {

// The field list has no buttonNext, matching the class, since no page follows.
DESKRAID_COMPONENT(UITutorial7, UIWindow, DESKRAID_FIELD(buttonBack), DESKRAID_FIELD(buttonClose))
DESKRAID_METHOD(UITutorial7, OnBackButtonClicked);
DESKRAID_METHOD(UITutorial7, OnCloseButtonClicked);

void UITutorial7::OnWindowCreated() {
    engine::Ref<UITutorial7> self(this);
    auto bind = [self](engine::Button* button, void (UITutorial7::*handler)()) {
        if (!button) return;
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonBack.Get(), &UITutorial7::OnBackButtonClicked);
    bind(buttonClose.Get(), &UITutorial7::OnCloseButtonClicked);
}

// Only this form goes through TutorialPage; the forms taking a message or window type keep the
// base behaviour.
void UITutorial7::Show() {
    TutorialPage::Shown(*this);
}

void UITutorial7::OnBackButtonClicked() {
    TutorialPage::Turn(*this, eUIWindowType::UITutorial6);
}

void UITutorial7::OnCloseButtonClicked() {
    TutorialPage::Close(*this);
}

}  // namespace game
