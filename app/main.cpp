/*
 * Turns the command line into one outcome: a usage error with exit code 2, a profile command, the
 * help or version text, or the game, whose result becomes the exit code. In a browser build it
 * also remembers the data folder, which the exported function passes to the same profile command
 * that the desktop runs.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ProfileCommands.h"
#include "app/StageFrameCosts.h"
#include "engine/prefs/DataFolderLock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <sstream>

namespace {
std::string& DataFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

// The page (and its test) read the saved profile with the desktop's own tool: what
// "desk-raid profile show" prints for the game's data folder, its messages included.
extern "C" EMSCRIPTEN_KEEPALIVE const char* desk_raid_profile_show() {
    // Static because the returned pointer must outlive the call; the next call replaces the text,
    // so a caller has to copy it before then.
    static std::string text;
    std::ostringstream out, err;
    std::vector<std::string> words;
    if (!DataFolder().empty()) words = {"--data-dir", DataFolder()};
    words.push_back("show");
    app::RunProfileCommand(words, out, err);
    text = out.str() + err.str();
    return text.c_str();
}
#endif

int main(int argc, char** argv) {
    app::MarkProgramStart();
    if (argc > 0 && argv[0])
        engine::DataFolderLock::SetProgramName(std::filesystem::path(argv[0]).filename().string());
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "desk-raid: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.profile) return app::RunProfileCommand(parsed.profileArgs);
#ifdef __EMSCRIPTEN__
    // Stored before RunGame, so that the page can ask for the profile while the game runs.
    DataFolder() = parsed.options.dataDir.value_or("");
#endif
    if (parsed.options.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("desk-raid %s\n", DESKRAID_VERSION);
        return 0;
    }
    return app::RunGame(parsed.options);
}
