#pragma once
#include <string>
#include <string_view>

namespace engine {

class Entity;
class Label;

// Small helpers for tests and scripted runs: find UI objects by path and press them the way a player
// would (through the UI camera's delivery, without pixels). A path is "Name/Child/..." from a scene
// root, or relative to `root` when given; inactive objects are found too, so a test can tell hidden
// from missing.
class UITestDriver {
public:
    static Entity* Find(std::string_view path, Entity* root = nullptr);
    // Clicks the object at the path; false (with a log line) when it is missing or inactive.
    static bool Click(std::string_view path, Entity* root = nullptr);
    static bool Press(std::string_view path, bool down, Entity* root = nullptr);
    static bool Drag(std::string_view itemPath, std::string_view ontoPath, Entity* root = nullptr);
    // The processed text of the label at the path; empty when there is none.
    static std::string LabelText(std::string_view path, Entity* root = nullptr);
    // True when the object exists and is active in the hierarchy.
    static bool IsShown(std::string_view path, Entity* root = nullptr);
};

}  // namespace engine
