/*
 * Drives the component life cycle and the end of each frame from one shared State. Components
 * register in per-phase lists; activation runs OnCreate and OnActivate and queues Start, and the
 * phase runners pass over a component until RunStart has started it. Destruction requests are
 * queued as slot and generation pairs. EndOfFrame carries them out, advances background loads,
 * switches scenes and then compacts the lists. While a construction scope is open, activations are
 * collected and replayed when the outermost scope closes.
 */
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "engine/core/FrameHitches.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
struct Delayed {
    Object* target;  // only dereferenced after the Ref check below
    uint32_t slot, generation;
    double due;
};

struct State {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled");
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("KeepAcrossScenes");
    // lists[0] holds every component, lists[1..3] those whose type overrides FixedStep, Update or
    // AfterUpdate; each keeps creation order, which is the order of the calls. Null where one died.
    std::vector<Component*> lists[4];
    // Null entries in each list, counted by Unregister so that EndOfFrame can tell when compacting
    // pays off.
    size_t deadCount[4] = {};
    std::vector<Ref<Component>> startQueue;
    std::vector<Delayed> delayed;
    std::vector<std::pair<uint32_t, uint32_t>> destroyQueue;  // slot, generation
    int constructionDepth = 0;
    std::vector<Ref<Component>> constructed;
    std::map<std::string, SceneManager::SceneBuilder> builders;
    SceneManager::SceneLoader loader;
    std::string pendingScene;
    std::vector<std::shared_ptr<SceneLoad>> asyncOps;
    int asyncFrames = 3;
};
State& S() {
    static State s;
    return s;
}

// Indexed like the List values below. The zero for kAll is never tested, because Register puts
// every component in that list.
constexpr uint8_t kListPhase[4] = {0, Component::kFixedStepPhase, Component::kUpdatePhase,
                                   Component::kAfterUpdatePhase};
enum List { kAll = 0, kFixedStepList = 1, kUpdateList = 2, kAfterUpdateList = 3 };

template <typename F>
void ForEachLive(std::vector<Component*>& list, F&& f) {
    // The list may grow while callbacks run; index so that reallocation is harmless.
    for (size_t i = 0; i < list.size(); ++i) {
        // The state is read just before each call, so a component that an earlier callback
        // disabled or marked destroyed is skipped in the same pass. One appended during the pass
        // is reached too, but gets no call before it has started.
        Component* c = list[i];
        if (c && c->started() && !c->destroyed() && c->enabled() && c->entity()->IsActiveInTree()) f(c);
    }
}
}  // namespace

Scene& SceneManager::ActiveScene() {
    return *S().active;
}
Scene& SceneManager::PersistentScene() {
    return *S().persistent;
}

void SceneManager::Register(Component* c) {
    auto& s = S();
    for (int l = 0; l < 4; ++l) {
        if (l != kAll && !(c->phases_ & kListPhase[l])) continue;
        // The remembered index lets Unregister find the entry without a search. phases_ must be
        // set by now, since it decides which lists the component joins.
        c->listIndex_[l] = s.lists[l].size();
        s.lists[l].push_back(c);
    }
}

void SceneManager::Unregister(Component* c) {
    Entity::StructureChanged();  // a freed component must not stay in anyone's look-ups
    if (c->entity_) c->entity_->ComponentsChanged();
    auto& s = S();
    for (int l = 0; l < 4; ++l) {
        size_t i = c->listIndex_[l];
        // The entry is nulled, not erased, so a running ForEachLive and the other components'
        // indices stay valid. The bounds and identity tests pass over lists that this component is
        // not in.
        if (i < s.lists[l].size() && s.lists[l][i] == c) {
            s.lists[l][i] = nullptr;
            ++s.deadCount[l];
        }
        c->listIndex_[l] = SIZE_MAX;
    }
}

const std::vector<Component*>& SceneManager::AllComponents() {
    return S().lists[kAll];
}

bool SceneManager::InConstruction() {
    return S().constructionDepth > 0;
}

