#pragma once
#include <string>

#include "game/foundation/UiEnums.h"
#include "game/ui/UIWindowMessage.h"

namespace game {

// The message box of the current scene's window manager. Without a manager or a layout nothing is
// shown and the callback is never called.
class MESSAGE {
public:
    static bool IsShow();
    static void Show(eMessageType type, const std::string& msg,
                     UIWindowMessage::MsgCallBackDelegate msgCallBack);
};

}  // namespace game
