#pragma once
#include "game/data/AchievementDataTable.h"
#include "game/data/TableAccessor.h"

namespace game {

// Static lookups of the achievement table: GetTable, GetData(index), GetInfo(position), and the
// lookups by family and value.
class ACHIEVEMENTDATA : public TableAccessor<AchievementDataTable> {
    using Base = TableAccessor<AchievementDataTable>;

public:
    using Base::GetInfo;
    // The first record, in file order, of that family with that Value.
    static const AchievementData* GetInfo(eAchievementType achievementType, int value) {
        return FindFirst([&](const AchievementData& r) {
            return r.AchievementType == achievementType && r.Value == value;
        });
    }
    static int GetIndex(eAchievementType achievementType, int value) {
        return IndexOf(GetInfo(achievementType, value));
    }
};

}  // namespace game
