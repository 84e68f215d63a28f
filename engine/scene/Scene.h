#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Entity;

// A loaded scene: it owns its root objects, and through them everything below.
class Scene {
public:
    explicit Scene(std::string name);  // out of line: the members need Entity whole
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;

    std::vector<Entity*> RootEntities() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class Entity;
    friend class Transform;
    friend class SceneManager;

    std::vector<std::unique_ptr<Entity>> roots_;
};

}  // namespace engine
