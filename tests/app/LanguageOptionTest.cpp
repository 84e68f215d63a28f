// --lang plays in a language and keeps it in the profile, as the settings' flags do; the profile tool
// reads what was kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/app/RunGame.h"

namespace {

namespace fs = std::filesystem;

// The display language the profile in `dir` holds (0 Korean, 1 English, 2 Japanese), -1 when none.
int KeptLanguage(const fs::path& dir) {
    const rungame::Outcome shown = rungame::Game("--data-dir '" + dir.string() + "' profile show");
    const std::string key = "\"LanguageType\": ";
    const size_t at = shown.out.find(key);
    if (shown.status != 0 || at == std::string::npos) return -1;
    return shown.out[at + key.size()] - '0';
}

}  // namespace

TEST(LanguageOption, IsKeptUntilAnotherIsAsked) {
    const fs::path dir =
        fs::path(DESKRAID_TEST_BINARY_DIR) / "test-data" / ("lang-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string run = "--headless --frames 30 --seed 1 --data-dir '" + dir.string() + "'";
    // A new profile takes the asked language over the system's.
    ASSERT_EQ(rungame::Game(run + " --lang ja", "LANGUAGE= LC_ALL= LANG=ko_KR.UTF-8").status, 0);
    EXPECT_EQ(KeptLanguage(dir), 2);
    ASSERT_EQ(rungame::Game(run, "LANGUAGE= LC_ALL= LANG=ko_KR.UTF-8").status, 0);
    EXPECT_EQ(KeptLanguage(dir), 2) << "a start without --lang keeps the language asked before";
    ASSERT_EQ(rungame::Game(run + " --lang=en").status, 0);
    EXPECT_EQ(KeptLanguage(dir), 1);
    fs::remove_all(dir);
}
