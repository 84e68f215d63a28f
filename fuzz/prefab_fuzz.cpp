// Prefabs, scenes and window layouts: the JSON reader and the check of the whole tree against the
// component registry (engine and game components, as the game registers them): kinds of values,
// fields, "@path" references. Placing a copy would wake game singletons, which is not the reader.
#include <cstdint>
#include <string>

#include "engine/resources/EngineComponents.h"
#include "engine/resources/Prefab.h"
#include "fuzz/FuzzSetup.h"
#include "game/GameComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const bool registered = [] {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        return true;
    }();
    (void)registered;
    auto prefab = engine::Prefab::Parse(fuzz::Text(data, size), "Prefab/Fuzz.json");
    (void)prefab;
    return 0;
}
