#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "tests/game/ContentFixture.h"

namespace game {
namespace {

using SoundSceneTest = ContentFixture;

// Positional sounds are heard from the main camera: it carries the game scene's one listener.
TEST_F(SoundSceneTest, TheMainCameraOfTheGameSceneListens) {
    ASSERT_TRUE(Place("Scenes/Game"));
    engine::AudioListener* listener = engine::AudioSystem::listener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->entity()->tag, "MainCamera");
}

}  // namespace
}  // namespace game
