/*
 * Passes the UI component types to DESKRAID_REGISTER one after another, then connects the UI's
 * draw list to the render backend, so a single call sets up both.
 */
#include "engine/ui/UIComponents.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

void RegisterUIComponents() {
    DESKRAID_REGISTER(ScreenRoot);
    DESKRAID_REGISTER(PointerRouter);
    DESKRAID_REGISTER(Widget);
    DESKRAID_REGISTER(WidgetLayer);
    DESKRAID_REGISTER(Label);
    DESKRAID_REGISTER(Sprite);
    DESKRAID_REGISTER(Button);
    DESKRAID_REGISTER(Toggle);
    DESKRAID_REGISTER(Grid);
    DESKRAID_REGISTER(ScrollView);
    DESKRAID_REGISTER(DragScrolls);
    DESKRAID_REGISTER(Tween);
    DESKRAID_REGISTER(MoveTween);
    DESKRAID_REGISTER(ScaleTween);
    DESKRAID_REGISTER(RotateTween);
    DESKRAID_REGISTER(ColorTween);
    DESKRAID_REGISTER(FadeTween);
    DESKRAID_REGISTER(Draggable);
    DESKRAID_REGISTER(DropZone);
    DESKRAID_REGISTER(PointerHooks);
    // Not a registration: this stores a function pointer in RenderBackend, and nothing is
    // collected until that is called.
    UIDrawList::Install();
}

}  // namespace engine
