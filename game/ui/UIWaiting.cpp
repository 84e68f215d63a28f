/*
 * Shows a notice whose text is looked up by the name of its message enum value. The text is set on
 * every call, so an already open notice changes too.
 */
#include "game/ui/UIWaiting.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Label.h"
#include "game/data/STRING.h"
#include "game/foundation/EnumReflection.h"

namespace game {

DESKRAID_COMPONENT(UIWaiting, UIWindow, DESKRAID_FIELD(labelMsg))

void UIWaiting::Show(eUIWindowMsg msg) {
    UIWindow::Show(msg);
    if (labelMsg) labelMsg->text = STRING::GET(EnumName(msg), "{0}");
}

}  // namespace game
