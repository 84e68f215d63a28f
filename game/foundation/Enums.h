#pragma once

// All of the game's shared enumerations with their name tables.
#include "game/foundation/AudioEnums.h"
#include "game/foundation/EnumReflection.h"
#include "game/foundation/ProfileEnums.h"
#include "game/foundation/StageEnums.h"
#include "game/foundation/UiEnums.h"
