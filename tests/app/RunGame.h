#pragma once
// Runs a shell command or the built game as a child process, for tests that check what the real
// executable prints and how it exits.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace rungame {

struct Outcome {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// Exit status, or 128 + the signal that ended it.
inline Outcome Shell(const std::string& command) {
    Outcome r;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.out.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return r;
}

inline const std::string kGame = std::string(DESKRAID_TEST_BINARY_DIR) + "/app/desk-raid";

// The game with these arguments; `env` ("NAME=value ...") goes before it.
inline Outcome Game(const std::string& args, const std::string& env = "") {
    return Shell((env.empty() ? "" : env + " ") + kGame + " " + args);
}

}  // namespace rungame
