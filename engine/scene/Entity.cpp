/*
 * Builds the entity tree, switches parts of it on and off, and searches it. The parent, or the
 * active scene for a root, owns what Create makes, and the caller gets a plain pointer. An entity
 * is active in the tree when its own flag and its parent's tree state both are; treeActive_ caches
 * that result, and SetActive pushes changes down the tree. The recursive searches skip an inactive
 * or dying entity with everything below it. Destroy only queues the work with the scene manager.
 */
#include "engine/scene/Entity.h"

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

Entity::Entity(std::string n) : name(std::move(n)) {
    ++sceneVersion_;
    auto t = Component::Make<Transform>();
    transform_ = t.get();
    t->entity_ = this;
    components_.push_back(std::move(t));
    SceneManager::Register(transform_);
    // The transform does not go through Attach, so its life-cycle flags are set by hand.
    transform_->created_ = true;
    transform_->started_ = true;
}

Entity::~Entity() {
    // Children first, then own components, each unregistering itself.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

Entity* Entity::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<Entity>(std::move(name));
    Entity* g = owned.get();
    if (parent) {
        Entity* p = parent->entity();
        g->parent_ = p;
        g->scene_ = p->scene_;
        // Below an inactive parent the child starts inactive, so Attach registers its components
        // without activating them.
        g->treeActive_ = p->treeActive_;
        p->children_.push_back(std::move(owned));
    } else {
        Scene& s = SceneManager::ActiveScene();
        g->scene_ = &s;
        s.roots_.push_back(std::move(owned));
    }
    return g;
}

bool Entity::IsDying(const Component* c) {
    return c->destroyed_;
}

Component* Entity::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before Register and Activated, so code they call can already reach the entity.
    raw->entity_ = this;
    components_.push_back(std::move(c));
    StructureChanged();
    ComponentsChanged();
    SceneManager::Register(raw);
    // Inside a construction scope Activated only queues the component; it wakes when the scope closes.
    if (treeActive_) SceneManager::Activated(raw);
    return raw;
}

void Entity::SetActive(bool active) {
    if (selfActive_ == active) return;
    selfActive_ = active;
    // A root counts as having an active parent. Switching on a child of an inactive parent changes
    // only selfActive_, since its tree state stays false.
    RefreshActiveInTree(parent_ ? parent_->treeActive_ : true);
}

void Entity::RefreshActiveInTree(bool parentActive) {
    bool now = parentActive && selfActive_;
    // Children take only treeActive_ from this entity, so while it is unchanged the whole subtree
    // can be left alone.
    if (now == treeActive_) return;
    // Updated before the callbacks, so they see the new state.
    treeActive_ = now;
    ++sceneVersion_;
    // Callbacks may add components or children, so walk by index.
    if (now) {
        for (size_t i = 0; i < components_.size(); ++i) SceneManager::Activated(components_[i].get());
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            SceneManager::Deactivated(components_[i].get());
            Scheduler::StopAll(components_[i].get());
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInTree(now);
}

static Entity* FindByPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "a/b/c" splits into a and b/c, while "a" and "a/" both leave rest empty, which means the
    // root itself.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Entity* found = nullptr;
    SceneManager::ForEachRoot([&](Entity* root) {
        if (root->name != first || !root->IsActiveInTree() || root->destroyed()) return true;
        if (rest.empty()) {
            found = root;
            return false;
        }
        Transform* t = root->transform()->Find(rest);
        if (t && t->entity()->IsActiveInTree()) {
            found = t->entity();
            return false;
        }
        // Another root may share the name, so a miss here moves on to the next one.
        return true;
    });
    return found;
}

static Entity* FindInTree(Entity* g, const std::function<bool(Entity*)>& match);

Entity* Entity::Find(std::string_view nameOrPath) {
    // A slash anywhere ties the search to the roots: "/a" matches only a root named a, while "a"
    // matches an entity of that name at any depth.
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        return FindByPath(nameOrPath);
    }
    Entity* found = nullptr;
    SceneManager::ForEachRoot([&](Entity* root) {
        found = FindInTree(root, [&](Entity* g) { return g->name == nameOrPath; });
        return found == nullptr;
    });
    return found;
}

Entity* Entity::FindTagged(std::string_view tag) {
    Entity* found = nullptr;
    SceneManager::ForEachRoot([&](Entity* root) {
        found = FindInTree(root, [&](Entity* g) { return g->tag == tag; });
        return found == nullptr;
    });
    return found;
}

static void CollectInTree(Entity* g, std::string_view tag, std::vector<Entity*>& out) {
    if (!g->IsActiveInTree() || g->destroyed()) return;
    if (g->tag == tag) out.push_back(g);
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectInTree(t->GetChild(i)->entity(), tag, out);
}

std::vector<Entity*> Entity::FindAllTagged(std::string_view tag) {
    std::vector<Entity*> out;
    SceneManager::ForEachRoot([&](Entity* root) {
        CollectInTree(root, tag, out);
        return true;
    });
    return out;
}

// Tests an entity before its children and finishes one branch before the next, so the first match
// in that order wins.
static Entity* FindInTree(Entity* g, const std::function<bool(Entity*)>& match) {
    if (!g->IsActiveInTree() || g->destroyed()) return nullptr;
    if (match(g)) return g;
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Entity* f = FindInTree(t->GetChild(i)->entity(), match)) return f;
    return nullptr;
}

// Null is ignored, so callers need no check of their own.
void Destroy(Entity* obj, float delay) {
    if (obj) SceneManager::QueueDestroy(obj, delay);
}

void Destroy(Component* comp, float delay) {
    if (comp) SceneManager::QueueDestroy(comp, delay);
}

}  // namespace engine
