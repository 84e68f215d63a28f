#include "game/stage/Banana.h"

#include "engine/physics/BoxCollider.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/Names.h"

namespace game {

DESKRAID_COMPONENT(Banana, engine::Component)

void Banana::Start() { ani = GetComponentInChildren<engine::Animation>(); }

void Banana::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag(Tags::Enemy)) return;
    // Once: a second step on the peel during its last seconds does nothing.
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (!ani) ani = GetComponentInChildren<engine::Animation>();
    if (ani) ani->CrossFade(ACTIVE, 0.0f);
    engine::Destroy(gameObject(), DestroyDelay);
}

}  // namespace game
