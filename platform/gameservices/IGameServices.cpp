/*
 * Turns a saved-game status into its enumerator's spelling for log lines; a value that matches no
 * case drops past the switch to "UnknownStatus", so callers never get a null pointer to format.
 */
#include "platform/gameservices/IGameServices.h"

namespace platform {

IGameServices::~IGameServices() = default;

const char* SavedGameStatusName(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success:
            return "Success";
        case SavedGameStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameStatus::InternalError:
            return "InternalError";
        case SavedGameStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameStatus::BadInputError:
            return "BadInputError";
    }
    return "UnknownStatus";
}

}  // namespace platform
