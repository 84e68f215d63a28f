// show and export read the folder they are given, whatever its name holds: '%', '?' and '#' are
// characters of a folder's name, not of a database address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/ProfileCommands.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

// Must give the same text for the same stage, because the exported file is compared below with a
// fresh call.
std::string Record(int stage) {
    game::UserInfo info;
    info.Init();
    info.StageID = stage;
    return game::TextCipher::Encrypt(info.ToJson().dump(), game::EncryptedPrefs::privateKey()).value();
}

TEST(ProfilePaths, ShowAndExportReadTheFolderNamedWhateverItsName) {
    game::CipherSettings::ResetForTesting();
    const fs::path root =
        fs::path(DESKRAID_TEST_BINARY_DIR) / "ProfilePathsTest" / std::to_string(::getpid());
    fs::remove_all(root);
    // "pc%41x" read as an address is "pcAx", a folder of its own with another profile.
    const std::pair<const char*, int> folders[] = {
        {"pcAx", 9}, {"pc%41x", 2}, {"q?x", 3}, {"h#x", 4}, {"sp ce", 5}};
    // All the stores are made before any is read. If "pc%41x" were decoded, show would find the
    // store in "pcAx" and print stage 9 instead of 2, not merely fail.
    for (const auto& [name, stage] : folders) {
        std::string error;
        auto store = engine::SqlitePrefsStore::Open((root / name / "prefs.sqlite3").string(), &error);
        ASSERT_TRUE(store) << error;
        ASSERT_TRUE(store->Set("UserData", Record(stage)));
    }
    for (const auto& [name, stage] : folders) {
        SCOPED_TRACE(name);
        const std::string dir = (root / name).string();
        std::ostringstream out, err;
        ASSERT_EQ(app::RunProfileCommand({"show", "--data-dir", dir}, out, err), 0) << err.str();
        // The comma ends the number, so stage 2 cannot match a longer one such as 20.
        EXPECT_NE(out.str().find("\"StageID\": " + std::to_string(stage) + ","), std::string::npos)
            << out.str();
        // Exports go beside the folders and are named by stage, so the odd characters are tested
        // only in the data folder's name.
        const fs::path exported = root / (std::to_string(stage) + ".txt");
        ASSERT_EQ(app::RunProfileCommand({"export", exported.string(), "--data-dir", dir}, out, err), 0)
            << err.str();
        std::ifstream in(exported, std::ios::binary);
        // Compares the whole encrypted text, so an export from the wrong folder fails even if show
        // read the right one.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Record(stage));
    }
    // Reached only when no ASSERT failed; otherwise the folders stay on disk.
    fs::remove_all(root);
}

}  // namespace
