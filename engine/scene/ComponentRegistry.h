#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class Entity;
class Object;

// What reading a field from content may need: references to other objects of the same copy are
// resolved after the whole copy exists, and errors name the file and the place.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // "@a/b" style path relative to the copy's root; assign receives the object or null.
    virtual void DeferRef(std::string path, std::function<void(Entity*)> assign) = 0;
    virtual void Error(std::string message) = 0;
};

// Maps an object of the original to its counterpart in a copy (or back to itself if outside it).
using RefRemap = std::function<Object*(Object*)>;

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldReadContext&)> read;
    std::function<void(Component&, const RefRemap&)> remap;  // only for fields holding Refs
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    const ComponentType* base = nullptr;  // fields of the base type are readable too

    const FieldInfo* FindField(std::string_view field) const;
};

// Every component type that content can name or that Spawn can copy.
class ComponentRegistry {
public:
    static ComponentType& Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Find(const Component& c);
    static std::vector<std::string> Names();
};

}  // namespace engine
