#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Vec3.h"
#include "engine/scene/Ref.h"
#include "game/data/StageData.h"
#include "game/foundation/StageEnums.h"
#include "game/stage/DeskFSM.h"

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

// Builds one stage from its record: the desk layout "Prefab/Stage/<DeskSlot>", a desk at every layout
// point, the coworkers with grade and salary by desk type, the player at his own desk with the chosen
// character model, the boss with his patrol path and the roaming coworker. Everything it places lives
// until the game scene is unloaded. A plain object owned by the GameManager.
//
// Missing pieces: the boss, his path, the roaming coworker, a coworker or a character model that has no
// template is skipped and the rest is built. A missing layout, desk or player template is logged as an
// error and leaves that piece out.
class Stage {
public:
    static constexpr engine::Vec3 kNpcPosition = DeskFSM::SeatPosition;

    explicit Stage(StageData data);

    StageData Info;
    // The placed layout's transforms in hierarchy order: [0] is its root, [1..n] the desk points.
    std::vector<engine::Ref<engine::Transform>> deskPoints;
    engine::Vec3 npcPosition = kNpcPosition;

    // The roaming obstacles' behaviours, added to every object tagged "ROAMER" / "BOX" once the roaming
    // coworker is placed. Empty until the module that owns those behaviours installs them.
    static inline std::function<void(engine::Entity&)> AttachRoamer;
    static inline std::function<void(engine::Entity&)> AttachBox;

    void Init();
    // The placed layout, named "DeskSlot", or null.
    engine::Entity* LoadDeskSlot();
    void CreateDeskSlot(engine::Entity* layout, eEventType eventType);
    engine::Entity* CreateDesk(std::string_view path, engine::Transform* point, bool isEventDesk);
    void CreatePlayer(std::string_view path, engine::Entity* desk, eDeskDirection deskDir);
    void CreateNPC(std::string_view path, engine::Entity* desk, eDeskDirection deskDir, int32_t grade,
                   int64_t salary);
    void CreateEnemy();
    void CreateEnemyPath();
    void CreateRoamingNPC();

    // The point numbers (1..n) chosen for event desks: up to five distinct ones, fewer when the layout
    // has fewer points.
    static std::vector<int> DrawEventPoints(int n);
    // Grade and salary a coworker gets at a desk of this type in this stage.
    int32_t GradeOf(eDeskType deskType) const;
    int64_t SalaryOf(eDeskType deskType) const;
};

}  // namespace game
