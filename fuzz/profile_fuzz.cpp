// The profile reader as a save or a cloud copy reaches it. The first byte picks the form of the rest:
// 0 plain JSON (encrypted here, so mutations reach the JSON reader and the record), anything else the
// stored cipher text. A text that reads must save and read back as the same record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/FuzzSetup.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/profile/User.h"
#include "game/profile/UserInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string_view rest = fuzz::Text(data + 1, size - 1);
    std::string text(rest);
    const std::string& password = game::EncryptedPrefs::privateKey();
    if (data[0] == 0) {
        auto cipher = game::TextCipher::Encrypt(rest, password);
        if (!cipher) return 0;
        text = *cipher;
    }
    game::UserInfo info;
    std::string error;
    std::vector<std::string> problems;
    if (!game::User::ReadProfileText(text, info, error, &problems)) return 0;

    const std::string json = info.ToJson().dump();
    game::UserInfo again;
    std::vector<std::string> none;
    if (!game::User::ReadProfileText(*game::TextCipher::Encrypt(json, password), again, error, &none) ||
        !none.empty() || again.ToJson().dump() != json)
        __builtin_trap();
    return 0;
}
