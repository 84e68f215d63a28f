/*
 * Switches the clips of the player's character model and, for three of them, plays a sound.
 * PlayerFSM calls ChangeAnimation on each state change; for an attack or a damage clip this also
 * starts a routine that waits for the clip's length and then sets IsMove on PlayerFSM again. That
 * wait is the link back to the state machine: PlayerFSM clears IsMove before it asks for either
 * clip.
 */
#include "game/stage/PlayerAni.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/Entity.h"
#include "game/audio/SoundManager.h"
#include "game/stage/PlayerFSM.h"

namespace game {

DESKRAID_COMPONENT(PlayerAni, engine::Component)

namespace {

void PlaySound(eSoundType type) {
    if (SoundManager* sound = SoundManager::INSTANCE()) sound->PlaySound(type);
}

}  // namespace

void PlayerAni::Start() {
    player = GetComponent<PlayerFSM>();
    FindAnimation();
}

void PlayerAni::Update() {
    if (!playerAni) FindAnimation();
}

void PlayerAni::FindAnimation() {
    playerAni = GetComponentInChildren<engine::Animation>();
}

void PlayerAni::ChangeAnimation(std::string_view aniName) {
    if (aniName.empty()) return;
    if (!playerAni) FindAnimation();
    if (engine::Animation* ani = playerAni.Get()) ani->CrossFade(aniName, 0);

    if (aniName == ATTACK) {
        PlaySound(eSoundType::Attack);
        // The routine gets its own string because it outlives this call, while a view may point at
        // text that is gone by the time the wait ends.
        StartRoutine(WaitForAnimationTime(std::string(aniName)));
    } else if (aniName == DAMAGE) {
        PlaySound(eSoundType::CounterDamage);
        StartRoutine(WaitForAnimationTime(std::string(aniName)));
    } else if (aniName == SITDOWN) {
        PlaySound(eSoundType::Sitdown);
    }
}

engine::Routine PlayerAni::WaitForAnimationTime(std::string aniName) {
    co_await engine::Delay(ClipLength(aniName));
    if (!player) player = GetComponent<PlayerFSM>();
    PlayerFSM* p = player.Get();
    // The state is read after the wait, since much can happen during the clip. A player who died
    // meanwhile must not get movement back from an old swing.
    if (!p || p->state == PlayerFSM::State::Die) co_return;
    if (aniName == ATTACK) {
        // A counter-attack during the swing keeps him still until the damage clip ends.
        if (p->state != PlayerFSM::State::Damage) p->IsMove = true;
    } else if (aniName == DAMAGE) {
        p->IsMove = true;
    }
}

float PlayerAni::ClipLength(std::string_view aniName) {
    if (engine::Animation* ani = playerAni.Get()) {
        if (const engine::AnimationClip* clip = ani->GetClip(aniName)) return clip->length;
        // CrossFade has already named the missing clip.
        return 0;
    }
    // One warning per component is enough: without a model each attack or hit would come through
    // here again.
    if (!warnedNoModel_) {
        warnedNoModel_ = true;
        engine::Log::Warning(
            "PlayerAni: '{}' has no character model with an Animation; clip '{}' ends at once",
            entity()->name, aniName);
    }
    return 0;
}

}  // namespace game
