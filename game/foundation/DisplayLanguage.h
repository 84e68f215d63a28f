#pragma once
#include <functional>

#include "game/foundation/ProfileEnums.h"

namespace game {

// The language texts and money are shown in. The profile owner installs itself as the source when it
// exists, so foundation and data code need not know the profile; until then it is English.
class DisplayLanguage {
public:
    static eLanguageType Current();
    static void SetSource(std::function<eLanguageType()> source);
};

}  // namespace game
