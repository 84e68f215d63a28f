#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/foundation/CipherSettings.h"

// What every target shares: fixed passwords of the shipped lengths (so no settings file is read) and
// no log output, which would cost more than the code under test. Log lines are still formatted, so
// their arguments are exercised.
namespace fuzz {

inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetStderr(false);
        game::CipherSettings::SetForTesting("fuzz-table-password-fuzz-table-password-fuzz-table-pa",
                                            "fuzzprefspasswordfuzzprefspassword");
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
