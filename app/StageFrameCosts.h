#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace app {

// With DESKRAID_FRAME_COSTS=1 in the environment, a --frames run (on the desktop or in the browser)
// times each frame played while the stage clock runs and prints their count, mean and median at the
// end, so that the same seed's stage can be compared between builds. Lobby, count-down and notice
// frames are left out: they cost little and would flatter the figure.
class StageFrameCosts {
public:
    StageFrameCosts();
    bool wanted() const { return wanted_; }
    void BeforeFrame();
    void AfterFrame();
    std::string Summary() const;

private:
    bool wanted_ = false;
    bool inStage_ = false;
    std::chrono::steady_clock::time_point start_;
    std::vector<double> ms_;
};

// With DESKRAID_START_TIME=1 in the environment, a --frames run prints when its first frame was done
// (drawn and presented, in a window), in milliseconds after main() began: the start-up the game
// itself can shorten. MarkProgramStart is the first thing main() does.
void MarkProgramStart();
void NoteFrameDone();

}  // namespace app
