#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "engine/resources/Assets.h"

namespace {

namespace fs = std::filesystem;

// A Title or Game scene that is there but cannot be used stops the game at start with exit 1 and a
// line naming the file, as missing content does, instead of an empty window for ever.
TEST(UnreadableScene, APresentButUnusableSceneEndsTheGameNamingTheFile) {
    struct Case {
        const char* scene;
        const char* text;
    };
    const Case cases[] = {
        {"Title", "{\"name\": \"Title\", \"children\": [ {\"name\": "},  // cut short
        {"Game", "[1, 2, 3]"},                                           // not an object
        {"Title", "{\"children\": {\"name\": \"Title\"}}"},              // children not a list
        {"Game", "{\"name\": \"Game\"}"},                                // nothing in it
    };
    const fs::path dir =
        fs::path(DESKRAID_TEST_BINARY_DIR) / "UnreadableSceneTest" / std::to_string(::getpid());
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir / "assets" / "Scenes");
        std::ofstream(dir / "assets" / "Scenes" / (std::string(c.scene) + ".json")) << c.text;
        // The broken scene shadows the real one; everything else is the built content.
        std::string roots = (dir / "assets").string();
        for (const fs::path& r : engine::Assets::Roots()) roots += ":" + r.string();
        setenv("DESKRAID_ASSETS", roots.c_str(), 1);
        engine::Assets::ResetRoots();

        app::Options options;
        options.headless = true;
        options.frames = 5;
        options.dataDir = (dir / "data").string();
        testing::internal::CaptureStderr();
        const int status = app::RunGame(options);
        const std::string message = testing::internal::GetCapturedStderr();
        unsetenv("DESKRAID_ASSETS");
        engine::Assets::ResetRoots();
        EXPECT_EQ(status, 1) << c.text;
        const std::string file = (dir / "assets" / "Scenes" / (std::string(c.scene) + ".json")).string();
        EXPECT_NE(message.find("desk-raid: game content unusable: " + file), std::string::npos)
            << c.text << "\n"
            << message;
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing is opened before the content is checked";
    }
    fs::remove_all(dir);
}

}  // namespace
