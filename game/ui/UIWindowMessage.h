#pragma once
#include <functional>
#include <string>

#include "engine/scene/Ref.h"
#include "game/foundation/UiEnums.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

// The one modal OK/Cancel box. Each message reports exactly one result to its callback: OK from the OK
// button, Cancel from the Cancel button or from any other way of closing it (the back key closes it as
// the top popup). A new message replaces a pending one without reporting for it.
class UIWindowMessage : public UIWindow {
public:
    using MsgCallBackDelegate = std::function<void(eMessageResultType)>;

    engine::Ref<engine::Label> labelMsg;
    engine::Ref<engine::Button> buttonOK;
    engine::Ref<engine::Button> buttonCancel;
    MsgCallBackDelegate MsgCallback;

    UIWindowMessage() = default;
    // A copy has no pending callback: a result belongs to the box that asked.
    UIWindowMessage(const UIWindowMessage& o)
        : UIWindow(o), labelMsg(o.labelMsg), buttonOK(o.buttonOK), buttonCancel(o.buttonCancel) {}

    void ShowMsg(eMessageType type, const std::string& msg, MsgCallBackDelegate msgCallBack);
    // Activates the button and captions its child label, when it has one.
    void EnableBtn(engine::Button* button, const std::string& text);
    void OnOKButtonClicked();
    void OnCancelButtonClicked();

    using UIWindow::Show;
    void Close() override;

protected:
    void OnWindowCreated() override;

private:
    // Calls and clears the pending callback.
    void Report(eMessageResultType result);

    int msgSerial_ = 0;  // counts ShowMsg calls
};

}  // namespace game
