#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "game/audio/Music.h"
#include "game/audio/SoundLibrary.h"
#include "tests/engine/DiskAudioOutput.h"

namespace game {
namespace {

using deskraid_test::DiskAudioOutput;
using deskraid_test::Heard;

// The title music plays quietly; a change to the game music at full volume cross-fades over the
// player's fade time, so what comes out grows steadily over those two seconds and stays up after.
TEST(MusicOutputTest, ACrossFadeToTheGameTrackRaisesItsLevelOverTheFadeTime) {
    engine::FrameLoop::ResetWorld();
    DiskAudioOutput out;
    std::string error;
    ASSERT_TRUE(out.Install(&error)) << error;
    engine::FrameLoop loop;

    auto* music = engine::Entity::Create("Music")->AddComponent<Music>();
    music->SourceCount = 2;
    music->Sources = {SoundLibrary::Find("TitleBGM"), SoundLibrary::Find("GameBGM")};
    ASSERT_TRUE(music->Sources[0]->streamed && music->Sources[1]->streamed);
    music->Init(eSoundStateType::ON);
    ASSERT_EQ(music->FadeInTime, 2.0f);

    music->Play("TitleBGM", 0.25f);
    out.Listen(loop, music->FadeInTime + 0.2);
    const double before = out.Listen(loop, 0.5).level();
    ASSERT_GT(before, 0.005);

    music->Play("GameBGM", 1.0f);
    const std::vector<Heard> fade = out.ListenInWindows(loop, 0.5, 4);
    const double after = out.Listen(loop, 0.5).level();

    for (size_t i = 1; i < fade.size(); ++i)
        EXPECT_GT(fade[i].level(), 0.85 * fade[i - 1].level()) << "window " << i << " of the fade";
    EXPECT_GT(fade.back().level(), 2 * fade.front().level());
    EXPECT_GT(after, 2.5 * before);
    EXPECT_FALSE(music->MyList[0]->isPlaying()) << "the title track has faded out and stopped";
    engine::FrameLoop::ResetWorld();
}

}  // namespace
}  // namespace game
