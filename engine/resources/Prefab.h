#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// A tree of objects read from JSON, ready to be copied into the scene with Spawn:
//
//   { "name": "Enemy", "tag": "ENEMY", "layer": 0, "active": true,
//     "transform": { "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z] },
//     "components": [ { "type": "BoxCollider", "enabled": true, "isTrigger": true, "size": [1, 1, 1] } ],
//     "children": [ ...objects of the same shape... ] }
//
// Every key is optional; the root is named after its file when it has no name. Loading checks the
// whole tree once: an unknown key, component type or field, a value of the wrong kind or an "@path"
// that names no object of the prefab is reported with the file and the place ("children[2].components[0]")
// and skipped, and the rest of the prefab loads. A component is read from its JSON again for every copy;
// a fault is reported only once per loaded prefab, however many copies are made.
// The JSON text without the spaces and line breaks between its tokens (strings and comments kept as
// they are): the same value, or the same verdict of not being JSON, for less to read.
std::string WithoutLayout(std::string_view text);

class Prefab {
public:
    // Far above what ships (10 levels of children, about 1,000 objects in the largest scene, 24 levels
    // of JSON), and low enough that the recursive compile and spawn stay well inside the stack.
    static constexpr size_t MaxDepth = 64;
    static constexpr size_t MaxObjects = 20000;
    static constexpr size_t MaxNesting = 256;

    struct Field {
        const FieldInfo* info;
        const nlohmann::json* value;
        std::string place;
    };
    struct ComponentEntry {
        const ComponentType* type;
        bool enabled = true;
        std::string place;
        std::vector<Field> fields;
    };
    struct Node {
        std::string name = "Entity";
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vec3 position;
        Quat rotation;
        Vec3 scale = Vec3::one();
        std::string place;  // "" for the root, "children[1].children[0]" below it
        std::vector<ComponentEntry> components;
        std::vector<Node> children;
    };

    // Null, after one error naming the line and column, when the text is not JSON or not an object;
    // a number too large for a double, or a tree beyond MaxDepth, MaxObjects or MaxNesting, is one
    // error naming the file.
    static std::unique_ptr<Prefab> Parse(std::string_view text, std::string displayName,
                                         std::filesystem::path file = {});
    // displayName names the prefab in messages, e.g. "Prefab/NPC/Enemy.json".
    Prefab(nlohmann::json tree, std::string displayName, std::filesystem::path file = {});
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& name() const { return root_.name; }
    const std::string& displayName() const { return displayName_; }
    const std::filesystem::path& file() const { return file_; }
    const nlohmann::json& json() const { return tree_; }
    const Node& root() const { return root_; }
    // Content faults found while loading.
    int errorCount() const { return errorCount_; }

    // Logs `message` unless this prefab has logged it before.
    void Report(const std::string& message) const;
    // "@a/b" relative to the root; "@" is the root.
    const Node* FindNode(std::string_view refPath) const;

private:
    struct BoundsChecked {};
    // For Parse, which has checked the tree's bounds already: one walk of a large scene is enough.
    Prefab(BoundsChecked, nlohmann::json tree, std::string displayName, std::filesystem::path file);
    void Compile(bool boundsChecked);

    nlohmann::json tree_;
    std::string displayName_;
    std::filesystem::path file_;
    Node root_;
    int errorCount_ = 0;
    mutable std::set<std::string> reported_;
};

}  // namespace engine
