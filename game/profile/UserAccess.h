#pragma once
#include "game/profile/UserInfo.h"

namespace game {

// The current profile record. Fetch it on every use: a load replaces it as a whole.
class USER {
public:
    // User::INSTANCE()->Info; when the User template is missing (already logged by the lookup) a
    // new player's record that nothing saves, so callers keep running.
    static UserInfo& INFO();
};

}  // namespace game
