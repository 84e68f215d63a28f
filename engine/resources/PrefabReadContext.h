#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

class Entity;
class Prefab;

// Reads one prefab's fields: knows the current place for messages, and collects "@path" references until
// the copy is whole. Errors read "<file>: <place>: <message>" and are logged once per prefab.
class PrefabReadContext final : public FieldReadContext {
public:
    struct PendingRef {
        std::string path;
        std::string place;
        std::function<void(Entity*)> assign;
    };

    explicit PrefabReadContext(const Prefab& prefab) : prefab_(prefab) {}

    void SetPlace(std::string place) {
        ownPlace_ = std::move(place);
        place_ = ownPlace_;
    }
    // A place that outlives the read (a loaded prefab's own), not copied: a copy made of a prefab reads
    // hundreds of fields.
    void SetPlaceView(std::string_view place) { place_ = place; }
    void DeferRef(std::string path, std::function<void(Entity*)> assign) override;
    void Error(std::string message) override { ErrorAt(std::string(place_), message); }
    void ErrorAt(const std::string& place, const std::string& message);

    int errors() const { return errors_; }
    std::vector<PendingRef>& pending() { return pending_; }
    // Hands every pending reference the object `find` gives for its path; one it cannot place is
    // reported and its field stays null.
    void ResolveRefs(const std::function<Entity*(std::string_view path)>& find);

private:
    const Prefab& prefab_;
    std::string ownPlace_;
    std::string_view place_;
    std::vector<PendingRef> pending_;
    int errors_ = 0;
};

}  // namespace engine
