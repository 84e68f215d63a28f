#pragma once
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "game/data/DataTable.h"
#include "game/foundation/DontDestroy.h"

namespace game {

// The registry of the loaded data tables, one per table class. OnAwake loads every table, in a fixed
// order: TextDataTable, CharDataTable, StageDataTable, SkillDataTable, ItemDataTable, ShopDataTable,
// AchievementDataTable. The tables live as long as the registry and are read-only.
class DataManager : public DontDestroy<DataManager> {
public:
    DataManager() = default;
    DataManager(const DataManager&) = delete;  // owns its tables; the one instance is never copied
    DataManager& operator=(const DataManager&) = delete;

    std::unordered_map<std::type_index, std::unique_ptr<DataTable>> TableDic;

    // Null before the registry was built or for a table class that is not in it.
    template <class T>
    T* FindTable() const {
        auto it = TableDic.find(std::type_index(typeid(T)));
        return it == TableDic.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    void OnAwake() override;

private:
    template <class T>
    void AddTable() {
        TableDic[std::type_index(typeid(T))] = std::make_unique<T>();
    }
};

}  // namespace game
