#pragma once
#include "engine/resources/Reflect.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/ProfileEnums.h"

namespace game {

// One language flag of the settings window, set in its layout. The flag's first child carries the
// sprite that marks the selected language.
struct LanguageButtonList {
    eLanguageType Type = eLanguageType::KOR;
    engine::Ref<engine::Button> Flag;
};

DESKRAID_STRUCT(LanguageButtonList, DESKRAID_FIELD(Type), DESKRAID_FIELD(Flag))

}  // namespace game
