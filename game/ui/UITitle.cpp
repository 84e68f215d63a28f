/*
 * Runs the title window: it wires the two buttons, checks the back key each frame and loads the
 * game scene in the background. OnStartButtonClicked starts the Loading routine, which moves the
 * bar one step per frame and lets the scene in when the bar is full. async_op holds the load
 * between those frames.
 */
#include "game/ui/UITitle.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/SceneLoad.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodCall.h"
#include "engine/ui/Sprite.h"
#include "game/audio/SoundManager.h"
#include "game/data/STRING.h"
#include "game/foundation/Names.h"
#include "game/ui/BackKey.h"
#include "game/ui/Controls.h"
#include "game/ui/UIWindowManager.h"
#include "game/ui/WindowActions.h"

namespace game {

DESKRAID_COMPONENT(UITitle, UIWindow, DESKRAID_FIELD(spriteLoadingBar), DESKRAID_FIELD(buttonStart),
                   DESKRAID_FIELD(buttonHelp))
DESKRAID_METHOD(UITitle, OnStartButtonClicked);
DESKRAID_METHOD(UITitle, OnHelpButtonClicked);

namespace {
void Play(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}
}  // namespace

void UITitle::OnWindowCreated() {
    engine::Ref<UITitle> self(this);
    auto bind = [self](engine::Button* button, void (UITitle::*handler)()) {
        if (!button) return;
        // The click holds a checked reference, not a bare `this`, so a click after the window is
        // gone does nothing.
        engine::MethodCall::Add(button->onClick, [self, handler] {
            if (self) (self.Get()->*handler)();
        });
    };
    bind(buttonStart.Get(), &UITitle::OnStartButtonClicked);
    bind(buttonHelp.Get(), &UITitle::OnHelpButtonClicked);
}

void UITitle::Start() {
    Play(eSoundType::Title);
}

void UITitle::Update() {
    if (Controls::BackReleased()) OnESC();
}

void UITitle::OnStartButtonClicked() {
    if (isLoading) return;
    isLoading = true;
    StartRoutine(Loading());
    Play(eSoundType::Click);
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlayBGM(eBGMType::LobbyBGM, 1.0f);
}

engine::Routine UITitle::Loading() {
    co_await engine::NextFrame();
    async_op = engine::SceneManager::LoadInBackground(std::string(SceneNames::Game));
    if (!async_op) co_return;
    async_op->activateWhenLoaded = false;
    float timer = 0;
    while (!async_op->done) {
        co_await engine::NextFrame();
        // The load may have finished during the wait, so it is checked again before its progress
        // is read.
        if (!async_op || async_op->done) break;
        timer += engine::Time::deltaTime();
        const float p = async_op->progress;
        engine::Sprite* bar = spriteLoadingBar.Get();
        // Without a bar the fill counts as full, so the scene is let in as soon as progress
        // reaches 0.9.
        const float f = bar ? bar->fillAmount : 1.0f;
        if (p >= 0.9f) {
            // Blends from the current fill towards 1: from 0.8 with the timer at 0.5 it gives 0.9.
            // At a timer of 1 the blend reaches 1, which the exact comparison below waits for.
            const float fill = std::clamp(f + (1.0f - f) * std::clamp(timer, 0.0f, 1.0f), 0.0f, 1.0f);
            if (bar) bar->fillAmount = fill;
            if (fill == 1.0f) async_op->activateWhenLoaded = true;
        } else {
            // From a fill of 0.2 with progress 0.6 and the timer at 0.25 this gives 0.3.
            const float fill = f + (p - f) * std::clamp(timer, 0.0f, 1.0f);
            if (bar) bar->fillAmount = fill;
            if (fill >= p) timer = 0;
        }
    }
}

void UITitle::OnHelpButtonClicked() {
    if (UIWindowManager* manager = UIWindowManager::Get()) manager->ShowWindow(eUIWindowType::UITutorial1);
}

void UITitle::OnESC() {
    if (!BackKey::OnTopWindow()) WindowActions::AskToQuit();
}

}  // namespace game
