#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene: it owns its root objects, and through them everything below.
class Scene {
public:
    explicit Scene(std::string name);  // out of line: the members need GameObject whole
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;

    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
