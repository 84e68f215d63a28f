/*
 * Builds a stage's contents from one StageData record. Init spawns the desk layout, walks its
 * points to place desks with the player or a coworker at them, and then adds the boss, his path
 * and the roaming coworker where the record names them. The builder hands values from the record
 * to the spawned components, such as speed, grade and salary, and gives the objects names and tags
 * by which other code finds them. A missing template is logged or skipped, and the rest of the
 * stage is still built.
 */
#include "game/stage/Stage.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/nav/Pathfinder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Prefab.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/data/CharDataAccess.h"
#include "game/data/StageDataAccess.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/Names.h"
#include "game/foundation/Util.h"
#include "game/profile/UserAccess.h"
#include "game/stage/DeskFSM.h"
#include "game/stage/DeskSlot.h"
#include "game/stage/EnemyFSM.h"
#include "game/stage/GameManager.h"
#include "game/stage/NpcFSM.h"
#include "game/stage/PlayerFSM.h"

namespace game {

namespace {

constexpr std::string_view kNone = "None";
constexpr int kEventDraws = 5;
constexpr int kMaxEventDesks = 4;

// The patterns are not known to the formatter at compile time, hence fmt::runtime; a malformed
// pattern therefore shows up as an exception when the stage is built.
std::string Fill(std::string_view pattern, std::string_view value) {
    return fmt::format(fmt::runtime(pattern), value);
}

// An optional piece: its absence is expected (a stage without boss) and not an error.
const engine::Prefab* LoadOptional(const std::string& path, std::string_view what) {
    // Asking first keeps an expected gap at the level of an info line instead of a failed load.
    if (!engine::Assets::Exists(path)) {
        engine::Log::Info("Stage: no template {} for {}; built without it", path, what);
        return nullptr;
    }
    return engine::Assets::Load(path);
}

// "DeskSlot/Row1/Desk3" for messages.
std::string PathOf(const engine::Transform* t) {
    std::string path = t->entity()->name;
    for (const engine::Transform* p = t->parent(); p; p = p->parent()) path = p->entity()->name + "/" + path;
    return path;
}

}  // namespace

Stage::Stage(StageData data) : Info(std::move(data)) {}

void Stage::Init() {
    if (GameManager* gm = GameManager::INSTANCE()) gm->TimeLimit = Info.TimeLimit;
    engine::Entity* layout = LoadDeskSlot();
    CreateDeskSlot(layout, Info.EventType);
    // The path's name also decides about the boss: a record with "None" here gets neither the boss
    // nor a path.
    if (Info.EnemyPath != kNone) {
        CreateEnemy();
        CreateEnemyPath();
    }
    // Last, because CreateRoamingNPC searches the whole scene for tagged objects and so has to run
    // after the desk layout and its contents are in place.
    if (Info.RoamingNPC != kNone) CreateRoamingNPC();
}

engine::Entity* Stage::LoadDeskSlot() {
    const std::string path = Fill(ResourcePaths::Stage, Info.DeskSlot);
    const engine::Prefab* prefab = engine::Assets::Load(path);
    // Returns null after the message; CreateDeskSlot accepts that and places nothing, and Init
    // carries on with the boss and the roaming coworker.
    if (!prefab) {
        engine::Log::Error("StageData {}: the desk layout {} is missing; the stage has no desks", Info.Index,
                           path);
        return nullptr;
    }
    engine::Entity* layout = engine::Spawn(*prefab);
    layout->name = std::string(ObjectNames::DeskSlot);
    return layout;
}

std::vector<int> Stage::DrawEventPoints(int n) {
    // Five distinct numbers; a layout with fewer points gives all of them rather than drawing forever.
    const size_t wanted = static_cast<size_t>(std::clamp(n, 0, kEventDraws));
    std::vector<int> drawn;
    while (drawn.size() < wanted) {
        const int i = engine::Random::Range(1, n + 1);
        if (std::find(drawn.begin(), drawn.end(), i) == drawn.end()) drawn.push_back(i);
    }
    return drawn;
}

// The grade handed to the coworker's Init: 5 at a chief's or revenge desk, 4 at a deputy's, 3 at
// the others.
int32_t Stage::GradeOf(eDeskType deskType) const {
    switch (deskType) {
        case eDeskType::Chief:
        case eDeskType::Revenge:
            return 5;
        case eDeskType::Deputy:
            return 4;
        default:
            return 3;
    }
}

// The pay handed to the coworker's Init. Only a revenge desk looks outside this stage's own
// record.
int64_t Stage::SalaryOf(eDeskType deskType) const {
    switch (deskType) {
        case eDeskType::Chief:
            return Info.SalaryChief;
        case eDeskType::Deputy:
            return Info.SalaryDeputy;
        case eDeskType::Revenge: {
            // The regular stage the profile stands at pays, so the event stage pays more later in a run.
            const int32_t stageId = USER::INFO().StageID;
            if (const StageData* current = STAGEDATA::GetData(stageId)) return current->SalaryChief;
            engine::Log::Error("StageData: no stage {} for the salary of a revenge desk; it pays 0", stageId);
            return 0;
        }
        default:
            return Info.SalaryEmployee;
    }
}

void Stage::CreateDeskSlot(engine::Entity* layout, eEventType eventType) {
    deskPoints.clear();
    if (!layout) return;
    for (engine::Transform* t : layout->GetComponentsInChildren<engine::Transform>()) deskPoints.push_back(t);
    if (deskPoints.empty()) return;
    // Entry 0 is treated as the layout's own transform and not as a desk point, so the points run
    // from 1 to n. DrawEventPoints uses the same numbering, which is why its results can be
    // compared with i directly.
    const int n = static_cast<int>(deskPoints.size()) - 1;
    const std::string layoutPath = Fill(ResourcePaths::Stage, Info.DeskSlot);

    std::vector<int> eventPoints;
    // In other stages the list stays empty and no desk becomes an event desk.
    if (eventType == eEventType::Revenge) eventPoints = DrawEventPoints(n);

    int eventDesks = 0;
    for (int i = 1; i <= n; ++i) {
        engine::Transform* point = deskPoints[static_cast<size_t>(i)].Get();
        if (!point) continue;
        // Nested transforms are in the list as well, so a child object of a desk point would be
        // reported here too: each transform below the layout is expected to carry a DeskSlot.
        const DeskSlot* slot = point->GetComponent<DeskSlot>();
        if (!slot) {
            engine::Log::Error("{}: desk point {} carries no DeskSlot; nothing is placed there", layoutPath,
                               PathOf(point));
            continue;
        }
        const eDeskType deskType = slot->deskType;
        // A point set to None is left empty on purpose and without a message, unlike a point whose
        // type is out of range.
        if (deskType == eDeskType::None) continue;
        if (deskType < eDeskType::Head || deskType > eDeskType::Revenge) {
            engine::Log::Error("{}: desk point {} has no desk type {}; nothing is placed there", layoutPath,
                               PathOf(point), static_cast<int>(deskType));
            continue;
        }
        const eDeskDirection deskDir = slot->deskDir;
        const eNPCType npcType = slot->npcType;
        const int32_t grade = GradeOf(deskType);
        const int64_t salary = SalaryOf(deskType);

        bool isEventDesk = false;
        // Five points are drawn but four desks at most are marked; the spare one makes up for the
        // player's desk. Drawn 2, 5, 7, 8, 9 with the player at 5, the event desks are 2, 7, 8 and
        // 9. With coworkers at all of them, 2, 5, 7 and 8 are marked and clearing the list drops
        // 9. A drawn point skipped further up does not count either, so fewer than four are
        // possible.
        if (auto it = std::find(eventPoints.begin(), eventPoints.end(), i);
            it != eventPoints.end() && npcType != eNPCType::Player) {
            eventPoints.erase(it);
            isEventDesk = true;
            if (++eventDesks == kMaxEventDesks) eventPoints.clear();
        }

        std::string path = Fill(ResourcePaths::Desk, EnumName(deskType));
        // A desk facing back has a template of its own, so the direction goes into the path and
        // not into the desk's rotation.
        if (deskDir == eDeskDirection::Back) path += ResourcePaths::BackDeskSuffix;
        engine::Entity* desk = CreateDesk(path, point, isEventDesk);
        // Without a desk there is nothing to seat anyone at, so the player or coworker of this
        // point is left out too.
        if (!desk) continue;

        if (npcType == eNPCType::None) continue;
        if (npcType == eNPCType::Player) {
            CreatePlayer(ResourcePaths::PlayerBody, desk, deskDir);
            continue;
        }
        const std::string_view npcName = EnumName(npcType);
        // Checked before the name goes into a path: a value without a name, or the closing Count
        // entry, would ask for a template that stands for no coworker.
        if (npcName.empty() || npcType == eNPCType::Count) {
            engine::Log::Error("{}: desk point {} names no coworker ({}); the desk stays empty", layoutPath,
                               PathOf(point), static_cast<int>(npcType));
            continue;
        }
        CreateNPC(Fill(ResourcePaths::Npc, npcName), desk, deskDir, grade, salary);
    }
}

// Places a desk at the point's world position and rotation; the desk does not become a child of
// the layout.
engine::Entity* Stage::CreateDesk(std::string_view path, engine::Transform* point, bool isEventDesk) {
    const engine::Prefab* prefab = engine::Assets::Load(path);
    if (!prefab || !point) return nullptr;
    engine::Entity* desk = engine::Spawn(*prefab, point->position(), point->rotation());
    // PlayerFSM recognises desks by this tag in its overlap callbacks; without it he could not sit
    // down.
    desk->tag = std::string(Tags::Desk);
    if (isEventDesk) {
        if (DeskFSM* fsm = desk->GetComponent<DeskFSM>())
            fsm->SetEventDesk(true);
        else
            engine::Log::Error("{}: the desk template carries no DeskFSM; it cannot be an event desk", path);
    }
    return desk;
}

void Stage::CreatePlayer(std::string_view path, engine::Entity* desk, eDeskDirection deskDir) {
    const engine::Prefab* prefab = engine::Assets::Load(path);
    if (!prefab || !desk) return;
    // Placed at the seat and then parented keeping these as local values; no half-turn at a back desk.
    engine::Entity* go = engine::Spawn(*prefab, npcPosition, engine::Quat::identity());
    go->transform()->SetParent(desk->transform(), false);
    go->name = std::string(ObjectNames::Player);

    DeskFSM* deskFsm = desk->GetComponent<DeskFSM>();
    if (PlayerFSM* player = go->GetComponent<PlayerFSM>()) {
        // The default speed is 0, so without this line he would stand still. PlayerFSM::Start
        // leaves speed and desk as they are, so both values last into play.
        player->speed = Info.PlayerSpeed;
        // He begins seated, and StandUp uses this reference to free his first desk. It is null
        // when the desk carries no DeskFSM.
        player->desk = deskFsm;
    } else {
        engine::Log::Error("{}: the player template carries no PlayerFSM", path);
    }

    // The profile's character decides only the model below the player. If the character or its
    // model is missing he can still be played, just without a visible body or clips.
    const int32_t charId = USER::INFO().CharID;
    if (const CharData* character = CHARDATA::GetData(charId)) {
        const std::string modelPath = Fill(ResourcePaths::Character, character->PrefabName);
        if (engine::Assets::Exists(modelPath)) {
            if (engine::Entity* model = Util::LoadResource(modelPath, go->transform(), true))
                model->name = std::string(ObjectNames::PlayerModel);
        } else {
            engine::Log::Warning("CharData {}: no character model {}; the player has no model", charId,
                                 modelPath);
        }
    } else {
        engine::Log::Warning("CharData: no character {} for the player's model", charId);
    }

    // Init comes after the occupant has been attached, here as in CreateNPC. A desk that stays
    // empty gets no Init call from this class.
    if (deskFsm) deskFsm->Init(deskDir);
}

void Stage::CreateNPC(std::string_view path, engine::Entity* desk, eDeskDirection deskDir, int32_t grade,
                      int64_t salary) {
    if (!desk) return;
    // A missing coworker costs only this one seat: the desk is already there and stays.
    if (!engine::Assets::Exists(path)) {
        engine::Log::Warning("Stage: no coworker template {}; the desk stays empty", path);
        return;
    }
    const engine::Prefab* prefab = engine::Assets::Load(path);
    if (!prefab) return;
    // The turn is kept as a local value by SetParent below, so 180 degrees means half a turn
    // relative to the desk, whichever way the desk itself stands.
    const engine::Quat seat =
        deskDir == eDeskDirection::Back ? engine::Quat::Yaw(180) : engine::Quat::identity();
    engine::Entity* go = engine::Spawn(*prefab, npcPosition, seat);
    go->transform()->SetParent(desk->transform(), false);

    if (NpcFSM* npc = go->GetComponent<NpcFSM>())
        npc->Init(grade, salary);
    else
        engine::Log::Error("{}: the coworker template carries no NpcFSM", path);
    // He turns it on again on his first frame.
    if (auto* capsule = go->GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    if (DeskFSM* deskFsm = desk->GetComponent<DeskFSM>()) deskFsm->Init(deskDir);
}

// PlayerFSM looks the boss up by the name set here, both to turn toward him at death and to
// restart him.
void Stage::CreateEnemy() {
    const engine::Prefab* prefab = LoadOptional(std::string(ResourcePaths::Enemy), "the boss");
    if (!prefab) return;
    engine::Entity* enemy =
        engine::Spawn(*prefab, EnemyFSM::StartPosition, engine::Quat::Yaw(EnemyFSM::StartYaw));
    enemy->name = std::string(ObjectNames::Enemy);
}

void Stage::CreateEnemyPath() {
    const engine::Prefab* prefab =
        LoadOptional(Fill(ResourcePaths::Stage, Info.EnemyPath), "the boss's path");
    if (!prefab) return;
    engine::Entity* path = engine::Spawn(*prefab);
    path->name = std::string(ObjectNames::EnemyPath);
    engine::Pathfinder* host = engine::Pathfinder::active();
    // The path is already spawned and named at this point and stays in the scene; it just isn't
    // used for path-finding.
    if (!host) {
        engine::Log::Error("Scene {}: no path-finding host; the boss's path {} is not scanned",
                           engine::SceneManager::ActiveScene().name, Info.EnemyPath);
        return;
    }
    // The order matters: the path moves under the host first, keeping its local values, then
    // becomes the graph's root, and only then is scanned. An earlier scan would work with the old
    // root or with positions from before the move.
    path->transform()->SetParent(host->transform(), false);
    host->waypointGraph().SetRoot(path->transform());
    host->Scan();
}

void Stage::CreateRoamingNPC() {
    const engine::Prefab* prefab =
        LoadOptional(Fill(ResourcePaths::Npc, Info.RoamingNPC), "the roaming coworker");
    if (!prefab) return;
    engine::Entity* roamer = engine::Spawn(*prefab);
    roamer->name = std::string(ObjectNames::RoamingNPC);
    // The search comes after the spawn, so a new roamer carrying the tag is found as well.
    // AttachRoamer and AttachBox are hooks that RegisterSkillComponents fills in; while one is
    // unset, its objects stay as they are. Both hooks add their component only where it is
    // missing, so an object whose template already has it does not get a second one.
    for (engine::Entity* g : engine::Entity::FindAllTagged(Tags::Roamer))
        if (AttachRoamer) AttachRoamer(*g);
    for (engine::Entity* g : engine::Entity::FindAllTagged(Tags::Box))
        if (AttachBox) AttachBox(*g);
}

}  // namespace game
