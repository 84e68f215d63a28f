#include "game/stage/SkillMonillness.h"

#include "engine/physics/BoxCollider.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(SkillMonillness, engine::Component)

void SkillMonillness::Start() { ani = GetComponentInChildren<engine::Animation>(); }

void SkillMonillness::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag(Tags::Enemy)) return;
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (!ani) ani = GetComponentInChildren<engine::Animation>();
    if (ani) ani->CrossFade(ACTIVE, 0.0f);
    engine::Destroy(gameObject(), DestroyDelay);
}

}  // namespace game
