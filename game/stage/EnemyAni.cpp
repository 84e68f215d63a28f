#include "game/stage/EnemyAni.h"

#include <optional>

#include "engine/nav/PathFollower.h"
#include "engine/resources/Reflect.h"
#include "game/audio/SoundManager.h"
#include "game/stage/EnemyFSM.h"

namespace game {

DESKRAID_COMPONENT(EnemyAni, engine::Component)

void EnemyAni::LookUp() {
    if (!enemy) enemy = GetComponent<EnemyFSM>();
    // The model may bring its animation player on a child.
    if (!enemyAni) enemyAni = GetComponent<engine::Animation>();
    if (!enemyAni) enemyAni = GetComponentInChildren<engine::Animation>();
    if (!aiPath) aiPath = GetComponent<engine::PathFollower>();
}

void EnemyAni::Start() {
    LookUp();
}

void EnemyAni::ChangeAnimation(std::string_view aniName) {
    LookUp();
    if (enemyAni) enemyAni->CrossFade(aniName, 0.0f);

    bool waits = true;
    std::optional<eSoundType> sound;
    if (aniName == TIRED)
        sound = eSoundType::Tired;
    else if (aniName == SKILL)
        sound = eSoundType::Throw;
    else if (aniName == TUMBLE)
        sound = eSoundType::Tumble;
    else if (aniName != RAGE && aniName != AWAKE && aniName != WAIT)
        waits = false;  // Idle, Run, Walk, Knockdown loop or hold

    if (sound)
        if (SoundManager* manager = SoundManager::INSTANCE()) manager->PlaySound(*sound);
    if (waits) StartRoutine(WaitForAnimationTime(std::string(aniName)));
}

engine::Routine EnemyAni::WaitForAnimationTime(std::string aniName) {
    // A clip the model lacks (already reported by the animation player) ends at once.
    float length = 0;
    if (enemyAni)
        if (const engine::AnimationClip* clip = enemyAni->GetClip(aniName)) length = clip->length;
    co_await engine::Delay(length);

    if (aniName == RAGE) co_return;
    if (aiPath) aiPath->canMove = true;
    if (aniName == TIRED) co_return;  // TiredState moves on once the agent is free
    if (enemy) enemy->ChangeState(EnemyFSM::State::Run, RUN);
}

}  // namespace game