void SceneManager::Activated(Component* c) {
    auto& s = S();
    if (c->destroyed_) return;
    if (s.constructionDepth > 0) {
        s.constructed.emplace_back(c);
        return;
    }
    Ref<Component> alive(c);
    if (!c->created_) {
        // Set before the call, so an activation triggered from inside OnCreate cannot run it a
        // second time.
        c->created_ = true;
        c->OnCreate();
        // OnCreate may deactivate its own object or destroy it.
        if (!alive || !c->entity_->IsActiveInTree()) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        // Pairs each OnActivate with one OnDeactivate: Deactivated acts only while this flag is
        // set, and clears it.
        c->enabledCalled_ = true;
        c->RunningChanged(true);
        c->OnActivate();
        // OnActivate may have freed the component, so alive is tested before c is read.
        // inStartQueue_ prevents a second entry when the component is switched off and on again
        // before its Start.
        if (alive && !c->started_ && !c->inStartQueue_) {
            c->inStartQueue_ = true;
            s.startQueue.emplace_back(c);
        }
    }
}

void SceneManager::Deactivated(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->RunningChanged(false);
        c->OnDeactivate();
    }
}

void SceneManager::BeginConstruction() {
    ++S().constructionDepth;
}

void SceneManager::EndConstruction() {
    auto& s = S();
    if (--s.constructionDepth > 0) return;
    std::vector<Ref<Component>> list;
    // Taken out first, because the callbacks below may open a construction scope of their own and
    // fill the list again. The depth is already 0 here, so Activated runs the callbacks instead of
    // deferring them once more.
    list.swap(s.constructed);
    for (auto& r : list)
        if (Component* c = r.Get(); c && c->entity_->IsActiveInTree()) Activated(c);
}

void SceneManager::RunStart() {
    auto& s = S();
    // Start may activate further components; they are appended to this queue and started in the
    // same call, hence the index and the size read on each turn.
    for (size_t i = 0; i < s.startQueue.size(); ++i) {
        Component* c = s.startQueue[i].Get();
        if (!c) continue;
        // Cleared before the running test, so a component that is switched off now can be queued
        // again by its next activation.
        c->inStartQueue_ = false;
        if (c->started_ || !c->IsRunning()) continue;
        c->started_ = true;
        c->Start();
    }
    s.startQueue.clear();
}

void SceneManager::RunFixedStep() {
    ForEachLive(S().lists[kFixedStepList], [](Component* c) { c->FixedStep(); });
}

void SceneManager::RunUpdate() {
    ForEachLive(S().lists[kUpdateList], [](Component* c) { c->Update(); });
}

void SceneManager::RunAfterUpdate() {
    ForEachLive(S().lists[kAfterUpdateList], [](Component* c) { c->AfterUpdate(); });
}

void SceneManager::QueueDestroy(Object* obj, float delay) {
    auto& s = S();
    if (delay > 0) {
        // Nothing is marked yet, so the object lives on normally until then. With a delay of 2
        // requested at time 10, it is queued by the first EndOfFrame that sees a time of 12 or
        // more.
        s.delayed.push_back({obj, obj->slotIndex(), obj->slotGeneration(), Time::timePrecise() + delay});
        return;
    }
    if (auto* g = dynamic_cast<Entity*>(obj)) {
        if (g->destroyed_) return;
        g->destroyed_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->destroyed_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroy: the Transform of '{}' cannot be destroyed on its own", c->entity_->name);
            return;
        }
        c->destroyed_ = true;
        // Remembered look-ups would otherwise keep returning the dying component.
        Entity::StructureChanged();
        c->entity_->ComponentsChanged();
    }
    s.destroyQueue.emplace_back(obj->slotIndex(), obj->slotGeneration());
}

// Lists parents before their children, which is also the order in which DestroyObjectNow runs the
// callbacks.
static void CollectTree(Entity* g, std::vector<Entity*>& out) {
    out.push_back(g);
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i) CollectTree(t->GetChild(i)->entity(), out);
}

