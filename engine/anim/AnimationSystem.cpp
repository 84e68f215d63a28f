/*
 * Keeps a flat list of raw Animation pointers and steps them in one pass. An animation stores its
 * own slot in systemIndex_, so joining and leaving need no search; SIZE_MAX means it is not
 * listed.
 */
#include "engine/anim/AnimationSystem.h"

#include <vector>

#include "engine/anim/Animation.h"

namespace engine {

namespace {
std::vector<Animation*>& List() {
    static std::vector<Animation*> list;
    return list;
}
}  // namespace

void AnimationSystem::Advance(float scaledDt, float unscaledDt) {
    // Advancing raises no callbacks, so the list cannot change under the loop.
    for (Animation* a : List()) {
        a->Advance(a->updateMode == AnimationUpdateMode::Unscaled ? unscaledDt : scaledDt);
        a->ApplyPose();
    }
}

void AnimationSystem::Register(Animation* animation) {
    auto& list = List();
    if (animation->systemIndex_.value != SIZE_MAX) return;
    animation->systemIndex_.value = list.size();
    list.push_back(animation);
}

void AnimationSystem::Unregister(Animation* animation) {
    auto& list = List();
    size_t i = animation->systemIndex_.value;
    if (i >= list.size() || list[i] != animation) return;
    // The last entry fills the gap and learns its new slot. SIZE_MAX is written after that, since
    // the removed animation may itself be the last entry.
    list[i] = list.back();
    list[i]->systemIndex_.value = i;
    list.pop_back();
    animation->systemIndex_.value = SIZE_MAX;
}

size_t AnimationSystem::registeredCount() {
    return List().size();
}

}  // namespace engine
