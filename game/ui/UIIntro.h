#pragma once
#include <vector>

#include "engine/scene/Ref.h"
#include "game/ui/UIWindow.h"

namespace engine {
class Button;
}

namespace game {

// The intro pages shown once per profile before the first lobby. Each page is a full-screen button; a
// tap on it, or any key (ContinueKey), turns to the next page, and a tap on the last one closes the intro for
// good (IsIntro, stored with the next save) and opens the attendance window when it is due, else the lobby.
//
// Rules worth knowing: the pages' click lists are filled by name ("ShowIntro" with the next page number,
// "CloseIntro") as each page is shown, so the layout's pages need no bindings of their own; a named call
// is never added twice.
class UIIntro : public UIWindow {
public:
    std::vector<engine::Ref<engine::Button>> buttonList;

    using UIWindow::Show;
    void Show() override;
    void ShowIntro(int pageNo);
    void CloseIntro();

    void Update() override;
};

}  // namespace game