void SceneManager::DestroyObjectNow(Entity* obj) {
    std::vector<Entity*> tree;
    CollectTree(obj, tree);
    std::vector<Ref<Component>> comps;
    for (Entity* g : tree) {
        // The whole tree is marked before any callback runs, so a callback that asks to destroy
        // one of these objects again is ignored by QueueDestroy.
        g->destroyed_ = true;
        for (auto& c : g->components_) comps.emplace_back(c.get());
    }
    for (auto& r : comps)
        if (Component* c = r.Get()) {
            c->destroyed_ = true;
            Entity::StructureChanged();  // before OnDeactivate, which may look components up
            c->entity_->ComponentsChanged();
            Scheduler::StopAll(c);
            Deactivated(c);
        }
    // A second pass, so every component in the tree has been deactivated before the first
    // OnDestroy. Components that never had their OnCreate get no OnDestroy either.
    for (auto& r : comps)
        if (Component* c = r.Get(); c && c->created_) {
            c->created_ = false;
            c->OnDestroy();
        }
    if (!Object::Resolve(obj->slotIndex(), obj->slotGeneration())) return;
    auto& list = Transform::OwnerList(obj);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == obj; });
    if (it != list.end()) list.erase(it);  // frees the whole subtree
}

void SceneManager::DestroyComponentNow(Component* c) {
    Ref<Component> alive(c);
    Scheduler::StopAll(c);
    Deactivated(c);
    if (alive && c->created_) {
        c->created_ = false;
        c->OnDestroy();
    }
    if (!alive) return;
    auto& list = c->entity_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; });
    if (it != list.end()) list.erase(it);
}

