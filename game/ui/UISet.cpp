/*
 * Runs the settings window: draws the sound switches and language flags from the player's profile,
 * and turns clicks into changes of profile, sound, windows and cloud data. OnWindowCreated binds
 * the fixed buttons, while Show redraws the state and binds the flags through SetFlag. Language
 * and cloud clicks first ask for confirmation, and the lambda that takes the answer looks up the
 * shared objects anew. A cloud request that starts then has two sides: WaitCloudProcess keeps the
 * waiting window up, and a callback reports the result. A language change and a load that brought
 * data both end in RestartAtTitle.
 */
#include "game/ui/UISet.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Reflect.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Sprite.h"
#include "game/audio/Music.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/profile/User.h"
#include "game/profile/UserAccess.h"
#include "game/services/GameServicesManager.h"
#include "game/stage/GameManager.h"
#include "game/ui/ButtonBinding.h"
#include "game/ui/MESSAGE.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UISet, UIWindow, DESKRAID_FIELD(buttonHelp), DESKRAID_FIELD(buttonClose),
                   DESKRAID_FIELD(buttonSFX), DESKRAID_FIELD(buttonBGM), DESKRAID_FIELD(buttonCloudSave),
                   DESKRAID_FIELD(buttonCloudLoad), DESKRAID_FIELD(buttonExit),
                   DESKRAID_FIELD(buttonLangList), DESKRAID_FIELD(spriteSFX), DESKRAID_FIELD(spriteBGM))
DESKRAID_METHOD(UISet, OnHelpButtonClicked);
DESKRAID_METHOD(UISet, OnCloseButtonClicked);
DESKRAID_METHOD(UISet, OnSFXButtonClicked);
DESKRAID_METHOD(UISet, OnBGMButtonClicked);
DESKRAID_METHOD(UISet, OnCloudSaveButtonClicked);
DESKRAID_METHOD(UISet, OnCloudLoadButtonClicked);
DESKRAID_METHOD(UISet, OnExitButtonClicked);
DESKRAID_METHOD(UISet, OnLanguageFlagClicked);

using namespace WindowActions;

namespace {

constexpr float kSelectedFlagScale = 1.3f;

// Back to the title with a fresh start-up: tables, profile, audio and services come up again.
void RestartAtTitle() {
    // Cleared before the scene load, so the title already finds it false. Without a User the title
    // is loaded all the same.
    if (User* user = User::INSTANCE()) user->IsLogin = false;
    engine::SceneManager::LoadScene(std::string(SceneNames::Title));
}

// Only a profile actually read from the cloud is worth a fresh start-up, which takes it and says so on
// the title. A failed load, or one that found nothing stored, leaves the game where it was.
void CloudLoadEnded(const std::string& loadedData) {
    GameServicesManager* services = GameServicesManager::INSTANCE();
    // Missing services count as a failed load, so the player still gets the error notice.
    const bool succeeded = services && services->IsSuccess_CD();
    if (succeeded && !loadedData.empty()) {
        RestartAtTitle();
        return;
    }
    // WaitCloudProcess closes the same window at its own end. Closing it here too means the notice
    // does not depend on which of the two runs first.
    CloseWindow(eUIWindowType::UIWaiting);
    ShowWindow(eUIWindowType::UIInform, succeeded ? eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_EMPTY
                                                  : eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_ERR);
}

// Whatever is not ON becomes ON, so the result is one of the two states for any input.
eSoundStateType Toggled(eSoundStateType state) {
    return state == eSoundStateType::ON ? eSoundStateType::OFF : eSoundStateType::ON;
}

}  // namespace

// The flags are not bound here, because each needs its own language value; SetFlag does that. The
// handler names are plain text the compiler does not check, so renaming a handler means changing
// its string as well.
void UISet::OnWindowCreated() {
    BindClick(buttonHelp.Get(), this, "UISet", "OnHelpButtonClicked");
    BindClick(buttonClose.Get(), this, "UISet", "OnCloseButtonClicked");
    BindClick(buttonSFX.Get(), this, "UISet", "OnSFXButtonClicked");
    BindClick(buttonBGM.Get(), this, "UISet", "OnBGMButtonClicked");
    BindClick(buttonCloudSave.Get(), this, "UISet", "OnCloudSaveButtonClicked");
    BindClick(buttonCloudLoad.Get(), this, "UISet", "OnCloudLoadButtonClicked");
    BindClick(buttonExit.Get(), this, "UISet", "OnExitButtonClicked");
}

