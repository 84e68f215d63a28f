// The command line: words split at NUL bytes. A line that parses gives either the profile tool's words
// or options; the profile tool's own parser then sees its words (only --help reaches no folder).
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::vector<std::string> args;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty()) args.push_back(word);
    const app::ParseResult r = app::ParseCommandLine(args);
    if (!r.error.empty() && (r.profile || !r.profileArgs.empty())) __builtin_trap();
    if (r.options.frames && *r.options.frames <= 0) __builtin_trap();
    (void)app::Usage();
    return 0;
}