void SceneManager::EndOfFrame() {
    auto& s = S();
    // Delayed destruction that has come due.
    if (!s.delayed.empty()) {
        double now = Time::timePrecise();
        std::vector<Delayed> due;
        std::erase_if(s.delayed, [&](const Delayed& d) {
            if (!Object::Resolve(d.slot, d.generation)) return true;
            if (d.due > now) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (Object* o = Object::Resolve(d.slot, d.generation)) QueueDestroy(o, 0);
    }
    // Callbacks may destroy more; keep going until nothing is queued.
    while (!s.destroyQueue.empty()) {
        // The callbacks add to destroyQueue, so the batch is moved out before it is walked; new
        // requests form the next round.
        auto batch = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (auto [slot, gen] : batch) {
            Object* o = Object::Resolve(slot, gen);
            // Already freed, for instance along with a parent earlier in the batch.
            if (!o) continue;
            if (auto* g = dynamic_cast<Entity*>(o))
                DestroyObjectNow(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    // Async loads advance one step per frame.
    for (auto& op : s.asyncOps) {
        // With the default of 3 frames, progress reads 0.3, 0.6 and then 0.9, and the loop below
        // may activate the scene in that same third call.
        if (op->framesLoaded_ < s.asyncFrames) {
            ++op->framesLoaded_;
            // Exactly 0.9 once loaded: readers wait for that value, and the division may land just below it.
            op->progress = op->framesLoaded_ >= s.asyncFrames ? 0.9f
                                                              : 0.9f * static_cast<float>(op->framesLoaded_) /
                                                                    static_cast<float>(s.asyncFrames);
        }
    }
    for (size_t i = 0; i < s.asyncOps.size(); ++i) {
        // A copy of the shared pointer, which keeps the load alive after it is erased from the
        // list. A background load also waits while a LoadScene request is pending.
        auto op = s.asyncOps[i];
        if (op->framesLoaded_ >= s.asyncFrames && op->activateWhenLoaded && s.pendingScene.empty()) {
            s.asyncOps.erase(s.asyncOps.begin() + static_cast<long>(i));
            SwitchTo(op->scene_);
            op->progress = 1;
            op->done = true;
            break;  // one switch per frame
        }
    }
    if (!s.pendingScene.empty()) {
        // Moved out and cleared before the switch, so a LoadScene call made by the new scene's
        // callbacks is kept for the next end of frame.
        std::string name = std::move(s.pendingScene);
        s.pendingScene.clear();
        SwitchTo(name);
    }
    // Compact a list when enough of it has died.
    for (int l = 0; l < 4; ++l) {
        auto& list = s.lists[l];
        // Needs more than 64 dead entries that also make up over a quarter of the list. With 100
        // dead, a list of 300 is compacted to 200, while one of 500 waits.
        if (s.deadCount[l] <= 64 || s.deadCount[l] * 4 <= list.size()) continue;
        size_t w = 0;
        for (Component* c : list) {
            if (!c) continue;
            // Unregister relies on this index, so it must follow the entry. Survivors keep their
            // relative order, and with it the order of calls.
            c->listIndex_[l] = w;
            list[w++] = c;
        }
        list.resize(w);
        s.deadCount[l] = 0;
    }
}

void SceneManager::SwitchTo(const std::string& name) {
    auto& s = S();
    const auto started = std::chrono::steady_clock::now();
    // Tear the old scene down with its callbacks, then free what is left.
    for (Entity* root : s.active->RootEntities()) {
        if (Object::Resolve(root->slotIndex(), root->slotGeneration())) DestroyObjectNow(root);
    }
    s.active = std::make_unique<Scene>(name);
    ReturnFreedMemory();
    // Holds back every OnCreate until the builder or loader has finished, so the first callback
    // already sees the complete scene.
    BeginConstruction();
    bool ok = false;
    if (auto it = s.builders.find(name); it != s.builders.end()) {
        it->second(*s.active);
        ok = true;
    } else if (s.loader) {
        ok = s.loader(*s.active, name);
    }
    EndConstruction();
    if (!ok) Log::Error("LoadScene: no scene named '{}'", name);
    if (FrameHitches::enabled())
        FrameHitches::Note(fmt::format(
            "scene {} loaded in {:.1f} ms", name,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count()));
}

void SceneManager::LoadScene(const std::string& name) {
    // A later call in the same frame replaces the earlier name.
    S().pendingScene = name;
}

std::shared_ptr<SceneLoad> SceneManager::LoadInBackground(const std::string& name) {
    auto op = std::make_shared<SceneLoad>();
    op->scene_ = name;
    S().asyncOps.push_back(op);
    return op;
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    // At 0 the progress step in EndOfFrame would be skipped, and a load would never show 0.9.
    S().asyncFrames = std::max(1, frames);
}

void SceneManager::KeepAcrossScenes(Entity* obj) {
    if (!obj) return;
    auto& s = S();
    // Scenes own only roots, so keeping a child moves its whole tree.
    Entity* root = obj->transform()->root()->entity();
    if (root->scene_ == s.persistent.get()) return;
    auto& list = root->scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == root; });
    if (it == list.end()) return;
    // Ownership is taken before the erase, which would otherwise free the tree.
    auto owned = std::move(*it);
    list.erase(it);
    Transform::SetSceneRecursive(root, s.persistent.get());
    s.persistent->roots_.push_back(std::move(owned));
}

void SceneManager::RegisterSceneBuilder(const std::string& name, SceneBuilder builder) {
    S().builders[name] = std::move(builder);
}

void SceneManager::SetSceneLoader(SceneLoader loader) {
    S().loader = std::move(loader);
}

bool SceneManager::SceneExists(const std::string& name) {
    // With a loader set this is true for any name, as the loader is not asked here.
    return S().builders.count(name) > 0 || S().loader;
}

void SceneManager::ForEachRoot(const std::function<bool(Entity*)>& fn) {
    auto& s = S();
    for (Scene* scene : {s.active.get(), s.persistent.get()}) {
        // The active scene comes first; a false from fn ends the walk over both scenes.
        for (size_t i = 0; i < scene->roots_.size(); ++i)
            if (!fn(scene->roots_[i].get())) return;
    }
}

void SceneManager::Reset() {
    auto& s = S();
    for (Scene* scene : {s.active.get(), s.persistent.get()})
        for (Entity* root : scene->RootEntities())
            if (Object::Resolve(root->slotIndex(), root->slotGeneration())) DestroyObjectNow(root);
    s.active = std::make_unique<Scene>("Untitled");
    s.persistent = std::make_unique<Scene>("KeepAcrossScenes");
    Scheduler::Clear();
    for (int l = 0; l < 4; ++l) {
        s.lists[l].clear();
        s.deadCount[l] = 0;
    }
    // Builders, the loader and the async frame count are left in place, so scenes can be loaded
    // again after a reset.
    s.startQueue.clear();
    s.delayed.clear();
    s.destroyQueue.clear();
    s.constructed.clear();
    s.constructionDepth = 0;
    s.pendingScene.clear();
    s.asyncOps.clear();
}

}  // namespace engine
