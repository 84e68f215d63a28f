#include "game/ui/UICount.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "engine/ui/ComponentMethods.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "game/audio/SoundManager.h"
#include "game/foundation/Names.h"
#include "game/stage/GameManager.h"
#include "game/ui/SceneFade.h"
#include "game/ui/UIWindowManager.h"

namespace game {

DESKRAID_COMPONENT(UICount, UIWindow, DESKRAID_FIELD(labelCount), DESKRAID_FIELD(labelGo),
                   DESKRAID_FIELD(countTween), DESKRAID_FIELD(goLength))
// The count's own animation ends by calling this.
DESKRAID_METHOD(UICount, Close);

void UICount::Show() {
    UIWindow::Show();
    // Shown while paused, the count must run on real time or it would never end.
    const bool unscaled = engine::Time::timeScale() == 0;
    for (engine::Tween* tween : GetComponentsInChildren<engine::Tween>(true)) tween->unscaled = unscaled;
    for (engine::Animation* anim : GetComponentsInChildren<engine::Animation>(true))
        anim->updateMode =
            unscaled ? engine::AnimationUpdateMode::Unscaled : engine::AnimationUpdateMode::Normal;
    if (SoundManager* sound = SoundManager::INSTANCE()) {
        sound->PlaySound(eSoundType::Count123);
        // The stage's own music comes in over the count-down.
        sound->PlayBGMOnce(eBGMType::GameBGM, 1.0f);
    }
    // The lobby (or the window that was up) gives way to the stage through a short fade from black.
    SceneFade::Play();
    ShowStep();
}

void UICount::Update() {
    ShowStep();
}

void UICount::ShowStep() {
    if (!countTween) return;
    const float left = countTween->duration * (1.0f - countTween->factor());
    const bool go = goLength > 0 && left <= goLength;
    if (engine::Label* count = labelCount.Get()) {
        count->text = std::to_string(std::max(1, static_cast<int>(std::ceil(left - goLength))));
        count->entity()->SetActive(!go);
    }
    if (engine::Label* word = labelGo.Get()) {
        engine::Entity* shown = word->entity();
        if (go && !shown->IsActiveSelf()) {
            shown->SetActive(true);
            for (engine::Tween* tween : shown->GetComponents<engine::Tween>()) {
                tween->Rewind();
                tween->PlayForward();
            }
        } else if (!go) {
            shown->SetActive(false);
        }
    }
}

void UICount::Close() {
    UIWindow::Close();
    UIWindowManager* manager = UIWindowManager::Get();
    if (manager && manager->IsMenuUp()) {
        // A menu came up over the count: play goes on once it is gone.
        manager->ResumeClockLater();
        return;
    }
    if (engine::Entity* grayBG = engine::Entity::Find(ObjectNames::GrayBG)) grayBG->SetActive(false);
    engine::Time::SetTimeScale(1);
    // A judged stage stays over; only a new scene plays again.
    if (GameManager* game = GameManager::Existing(); game && !game->IsJudged) game->IsTimer = true;
}

}  // namespace game
