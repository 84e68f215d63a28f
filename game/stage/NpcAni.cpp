#include "game/stage/NpcAni.h"

#include "engine/resources/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/NpcFSM.h"

namespace game {

DESKRAID_COMPONENT(NpcAni, engine::Component)

namespace {

struct ClipRule {
    std::string_view clip;
    eSoundType sound;
};

// The clips that end an action: their sound, and a wait for the clip's end. Every sound is levelled
// for its class when it is made, so each plays at its own volume.
constexpr ClipRule kActionClips[] = {
    {NpcAni::ATTACK, eSoundType::Counter}, {NpcAni::DAMAGE, eSoundType::Damage},
    {NpcAni::STUN, eSoundType::Stun},      {NpcAni::WAKE, eSoundType::Wakeup},
    {NpcAni::AWAKE, eSoundType::Awake},
};

void Play(eSoundType sound) {
    if (SoundManager* manager = SoundManager::INSTANCE()) manager->PlaySound(sound);
}

}  // namespace

void NpcAni::Start() {
    LookUp();
}

void NpcAni::LookUp() {
    if (!npc) npc = GetComponent<NpcFSM>();
    if (!npcAni) npcAni = GetComponent<engine::Animation>();
}

void NpcAni::ChangeAnimation(std::string_view aniName) {
    LookUp();
    if (engine::Animation* animation = npcAni.Get()) animation->CrossFade(aniName, 0);
    if (npc && npc->isCritical == 2) Play(eSoundType::Critical);
    for (const ClipRule& rule : kActionClips) {
        if (rule.clip != aniName) continue;
        Play(rule.sound);
        StartRoutine(WaitForAnimationTime(std::string(aniName)));
        return;
    }
}

engine::Routine NpcAni::WaitForAnimationTime(std::string aniName) {
    float length = 0;
    if (engine::Animation* animation = npcAni.Get())
        if (const engine::AnimationClip* clip = animation->GetClip(aniName)) length = clip->length;
    co_await engine::Delay(length);

    NpcFSM* fsm = npc.Get();
    if (!fsm) co_return;
    if (aniName == ATTACK) {
        if (DeskFSM* desk = GetComponentInParent<DeskFSM>()) transform()->SetRotation(desk->SeatRotation());
        fsm->ChangeState(NpcFSM::State::Sitdown, SITDOWN);
    } else if (aniName == DAMAGE) {
        // A guard pose; the state stays Damage.
        if (fsm->state != NpcFSM::State::Attack) ChangeAnimation(COUNTER);
    } else if (aniName == WAKE || aniName == AWAKE) {
        fsm->OnWake();
    }
}

}  // namespace game
