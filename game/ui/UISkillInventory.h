#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Ref.h"

namespace engine {
class Grid;
class ScrollView;
}  // namespace engine

namespace game {

class Skill;

// The lobby's skill list. Without ITEM_UNLOCK_SKILL: the skills unlocked by the profile's stage, latest
// unlock first, then the locked ones, soonest first. With it: every skill unlocked before stage 12,
// latest first, none locked.
class UISkillInventory : public engine::Component {
public:
    std::vector<engine::Ref<Skill>> skills;
    engine::Ref<engine::Entity> skillContainer;
    engine::Ref<engine::ScrollView> uiScrollView;
    engine::Ref<engine::Grid> uiGrid;

    void Build();
    void Clear();
    // Each entry's equipped mark shows exactly while the profile's slots hold its skill.
    void RefreshMarks();
};

}  // namespace game
