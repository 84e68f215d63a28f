/*
 * Builds the object tree, spreads active state down it and searches it by name, path or tag.
 * Ownership runs from a scene's roots through children_ to the components, while parent_ and
 * transform_ are plain back pointers. State changes are written before the scene manager is told,
 * because its callbacks may query or alter the same objects. Searches skip inactive and destroyed
 * branches, and destruction is only queued here.
 */
#include "engine/scene/GameObject.h"

#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // Wired by hand instead of through Attach, so Activated is not called for it; the flags below
    // mark Awake and Start as already done.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
    SceneManager::Register(transform_);
    transform_->awoken_ = true;
    transform_->started_ = true;
}

GameObject::~GameObject() {
    // Children first, then own components, each unregistering itself.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject* g = owned.get();
    if (parent) {
        GameObject* p = parent->gameObject();
        g->parent_ = p;
        g->scene_ = p->scene_;
        // A new object has activeSelf_ set, so the parent's state is exactly its own; under an
        // inactive parent it starts inactive.
        g->activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(std::move(owned));
    } else {
        Scene& s = SceneManager::GetActiveScene();
        g->scene_ = &s;
        s.roots_.push_back(std::move(owned));
    }
    return g;
}

bool GameObject::IsDying(const Component* c) { return c->destroyed_; }

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Must come before any callback: a GetComponent that earlier remembered null for this type
    // would otherwise keep answering null.
    StructureChanged();
    SceneManager::Register(raw);
    // Inside a construction scope Activated only queues the component; it wakes when the scope closes.
    if (activeInHierarchy_) SceneManager::Activated(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // Ends the walk where nothing changes. If a child has activeSelf_ false and its parent is
    // switched on, the child stays false and its subtree is not visited.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks, so a StartCoroutine call made while deactivating is refused and
    // cannot outlive the stop below.
    activeInHierarchy_ = now;
    // Callbacks may add components or children, so walk by index.
    if (now) {
        for (size_t i = 0; i < components_.size(); ++i) SceneManager::Activated(components_[i].get());
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            SceneManager::Deactivated(components_[i].get());
            Scheduler::StopAll(components_[i].get());
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(now);
}

// Splits off the first segment to pick a root and leaves the rest to Transform::Find:
// "UIRoot/Camera" gives "UIRoot" and "Camera". The visitor returns true to go on, so if one root
// lacks the rest of the path, another root of the same name is still tried.
static GameObject* FindByPath(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    SceneManager::ForEachRoot([&](GameObject* root) {
        if (root->name != first || !root->activeInHierarchy() || root->destroyed()) return true;
        if (rest.empty()) {
            found = root;
            return false;
        }
        Transform* t = root->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) {
            found = t->gameObject();
            return false;
        }
        return true;
    });
    return found;
}

static GameObject* FindInTree(GameObject* g, const std::function<bool(GameObject*)>& match);

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // A leading slash limits the search to roots: "/Camera" matches only a root, while
        // "Camera" matches at any depth.
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        return FindByPath(nameOrPath);
    }
    GameObject* found = nullptr;
    SceneManager::ForEachRoot([&](GameObject* root) {
        found = FindInTree(root, [&](GameObject* g) { return g->name == nameOrPath; });
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneManager::ForEachRoot([&](GameObject* root) {
        found = FindInTree(root, [&](GameObject* g) { return g->tag == tag; });
        return found == nullptr;
    });
    return found;
}

static void CollectInTree(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
    // Stops the whole branch, since nothing below an inactive object can be active in the
    // hierarchy.
    if (!g->activeInHierarchy() || g->destroyed()) return;
    if (g->tag == tag) out.push_back(g);
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectInTree(t->GetChild(i)->gameObject(), tag, out);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    SceneManager::ForEachRoot([&](GameObject* root) {
        CollectInTree(root, tag, out);
        return true;
    });
    return out;
}

// Depth first, parent before children, so an object is returned ahead of its own descendants and
// earlier siblings' subtrees come before later ones.
static GameObject* FindInTree(GameObject* g, const std::function<bool(GameObject*)>& match) {
    if (!g->activeInHierarchy() || g->destroyed()) return nullptr;
    if (match(g)) return g;
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (GameObject* f = FindInTree(t->GetChild(i)->gameObject(), match)) return f;
    return nullptr;
}

void Destroy(GameObject* obj, float delay) {
    // Null is ignored. The object is not freed by this call, so the caller's pointer does not
    // dangle on return.
    if (obj) SceneManager::QueueDestroy(obj, delay);
}

void Destroy(Component* comp, float delay) {
    if (comp) SceneManager::QueueDestroy(comp, delay);
}

}  // namespace engine
