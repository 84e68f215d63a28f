/*
 * Builds the table registry on awake; AddTable constructs a table under its type, so one that
 * loads in its constructor is filled when the call returns.
 */
#include "game/data/DataManager.h"

#include "engine/resources/Reflect.h"
#include "game/data/AchievementDataTable.h"
#include "game/data/CharDataTable.h"
#include "game/data/ItemDataTable.h"
#include "game/data/ShopDataTable.h"
#include "game/data/SkillDataTable.h"
#include "game/data/StageDataTable.h"
#include "game/data/TextDataTable.h"

namespace game {

void DataManager::OnAwake() {
    // Destroys earlier tables, and with them the records that callers may point to.
    TableDic.clear();
    AddTable<TextDataTable>();
    AddTable<CharDataTable>();
    AddTable<StageDataTable>();
    AddTable<SkillDataTable>();
    AddTable<ItemDataTable>();
    AddTable<ShopDataTable>();
    AddTable<AchievementDataTable>();
}

DESKRAID_COMPONENT(DataManager, engine::Component)

}  // namespace game
