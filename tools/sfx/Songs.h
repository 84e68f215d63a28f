#pragma once
#include <string>
#include <vector>

namespace sfx {

// A piece of looping music in stereo at kRate. The loop is rendered around a circle: a note that
// rings past the last bar sounds on at the start, so the seam is as smooth as any other moment.
struct Song {
    std::string name;
    double bpm = 0;
    int bars = 0;
    std::vector<float> left, right;
};

// TitleBGM: a relaxed major-key tune. GameBGM: faster, in minor, driving and tense.
Song MakeTitleBGM(double peak);
Song MakeGameBGM(double peak);
// LobbyBGM: the calm piece of the lobby and the shop.
Song MakeLobbyBGM(double peak);

}  // namespace sfx
