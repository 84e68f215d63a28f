#pragma once
#include <string>

namespace engine {

// A scene load in progress. progress rises to 0.9 while loading and stays there until
// activateWhenLoaded is set; the switch then happens at the end of a frame, and done turns true.
class SceneLoad {
public:
    float progress = 0;
    bool done = false;
    bool activateWhenLoaded = true;

    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    int framesLoaded_ = 0;
};

}  // namespace engine
