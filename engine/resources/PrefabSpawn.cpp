/*
 * Builds live entities from prefab nodes, recursively, and connects the references between them.
 * Both entry paths follow one sequence between BeginConstruction and EndConstruction: build the
 * whole tree, then resolve the "@path" references through the PrefabReadContext that the field
 * reads used. They differ in where a path starts: at the copy's root for a prefab, at a root
 * object picked by name for a scene.
 */
#include "engine/resources/PrefabSpawn.h"

#include "engine/resources/Prefab.h"
#include "engine/resources/PrefabReadContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Places the entity first, then attaches components, then recurses, so children are created under
// a transform that already has its local values.
Entity* Build(const Prefab::Node& node, Transform* parent, PrefabReadContext& ctx) {
    Entity* g = Entity::Create(node.name, parent);
    g->tag = node.tag;
    g->layer = node.layer;
    if (!node.active) g->SetActive(false);
    Transform* t = g->transform();
    t->SetLocalPosition(node.position);
    t->SetLocalRotation(node.rotation);
    t->SetLocalScale(node.scale);
    for (auto& entry : node.components) {
        std::unique_ptr<Component> c = entry.type->create();
        if (!entry.enabled) c->SetEnabled(false);
        for (auto& f : entry.fields) {
            // read receives no place of its own, only ctx, so the place has to be set there first.
            ctx.SetPlaceView(f.place);
            f.info->read(*c, *f.value, ctx);
        }
        g->Attach(std::move(c));
    }
    for (auto& child : node.children) Build(child, t, ctx);
    return g;
}

std::string_view StripAt(std::string_view path) {
    if (!path.empty() && path.front() == '@') path.remove_prefix(1);
    return path;
}

Entity* FindUnder(Entity* root, std::string_view rest) {
    Transform* t = root->transform()->Find(rest);
    return t ? t->entity() : nullptr;
}

Entity* SpawnPrefab(const Prefab& prefab, Transform* parent, const Vec3* position, const Quat* rotation) {
    SceneManager::BeginConstruction();
    PrefabReadContext ctx(prefab);
    Entity* root = Build(prefab.root(), parent, ctx);
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    // Waits for the complete tree, since a field may point at a node built after it; "@a/b" is
    // looked up as "a/b" from root.
    ctx.ResolveRefs([root](std::string_view path) { return FindUnder(root, StripAt(path)); });
    SceneManager::EndConstruction();
    return root;
}

}  // namespace

Entity* Spawn(const Prefab& prefab, Transform* parent) {
    return SpawnPrefab(prefab, parent, nullptr, nullptr);
}

Entity* Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    return SpawnPrefab(prefab, parent, &position, &rotation);
}

std::vector<Entity*> SpawnSceneRoots(const Prefab& scene) {
    SceneManager::BeginConstruction();
    PrefabReadContext ctx(scene);
    if (!scene.root().components.empty())
        ctx.ErrorAt("components",
                    "a scene file keeps its objects under \"children\"; the root's components are ignored");
    std::vector<Entity*> roots;
    for (auto& child : scene.root().children) roots.push_back(Build(child, nullptr, ctx));
    ctx.ResolveRefs([&roots](std::string_view path) -> Entity* {
        path = StripAt(path);
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // The first root with a matching name decides: if rest is not found under it, later roots
        // of the same name are not tried. A bare "@" leaves first empty and gives null.
        for (Entity* r : roots)
            if (!first.empty() && r->name == first) return FindUnder(r, rest);
        return nullptr;
    });
    SceneManager::EndConstruction();
    return roots;
}

}  // namespace engine