void UISet::Show() {
    UIWindow::Show();
    const UserInfo& info = USER::INFO();
    Util::SetActive(spriteSFX.Get(), info.SoundState == eSoundStateType::ON);
    Util::SetActive(spriteBGM.Get(), info.MusicState == eSoundStateType::ON);
    // At most the entries of the profile's language are marked. If the list has no such entry,
    // every flag stays plain and clickable.
    for (const LanguageButtonList& entry : buttonLangList) SetFlag(entry, entry.Type == info.LanguageType);
}

// Sets a flag fully to one of its two looks, so it can be called again in any order. The scale is
// assigned, not multiplied: a chosen flag shown twice stays at 1.3 and does not grow to 1.69.
void UISet::SetFlag(const LanguageButtonList& buttonLanguage, bool isSet) {
    engine::Button* flag = buttonLanguage.Flag.Get();
    if (!flag) return;
    // The mark is the flag's first child by position, so reordering the children in the layout
    // changes what is switched. A flag without children just has no mark.
    engine::Transform* mark = flag->transform()->childCount() > 0 ? flag->transform()->GetChild(0) : nullptr;
    const float scale = isSet ? kSelectedFlagScale : 1.0f;
    flag->transform()->SetLocalScale({scale, scale, scale});
    if (mark) mark->entity()->SetActive(isSet);
    // The chosen language takes no click, but it is the current one, not an unavailable one: it keeps
    // its colours, bigger and marked below.
    flag->clickable = !isSet;
    // Both clickable and this colour are set before UpdateColor, so the refresh works from the new
    // values.
    flag->disabledColor = engine::Color{1, 1, 1, 1};
    flag->UpdateColor();
    // The same call by name each time, which the click list keeps once.
    BindClick(flag, this, "UISet", "OnLanguageFlagClicked", static_cast<int>(buttonLanguage.Type));
}

// Turns the number SetFlag stored in the click back into the language it was made from.
void UISet::OnLanguageFlagClicked(int languageType) {
    OnChangeLanguageButtonClicked(static_cast<eLanguageType>(languageType));
}

void UISet::OnChangeLanguageButtonClicked(eLanguageType languageType) {
    // Choosing the current language ends here, with no question, save or restart.
    if (languageType == USER::INFO().LanguageType) return;
    MESSAGE::Show(eMessageType::OKCancel, STRING::GET("text_ui_msg_change_language", "{0}"),
                  [languageType](eMessageResultType result) {
                      // The lambda copies the language and holds nothing of this window, so the
                      // answer can be handled even if the window is gone by then.
                      if (result != eMessageResultType::OK) return;
                      User* user = User::INSTANCE();
                      if (!user) return;
                      user->Info.LanguageType = languageType;
                      // The save must come before the restart, which brings the profile up again
                      // and would otherwise find the former language.
                      user->SaveData();
                      RestartAtTitle();
                  });
    Play(eSoundType::Click);
}

void UISet::OnSFXButtonClicked() {
    UserInfo& info = USER::INFO();
    info.SoundState = Toggled(info.SoundState);
    Util::SetActive(spriteSFX.Get(), info.SoundState == eSoundStateType::ON);
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->UpdateSoundVolume(info.SoundState);
    // Silent when the effects were just switched off.
    Play(eSoundType::Close);
}

void UISet::OnBGMButtonClicked() {
    UserInfo& info = USER::INFO();
    SoundManager* sound = SoundManager::INSTANCE();
    Music* music = sound ? sound->m_Music.Get() : nullptr;
    // Null when the manager, its music object or a current source is missing. The profile switch
    // and its sprite still change then; only the calls that need the missing object are skipped.
    engine::AudioSource* source = music ? music->CurSource() : nullptr;
    if (info.MusicState == eSoundStateType::ON) {
        info.MusicState = eSoundStateType::OFF;
        if (sound) sound->UpdateMusicVolume(eSoundStateType::OFF);
        Util::SetActive(spriteBGM.Get(), false);
        if (sound && source && source->isPlaying()) sound->StopBGM(1.0f);
    } else {
        info.MusicState = eSoundStateType::ON;
        if (sound) sound->UpdateMusicVolume(eSoundStateType::ON);
        Util::SetActive(spriteBGM.Get(), true);
        // The music of the screen under the settings: the stage's while one runs, else the lobby's.
        GameManager* game = GameManager::Existing();
        // Existing may give null, which counts as no running stage and selects the lobby piece.
        const eBGMType piece = game && game->IsTimer ? eBGMType::GameBGM : eBGMType::LobbyBGM;
        // A piece that is still playing is left to run on, with only its volume restored. A
        // missing source counts as silence, so the piece is started.
        if (sound && !(source && source->isPlaying())) sound->PlayBGM(piece, 1.0f);
    }
    Play(eSoundType::Close);
}

