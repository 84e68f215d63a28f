/*
 * Passes the concrete UI component types to the registration macro and then, in the same call,
 * hooks UIDrawList into the render backend, so a single call to RegisterUIComponents covers both
 * loading UI content and getting it drawn.
 */
#include "engine/ui/UIComponents.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

void RegisterUIComponents() {
    DESKRAID_REGISTER(UIRoot);
    DESKRAID_REGISTER(UICamera);
    DESKRAID_REGISTER(UIWidget);
    DESKRAID_REGISTER(UIPanel);
    DESKRAID_REGISTER(UILabel);
    DESKRAID_REGISTER(UISprite);
    DESKRAID_REGISTER(UIButton);
    DESKRAID_REGISTER(UIToggle);
    DESKRAID_REGISTER(UIGrid);
    DESKRAID_REGISTER(UIScrollView);
    DESKRAID_REGISTER(UIDragScrollView);
    DESKRAID_REGISTER(UITweener);
    DESKRAID_REGISTER(TweenPosition);
    DESKRAID_REGISTER(TweenScale);
    DESKRAID_REGISTER(TweenRotation);
    DESKRAID_REGISTER(TweenColor);
    DESKRAID_REGISTER(TweenAlpha);
    DESKRAID_REGISTER(UIDragDropItem);
    DESKRAID_REGISTER(UIDragDropContainer);
    DESKRAID_REGISTER(UIEventListener);
    UIDrawList::Install();
}

}  // namespace engine
