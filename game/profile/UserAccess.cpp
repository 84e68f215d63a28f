/*
 * Hands out the live User's record, else one process-wide fallback, built once and keeping
 * whatever callers write.
 */
#include "game/profile/UserAccess.h"

#include "game/profile/User.h"

namespace game {

UserInfo& USER::INFO() {
    if (User* user = User::INSTANCE()) return user->Info;
    static UserInfo fallback = [] {
        UserInfo info;
        info.Init();
        return info;
    }();
    return fallback;
}

}  // namespace game
