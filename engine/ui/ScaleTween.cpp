/*
 * Interpolates an object's local scale between two values, and keeps a shared list of the
 * activated tweens from which GrowthAhead multiplies up the growth still to come for a transform.
 */
#include "engine/ui/ScaleTween.h"

#include <algorithm>

#include "engine/resources/Reflect.h"
#include "engine/scene/Transform.h"

namespace engine {

std::vector<ScaleTween*>& ScaleTween::Running() {
    static std::vector<ScaleTween*> running;
    return running;
}

void ScaleTween::OnActivate() {
    Running().push_back(this);
}

void ScaleTween::OnDeactivate() {
    std::erase(Running(), this);
}

Vec2 ScaleTween::GrowthAhead(const Transform& t) {
    Vec2 growth{1, 1};
    for (const ScaleTween* tween : Running()) {
        // Only a forward one-shot has a final size to predict: a loop never settles, and a
        // backward tween heads for `from`.
        if (tween->style != Style::Once || tween->direction() < 0) continue;
        const Transform* own = tween->transform();
        const Vec3 now = own->localScale();
        // A tween that has reached its size (most of them, once their window is up) grows nothing:
        // no walk up from the label for it.
        if (!(now.x > 0 && tween->to.x > now.x) && !(now.y > 0 && tween->to.y > now.y)) continue;
        const Transform* p = &t;
        while (p && p != own) p = p->parent();
        if (!p) continue;
        // Going from 0.5 to 1 gives a factor of 2, and a second tween on a parent going from 0.8
        // to 1 makes it 2.5. An axis now at zero has no ratio and is left out.
        if (now.x > 0 && tween->to.x > now.x) growth.x *= tween->to.x / now.x;
        if (now.y > 0 && tween->to.y > now.y) growth.y *= tween->to.y / now.y;
    }
    return growth;
}

Vec3 ScaleTween::value() const {
    return transform()->localScale();
}

void ScaleTween::SetValue(const Vec3& v) {
    transform()->SetLocalScale(v);
}

void ScaleTween::OnUpdate(float f, bool) {
    SetValue(f >= 1 ? to : f <= 0 ? from : from + (to - from) * f);
}

DESKRAID_COMPONENT(ScaleTween, Tween, DESKRAID_FIELD(from), DESKRAID_FIELD(to))

}  // namespace engine
