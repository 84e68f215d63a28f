/*
 * Keeps the entity hierarchy and derives world placement from it. Local values are what is stored;
 * world getters climb the parent chain, and world setters convert back through the parent into
 * local values. Assign and Touch give a change a new stamp, by which worldStamp and worldMatrix
 * tell whether their caches still hold. SetParent moves the owning pointer between the lists
 * OwnerList picks: a parent's children or a scene's roots.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Picks the list from the current parent, so SetParent must call it before changing parent_.
std::vector<std::unique_ptr<Entity>>& Transform::OwnerList(Entity* g) {
    return g->transform()->parent() ? g->transform()->parent()->entity()->children_ : g->scene()->roots_;
}
void Transform::SetSceneRecursive(Entity* g, Scene* s) {
    g->scene_ = s;
    for (auto& c : g->children_) SetSceneRecursive(c.get(), s);
}

Transform* Transform::parent() const {
    Entity* p = entity()->parent_;
    return p ? p->transform() : nullptr;
}

// Multiplies component by component and ignores rotation, so under a rotated parent with uneven
// scale it is only an approximation.
Vec3 Transform::worldScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

Quat Transform::rotation() const {
    Quat r = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) r = p->localRotation_ * r;
    return r;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

// Each level scales, rotates, then shifts: with scale 2, position (5, 0, 0) and no rotation, (1,
// 0, 0) becomes (7, 0, 0).
Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 v = local;
    for (const Transform* t = this; t; t = t->parent())
        v = t->localRotation_ * Vec3::Scale(v, t->localScale_) + t->localPosition_;
    return v;
}

static Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
    auto d = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// Recurses first, so the root's transform is undone before the nearer ones, and each level
// reverses TransformPoint's steps: (7, 0, 0) less (5, 0, 0), divided by 2, is (1, 0, 0) again. A
// zero scale gives 0 on that axis instead of infinity.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Transform* p = parent();
    Vec3 v = p ? p->InverseTransformPoint(world) : world;
    return SafeDivide(Quat::Inverse(localRotation_) * (v - localPosition_), localScale_);
}

void Transform::SetPosition(const Vec3& world) {
    Transform* p = parent();
    Assign(localPosition_, p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    Transform* p = parent();
    // Since world is parent times local, the parent's inverse goes on the left.
    Assign(localRotation_, (p ? Quat::Inverse(p->rotation()) * world : world).normalized());
}

void Transform::Translate(const Vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulers, Space space) {
    Quat q = Quat::Euler(eulers);
    if (space == Space::Self) {
        Assign(localRotation_, (localRotation_ * q).normalized());
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 d = worldTarget - position();
    // A target on the same spot gives no direction, so the rotation stays.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    Entity* self = entity();
    if (newParent == parent()) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", self->name,
                   newParent->entity()->name);
        return;
    }
    // Read before the move, since these depend on the old parent chain.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = worldScale();

    auto& from = OwnerList(self);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == self; });
    assert(it != from.end());
    // Ownership has to leave the list before erase, which would otherwise destroy the entity.
    std::unique_ptr<Entity> owned = std::move(*it);
    from.erase(it);
    Entity::StructureChanged();
    // The parent is part of the world placement, so a new stamp is due even if no local value
    // changes.
    Touch();

    if (newParent) {
        Entity* p = newParent->entity();
        self->parent_ = p;
        p->children_.push_back(std::move(owned));
        if (self->scene_ != p->scene_) SetSceneRecursive(self, p->scene_);
    } else {
        self->parent_ = nullptr;
        Scene* s = self->scene_ ? self->scene_ : &SceneManager::ActiveScene();
        s->roots_.push_back(std::move(owned));
    }

    if (keepWorldPose) {
        // These convert through the new parent. The scale is divided too: world 6 under a parent
        // of 3 becomes 2.
        SetPosition(wp);
        SetRotation(wr);
        Transform* p = parent();
        localScale_ = p ? SafeDivide(ws, p->worldScale()) : ws;
        Touch();
    }
    self->RefreshActiveInTree(newParent ? newParent->entity()->IsActiveInTree() : true);
}

uint64_t Transform::worldStamp() const {
    // Every change of local values or of a parent takes a new stamp from the counter, so while the
    // counter stands the answer does too.
    if (worldStamp_.at == stampCounter_) return worldStamp_.stamp;
    const Entity* p = entity()->parent_;
    // The counter only grows, so a change anywhere on the chain exceeds every earlier maximum: own
    // 5 and parent 9 give 9, and a parent touched at 12 gives 12.
    const uint64_t s = p ? std::max(stamp_, p->transform()->worldStamp()) : stamp_;
    worldStamp_.stamp = s;
    worldStamp_.at = stampCounter_;
    return s;
}

const Mat4& Transform::worldMatrix() const {
    uint64_t stamp = 0;
    return worldMatrix(stamp);
}

namespace {

// TRS of the local values, the rotation's columns written out from the quaternion (a figure's bones
// change every frame, and this is most of the draw list's work for them).
Mat4 LocalMatrix(const Vec3& t, const Quat& q, const Vec3& s) {
    // Needs a unit quaternion. For a quarter turn about z, zz and wz are both 1, so the first
    // column is (0, 1, 0) times s.x.
    const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Mat4 r;
    r.at(0, 0) = (1 - yy - zz) * s.x;
    r.at(1, 0) = (xy + wz) * s.x;
    r.at(2, 0) = (xz - wy) * s.x;
    r.at(0, 1) = (xy - wz) * s.y;
    r.at(1, 1) = (1 - xx - zz) * s.y;
    r.at(2, 1) = (yz + wx) * s.y;
    r.at(0, 2) = (xz + wy) * s.z;
    r.at(1, 2) = (yz - wx) * s.z;
    r.at(2, 2) = (1 - xx - yy) * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// a * b for two matrices whose last row is 0 0 0 1, as every transform's is.
Mat4 AffineProduct(const Mat4& a, const Mat4& b) {
    Mat4 r;
    // Only column 3 takes a's translation, because b's last row is 1 there and 0 elsewhere.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row)
            r.at(row, c) = a.at(row, 0) * b.at(0, c) + a.at(row, 1) * b.at(1, c) + a.at(row, 2) * b.at(2, c) +
                           (c == 3 ? a.at(row, 3) : 0.0f);
    return r;
}

}  // namespace

const Mat4& Transform::worldMatrix(uint64_t& stamp) const {
    stamp = worldStamp();
    // Stamps start at 1, so a cache at 0 never matches. The returned reference is this cache,
    // which a later call may overwrite.
    if (world_.stamp != stamp) {
        const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
        const Transform* p = parent();
        world_.matrix = p ? AffineProduct(p->worldMatrix(), local) : local;
        world_.stamp = stamp;
    }
    return world_.matrix;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(entity()->children_.size());
}

Transform* Transform::GetChild(int index) const {
    auto& c = entity()->children_;
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[index]->transform();
}

// Takes the first live match at each level without backtracking, so "a/b" fails if only a second
// "a" holds b. Empty parts are skipped, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (auto& c : cur->entity()->children_) {
            if (c->name == part && !c->destroyed()) {
                next = c->transform();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::SiblingIndex() const {
    Entity* self = entity();
    auto& list = OwnerList(self);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == self) return static_cast<int>(i);
    return -1;
}

// The index is the place after the move: A to 2 in A B C D gives B C A D.
void Transform::SetSiblingIndex(int index) {
    Entity* self = entity();
    auto& list = OwnerList(self);
    int cur = SiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur < 0 || cur == index) return;
    auto owned = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::MoveToLast() {
    SetSiblingIndex(static_cast<int>(OwnerList(entity()).size()) - 1);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

// Each SetParent takes child 0 out of the list, so the loop ends with it empty.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

}  // namespace engine
