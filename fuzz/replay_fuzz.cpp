// The replay reader, as --replay reaches it: any bytes end in a recording or in one line that says
// why. A recording that reads must write out and read back as the same recording.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ReplayFile.h"
#include "fuzz/FuzzSetup.h"

namespace {

std::string Text(const app::ReplayFile& r) {
    std::string text = app::ReplayFile::HeaderText(r);
    for (size_t i = 0; i < r.FrameCount(); ++i) text += app::ReplayFile::FrameText(r.FrameAt(i));
    if (r.profile) text += "profile " + app::ReplayFile::Hex(*r.profile) + "\n";
    if (r.finished) text += "end\n";
    return text;
}

bool Same(const app::ReplayFile& a, const app::ReplayFile& b) {
    if (a.seed != b.seed || a.clockTicks != b.clockTicks || a.offline != b.offline || a.noAds != b.noAds ||
        a.prefs != b.prefs || a.profile != b.profile || a.finished != b.finished ||
        a.FrameCount() != b.FrameCount())
        return false;
    for (size_t i = 0; i < a.FrameCount(); ++i) {
        const app::ReplayFile::Frame fa = a.FrameAt(i), fb = b.FrameAt(i);
        if (fa.dt != fb.dt || fa.screen != fb.screen || fa.events != fb.events) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::istringstream in{std::string(fuzz::Text(data, size))};
    std::string error;
    const auto replay = app::ReplayFile::ReadFrom(in, "fuzz", &error);
    if (!replay) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    std::istringstream again(Text(*replay));
    const auto back = app::ReplayFile::ReadFrom(again, "fuzz", &error);
    if (!back || !Same(*replay, *back)) __builtin_trap();
    return 0;
}
