#pragma once
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/ui/LanguageButtonList.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

namespace game {

// The settings window, from the pause window or the lobby: music and effects switches, the display
// language, cloud save and load, help, close and quit.
//
// Rules worth knowing:
// - The switches change the profile record and the players at once; the profile is saved with the
//   next save (quitting saves too).
// - A language change and a cloud load that brought a profile restart at the title scene with the
//   profile owner's IsLogin cleared, so the whole start-up runs again and every window is built anew in
//   the profile's language; the title then says the profile came from the cloud.
// - Every cloud request ends in a notice: signed out, failed, nothing stored, or done.
// - Each flag is bound once; showing the window again only redraws the selection.
class UISet : public UIWindow {
public:
    engine::Ref<engine::Button> buttonHelp;
    engine::Ref<engine::Button> buttonClose;
    engine::Ref<engine::Button> buttonSFX;
    engine::Ref<engine::Button> buttonBGM;
    engine::Ref<engine::Button> buttonCloudSave;
    engine::Ref<engine::Button> buttonCloudLoad;
    engine::Ref<engine::Button> buttonExit;
    std::vector<LanguageButtonList> buttonLangList;
    engine::Ref<engine::Sprite> spriteSFX;
    engine::Ref<engine::Sprite> spriteBGM;

    using UIWindow::Show;
    void Show() override;
    void SetFlag(const LanguageButtonList& buttonLanguage, bool isSet);

    void OnHelpButtonClicked();
    void OnCloseButtonClicked();
    void OnSFXButtonClicked();
    void OnBGMButtonClicked();
    void OnCloudSaveButtonClicked();
    engine::Routine WaitCloudProcess(eUIWindowMsg msg);
    void AfterCloudSave();
    void OnCloudLoadButtonClicked();
    void AfterCloudLoad(const std::string& loadedData);
    void OnExitButtonClicked();
    void OnChangeLanguageButtonClicked(eLanguageType languageType);
    // A flag's click, by the language's value (the form a layout binds).
    void OnLanguageFlagClicked(int languageType);

protected:
    void OnWindowCreated() override;
};

}  // namespace game
