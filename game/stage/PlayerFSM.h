#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/ProfileEnums.h"
#include "game/foundation/StageEnums.h"
#include "game/stage/DeskFSM.h"

namespace engine {
class CapsuleMover;
class Collider;
class Entity;
class Transform;
}  // namespace engine

namespace game {

class EnemyFSM;
class PlayerAni;
class UIJoystick;

// The player on the object "Player": walks by the joystick, stands up from and sits down at desks,
// swings at coworkers, takes their counter-attacks, collects salaries, runs the self-applied skills and
// dies when the boss catches him.
//
// Rules worth knowing before touching it:
// - Joystick input is read only while IsMove is set; walking also needs the stage clock. A diagonal
//   walks horizontally, and walking "up" moves along (0, 1, 1) to follow the tilted floor.
// - ChangeState ignores a request for the current state, so a clip is never restarted by it.
// - A coworker counts a strike only while the state is Attack; the coworker decides, not the player.
// - The timed routines (knock-back, skill undo, coin window, restart) are never cancelled by later
//   events; each runs to its end.
// - Die() is the one entry for being caught; the boss and his projectile call it. A death while
//   already dead is ignored, so one catch costs exactly one grade.
class PlayerFSM : public engine::Component {
public:
    using State = PlayerState;

    static constexpr int DefaultCriticalPercent = 10;
    static constexpr float StandRadius = 0.5f;
    static constexpr float SitRadius = 0.4f;
    static constexpr float KnockBackDelay = 0.3f;
    static constexpr float CoinTime = 1.0f;
    static constexpr float ReviewDownTime = 2.0f;
    static constexpr engine::Vec3 RestartPosition{7.63f, 1.25f, -9.8f};

    engine::Ref<engine::Transform> tr;
    engine::Ref<engine::CapsuleMover> controller;
    engine::Ref<UIJoystick> joystick;
    uint64_t joystickMissedAt = 0;  // the scene version when the joystick was last looked for in vain
    float h = 0;
    float v = 0;
    float speed = 0;  // set by the stage builder
    int criticalPercent = DefaultCriticalPercent;
    int64_t salary = 0;
    State state = State::Sitdown;
    engine::Vec3 npcPosition = DeskFSM::SeatPosition;
    engine::Ref<PlayerAni> playerAni;
    engine::Ref<DeskFSM> desk;
    bool IsMove = false;
    bool IsCanSit = false;
    bool IsSkillShield = false;
    bool IsSkillSpoon = false;
    bool IsSkillSpeedUp = false;
    bool IsSkillCritical = false;

    void Start() override;
    void Update() override;
    void OnOverlapBegin(engine::Collider* other) override;
    void OnOverlapStay(engine::Collider* other) override;
    void OnOverlapEnd(engine::Collider* other) override;

    void UpdateState();
    void ChangeState(State newState, std::string_view aniName);
    void RunState(float h, float v);

    // The HUD's attack button picks one of these by the state.
    void AttackNPC();
    // A swing even beside a free desk: the attack key's, since the keyboard sits with a key of its own.
    void Swing();
    void Sitdown();
    void StandUp();

    void CheckEmptyDesk(engine::Collider* other);
    // A coworker standing at enemyPos hits back.
    void OnCounter(const engine::Vec3& enemyPos);
    void AddSalary(int64_t amount);
    int64_t GetSalary() const { return salary; }

    // Starts a self-applied skill from any skill record with SkillType, Duration (whole seconds) and
    // Value; `effect` is its visual under the player, removed when the skill ends.
    template <class Skill>
    void SkillActive(const Skill& skill, engine::Entity* effect) {
        SkillActive(static_cast<eSkillType>(skill.SkillType), static_cast<int>(skill.Duration),
                    static_cast<int>(skill.Value), effect);
    }
    void SkillActive(eSkillType type, int duration, int value, engine::Entity* effect);

    void Die();
    // Back at the restart point, standing and free to move.
    void Replay();

    // Step-wise routines.
    engine::Routine KnockBack(engine::Vec3 moveVector);
    // Moves through the character controller and keeps him on the floor's plane.
    void MoveOnFloor(const engine::Vec3& motion);
    engine::Routine CloseCoin();
    engine::Routine SkillInactive(eSkillType type, int duration, int value,
                                  engine::Ref<engine::Entity> effect);
    engine::Routine ReviewDown();

private:
    static DeskFSM* DeskOf(engine::Collider* other);
    // The boss on the object "Enemy"; null in a stage without one.
    static EnemyFSM* Boss();
    static bool IsClockRunning();
    static void SetClock(bool running);
    void SetRadius(float radius);
    // The own controller, looked up again when missing (calls may come before the first frame).
    engine::CapsuleMover* Controller();
    void OnProjectile(engine::Collider* other);
};

}  // namespace game
