#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/render/Mat4.h"
#include "engine/scene/Component.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of a game object relative to its parent. World values are derived
// from the parent chain on request, so a moved parent carries its children without bookkeeping.
class Transform : public Component {
public:
    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& r) {
        SetPosition(p);
        SetRotation(r);
    }

    const Vec3& localPosition() const { return localPosition_; }
    // The setters leave the stamp alone when the value is the one already held (an idle pose writes
    // the same numbers every frame), so caches keyed on it and the still-shape count stay valid.
    void SetLocalPosition(const Vec3& p) { Assign(localPosition_, p); }
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { Assign(localRotation_, q.normalized()); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { Assign(localRotation_, Quat::Euler(e)); }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { Assign(localScale_, s); }
    Vec3 worldScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return Quat::Inverse(rotation()) * world; }

    void Translate(const Vec3& delta, Space space = Space::Self);
    void Rotate(const Vec3& eulers, Space space = Space::Self);
    // Turns +z towards the target, keeping +y as close to worldUp as possible.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::up());
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const;
    // keepWorldPose keeps the world placement; otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToLast();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform& other) const;
    void DetachChildren();

    // A stamp that grows whenever this transform's local values or parent change; the largest stamp
    // on the way to the root therefore changes whenever the world placement may have. Lets a cache of
    // world values (the collider's shape) skip what did not move.
    uint64_t worldStamp() const;
    // Local to world as a matrix (parent's times TRS of the local values), worked out again only when
    // worldStamp() has moved, so a still object costs the renderer no arithmetic.
    const Mat4& worldMatrix() const;
    // The same, telling the worldStamp() it was checked against.
    const Mat4& worldMatrix(uint64_t& stamp) const;

private:
    // A copy works its matrix out afresh: it may hang under other parents than the original.
    struct MatrixCache {
        Mat4 matrix;
        uint64_t stamp = 0;
        MatrixCache() = default;
        MatrixCache(const MatrixCache&) {}
        MatrixCache& operator=(const MatrixCache&) {
            stamp = 0;
            return *this;
        }
    };
    mutable MatrixCache world_;
    // worldStamp() as last worked out, good while no transform anywhere has been touched since: the
    // draw list asks for every shape's in turn, and siblings then share their parents' answer.
    struct StampCache {
        uint64_t stamp = 0, at = 0;
        StampCache() = default;
        StampCache(const StampCache&) {}
        StampCache& operator=(const StampCache&) {
            at = 0;
            return *this;
        }
    };
    mutable StampCache worldStamp_;

    friend class SceneManager;
    static std::vector<std::unique_ptr<Entity>>& OwnerList(Entity* g);
    static void SetSceneRecursive(Entity* g, class Scene* s);

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    uint64_t stamp_ = ++stampCounter_;

    void Touch() { stamp_ = ++stampCounter_; }
    // Stores `value` and moves the stamp, unless every bit is already the same (so -0 and +0, or two
    // NaNs, still count as a change).
    template <typename T>
    void Assign(T& field, const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Touch();
    }
    static inline uint64_t stampCounter_ = 0;
};

}  // namespace engine