void UISet::OnCloudSaveButtonClicked() {
    Play(eSoundType::Click);
    // The answer may come after this window is gone, so the lambdas hold a Ref and test it before
    // each use.
    engine::Ref<UISet> self(this);
    MESSAGE::Show(eMessageType::OKCancel, STRING::GET("text_ui_msg_cloud_save_confirm", "{0}"),
                  [self](eMessageResultType result) {
                      if (result != eMessageResultType::OK || !self) return;
                      User* user = User::INSTANCE();
                      GameServicesManager* services = GameServicesManager::INSTANCE();
                      if (!user || !services) return;
                      // The text just saved is the text sent, so the local and the cloud profile
                      // come from the same moment.
                      const std::string text = user->SaveData();
                      // Only a request that starts gets the waiting window; a refused one goes
                      // straight to the signed-out notice.
                      if (services->SaveToCloud(text, [self] {
                              if (self) self->AfterCloudSave();
                          }))
                          self->StartRoutine(self->WaitCloudProcess(eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE));
                      else
                          ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_CLOUD_SIGNED_OUT);
                  });
}

// Closes the waiting window before giving the result. Services that have gone missing are reported
// as a failed save.
void UISet::AfterCloudSave() {
    GameServicesManager* services = GameServicesManager::INSTANCE();
    CloseWindow(eUIWindowType::UIWaiting);
    ShowWindow(eUIWindowType::UIInform, services && services->IsSuccess_CD()
                                            ? eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE_OK
                                            : eUIWindowMsg::MSG_SYSTEM_CLOUD_SAVE_ERR);
}

// Once confirmed there are three ways on. A started load waits and ends in CloudLoadEnded; a
// refused one without a login shows the signed-out notice; a refused one with a login shows the
// load error.
void UISet::OnCloudLoadButtonClicked() {
    Play(eSoundType::Click);
    engine::Ref<UISet> self(this);
    MESSAGE::Show(eMessageType::OKCancel, STRING::GET("text_ui_msg_cloud_load_confirm", "{0}"),
                  [self](eMessageResultType result) {
                      if (result != eMessageResultType::OK || !self) return;
                      GameServicesManager* services = GameServicesManager::INSTANCE();
                      if (!services) return;
                      // A load may end in a scene change, so the callback must not lean on this window.
                      if (services->LoadFromCloud(CloudLoadEnded))
                          self->StartRoutine(self->WaitCloudProcess(eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD));
                      else if (!GameServicesManager::IsLogin())
                          ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_CLOUD_SIGNED_OUT);
                      else  // another cloud operation is still under way
                          ShowWindow(eUIWindowType::UIInform, eUIWindowMsg::MSG_SYSTEM_CLOUD_LOAD_ERR);
                  });
}

void UISet::AfterCloudLoad(const std::string& loadedData) {
    CloudLoadEnded(loadedData);
}

// Asks about the request once a frame and leaves the result to the callback. If the request is
// already over at the first check, no frame is waited and the window is closed at once.
engine::Routine UISet::WaitCloudProcess(eUIWindowMsg msg) {
    ShowWindow(eUIWindowType::UIWaiting, msg);
    GameServicesManager* services = GameServicesManager::INSTANCE();
    while (services && services->IsProcessing_CD()) {
        co_await engine::NextFrame{};
        // Fetched again after each pause, since the instance may have gone in the meantime; null
        // ends the loop.
        services = GameServicesManager::INSTANCE();
    }
    CloseWindow(eUIWindowType::UIWaiting);
}

// The settings open over either the lobby or the pause window, so both are closed without asking
// which one it was.
void UISet::OnHelpButtonClicked() {
    CloseWindow(eUIWindowType::UISet);
    CloseWindow(eUIWindowType::UILobby);
    CloseWindow(eUIWindowType::UIPause);
    ShowWindow(eUIWindowType::UITutorial1);
    Play(eSoundType::Click);
}

void UISet::OnCloseButtonClicked() {
    CloseWindow(eUIWindowType::UISet);
    Play(eSoundType::Close);
}

void UISet::OnExitButtonClicked() {
    Play(eSoundType::Click);
    AskToQuit();
}

}  // namespace game
