// The text cipher both ways: any input must decrypt or fail cleanly, and any text it encrypts must
// decrypt to itself, under both password lengths the game uses.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSetup.h"
#include "game/foundation/TextCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    for (const std::string& password :
         {game::CipherSettings::TablePassword(), game::CipherSettings::PrefsPassword()}) {
        if (auto plain = game::TextCipher::Decrypt(text, password)) {
            auto back = game::TextCipher::Encrypt(*plain, password);
            if (!back) __builtin_trap();  // what decrypts is valid text, so it encrypts
        }
        if (auto cipher = game::TextCipher::Encrypt(text, password)) {
            auto plain = game::TextCipher::Decrypt(*cipher, password);
            if (!plain || *plain != text) __builtin_trap();
        }
    }
    return 0;
}
