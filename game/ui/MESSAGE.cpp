/*
 * Forwards message requests to the UIWindowMessage that the current window manager finds.
 */
#include "game/ui/MESSAGE.h"

#include "game/ui/UIWindowManager.h"

namespace game {

namespace {
// Looked up again on each call instead of being cached, so no pointer to an earlier scene's box is
// kept.
UIWindowMessage* Box() {
    UIWindowManager* manager = UIWindowManager::Get();
    return manager ? manager->FindWindow<UIWindowMessage>() : nullptr;
}
}  // namespace

bool MESSAGE::IsShow() {
    UIWindowMessage* box = Box();
    return box && box->IsShow();
}

void MESSAGE::Show(eMessageType type, const std::string& msg,
                   UIWindowMessage::MsgCallBackDelegate msgCallBack) {
    if (UIWindowMessage* box = Box()) box->ShowMsg(type, msg, std::move(msgCallBack));
}

}  // namespace game
