/*
 * Runs a question box that is reused for each message: ShowMsg fills it and stores the callback,
 * and the button handlers or Close hand one result back through Report. Because Report empties the
 * callback before calling it, the Close that follows an OK has nothing left to report. The serial
 * that ShowMsg raises tells the handlers whether a callback has put a new message in the box, in
 * which case it must stay open.
 */
#include "game/ui/UIWindowMessage.h"

#include "engine/resources/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/MethodCall.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/Util.h"

namespace game {

DESKRAID_COMPONENT(UIWindowMessage, UIWindow, DESKRAID_FIELD(labelMsg), DESKRAID_FIELD(buttonOK),
                   DESKRAID_FIELD(buttonCancel))
DESKRAID_METHOD(UIWindowMessage, OnOKButtonClicked);
DESKRAID_METHOD(UIWindowMessage, OnCancelButtonClicked);

namespace {
void PlayClick() {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(eSoundType::Click);
}
}  // namespace

void UIWindowMessage::OnWindowCreated() {
    // The handlers hold a Ref instead of a bare this, so a click that arrives after the box is
    // gone does nothing.
    engine::Ref<UIWindowMessage> self(this);
    if (buttonOK)
        engine::MethodCall::Add(buttonOK->onClick, [self] {
            if (self) self->OnOKButtonClicked();
        });
    if (buttonCancel)
        engine::MethodCall::Add(buttonCancel->onClick, [self] {
            if (self) self->OnCancelButtonClicked();
        });
}

void UIWindowMessage::ShowMsg(eMessageType type, const std::string& msg, MsgCallBackDelegate msgCallBack) {
    ++msgSerial_;
    if (labelMsg) labelMsg->text = msg;
    MsgCallback = std::move(msgCallBack);
    // Both buttons go off first because the box is reused: an OK message after an OKCancel one
    // would otherwise still show Cancel.
    if (buttonOK) Util::SetActive(buttonOK->entity(), false);
    if (buttonCancel) Util::SetActive(buttonCancel->entity(), false);
    switch (type) {
        case eMessageType::OKCancel:
            EnableBtn(buttonOK.Get(), STRING::GET("text_ui_btn_ok", "{0}"));
            EnableBtn(buttonCancel.Get(), STRING::GET("text_ui_btn_cancel", "{0}"));
            break;
        case eMessageType::OK:
            EnableBtn(buttonOK.Get(), STRING::GET("text_ui_btn_ok", "{0}"));
            break;
        case eMessageType::Cancel:
            EnableBtn(buttonCancel.Get(), STRING::GET("text_ui_btn_cancel", "{0}"));
            break;
        default:
            break;
    }
    Show();
}

void UIWindowMessage::EnableBtn(engine::Button* button, const std::string& text) {
    if (!button) return;
    Util::SetActive(button->entity(), true);
    if (auto* label = button->GetComponentInChildren<engine::Label>(true)) label->text = text;
}

void UIWindowMessage::OnOKButtonClicked() {
    // Taken before the callback runs. If message 3 is answered and its callback asks message 4,
    // the serials differ and the box stays up.
    const int serial = msgSerial_;
    Report(eMessageResultType::OK);
    PlayClick();
    // A callback that asked the next question leaves that one up.
    if (msgSerial_ == serial) Close();
}

void UIWindowMessage::Report(eMessageResultType result) {
    if (!MsgCallback) return;
    // Cleared before the call, so a callback that opens the next message keeps that one's callback.
    MsgCallBackDelegate callback = std::move(MsgCallback);
    MsgCallback = nullptr;
    callback(result);
}

void UIWindowMessage::OnCancelButtonClicked() {
    // Close itself reports Cancel, so reporting here as well is not needed.
    Close();
}

void UIWindowMessage::Close() {
    const int serial = msgSerial_;
    Report(eMessageResultType::Cancel);
    PlayClick();
    if (msgSerial_ == serial) UIWindow::Close();
}

}  // namespace game
