#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ScreenRoot;
class Sprite;
}  // namespace engine

namespace game {

// The fade from black that opens every scene (the title, the game after the title, the title after
// Settings) and the count-down. It lives across scenes and notices a new scene by its new UI root.
//
// Rules worth knowing before touching it:
// - It only draws. The black plate is above every window and takes no touches, the switch itself is
//   never delayed, and nothing in play reads it, so a headless run does frame by frame what it did
//   without it and replays stay equal.
// - It runs on real time: a scene opens under a stopped stage clock (the lobby holds the stage).
class SceneFade : public engine::Component {
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr int kStack = 1'000'000;  // above every window the manager stacks

    // Made once at start-up and kept across scenes.
    static void Install();
    static SceneFade* Instance();
    // A fade from black on the current scene's UI root, starting now.
    static void Play();

    // The plate's darkness now: 1 black, 0 gone.
    float darkness() const;

    void Update() override;

private:
    void Begin(engine::ScreenRoot* root);

    engine::Ref<engine::ScreenRoot> root_;
    engine::Ref<engine::Sprite> plate_;
    float age_ = kSeconds;
};

}  // namespace game
