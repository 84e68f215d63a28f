/*
 * Times single frames through a pair of hooks and turns the collected milliseconds into one line
 * of text. BeforeFrame stores the start time and AfterFrame the difference from it, so the two
 * must be called in that order around each frame. The start-up timer is separate: NoteFrameDone
 * measures from the time MarkProgramStart stored, so that has to run first.
 */
#include "app/StageFrameCosts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "game/stage/GameManager.h"

namespace app {

namespace {
std::chrono::steady_clock::time_point programStart;

bool ClockRunning() {
    const game::GameManager* manager = game::GameManager::Existing();
    return manager && manager->IsTimer;
}
}  // namespace

StageFrameCosts::StageFrameCosts() {
    const char* asked = std::getenv("DESKRAID_FRAME_COSTS");
    wanted_ = asked && std::string_view(asked) == "1";
}

void StageFrameCosts::BeforeFrame() {
    if (!wanted_) return;
    inStage_ = ClockRunning();
    start_ = std::chrono::steady_clock::now();
}

void StageFrameCosts::AfterFrame() {
    // The clock must run at both ends, so a frame in which it starts or stops is not counted.
    if (!wanted_ || !inStage_ || !ClockRunning()) return;
    ms_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
}

std::string StageFrameCosts::Summary() const {
    if (ms_.empty()) return "stage frames: none played with the stage clock running";
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    const double mean =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // Both picks are indices into the sorted copy, rounded down: 10 samples give 5 and 9, a single
    // one gives 0 twice.
    return fmt::format("stage frames: {}, mean {:.3f} ms, median {:.3f} ms, 95th percentile {:.3f} ms",
                       sorted.size(), mean, sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100]);
}

void MarkProgramStart() {
    programStart = std::chrono::steady_clock::now();
}

void NoteFrameDone() {
    static bool noted = false;
    if (noted) return;
    // Set before the environment is read, so later calls return at once whether or not a line was
    // printed.
    noted = true;
    const char* asked = std::getenv("DESKRAID_START_TIME");
    if (!asked || std::string_view(asked) != "1") return;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - programStart).count();
    std::printf("desk-raid: the first frame was done %.1f ms after the program started\n", ms);
    std::fflush(stdout);
}

}  // namespace app
