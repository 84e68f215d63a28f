#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ProfileCommands.h"
#include "engine/prefs/DataFolderLock.h"

int main(int argc, char** argv) {
    if (argc > 0 && argv[0])
        engine::DataFolderLock::SetProgramName(std::filesystem::path(argv[0]).filename().string());
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "desk-raid: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return 2;
    }
    if (parsed.profile) return app::RunProfileCommand(parsed.profileArgs);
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
