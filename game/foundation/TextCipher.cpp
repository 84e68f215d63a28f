/*
 * Turns UTF-8 text into Base64 AES cipher text under a password, and back. Encrypt goes from UTF-8
 * to UTF-16 bytes, through Crypt, to Base64; Decrypt runs the same steps in reverse. Both get
 * their key and IV from KeyFor, which derives them from the password alone and keeps them in a
 * process-wide cache guarded by a mutex. A step that fails yields std::nullopt, which is passed up
 * without logging. Stored texts stay readable only while the derivation, the UTF-16 step and the
 * Base64 rules remain exactly as they are.
 */
#include "game/foundation/TextCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "game/foundation/Utf16.h"

namespace game {
namespace {

// Counts the block hash as the last round: 99 hashes build the shared state and the hash of each
// block is the hundredth.
constexpr int kIterations = 100;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIvSize = 16;
constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kShaSize = 20;
// Passwords are settings, so only a handful ever reach the cache; the cap just bounds a misuse.
constexpr std::size_t kCacheLimit = 16;

using Sha1 = std::array<unsigned char, kShaSize>;

struct KeyIv {
    std::array<unsigned char, kKeySize> key{};
    std::array<unsigned char, kIvSize> iv{};
};

// Input and output may be the same buffer, as in the rounds of Derive, because the digest is
// written only after all the input has been consumed.
bool Sha1Of(const unsigned char* data, std::size_t size, Sha1& out) {
    unsigned int length = 0;
    return EVP_Digest(data, size, out.data(), &length, EVP_sha1(), nullptr) == 1 && length == kShaSize;
}

bool Sha1Of(const std::string& data, Sha1& out) {
    return Sha1Of(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out);
}

// Stretches the password into 60 bytes, three SHA-1 digests, and cuts the key and then the IV from
// them. Fails when the password's code units cannot be counted or a hash fails.
std::optional<KeyIv> Derive(std::string_view password) {
    const auto length = Utf16::CodeUnitCount(password);
    if (!length) return std::nullopt;

    // The password's own length in UTF-16 code units, written in decimal, serves as the salt:
    // "abc" is hashed as "abc3".
    std::string seed(password);
    seed += std::to_string(*length);
    Sha1 t;
    bool ok = Sha1Of(seed, t);
    OPENSSL_cleanse(seed.data(), seed.size());
    // The hash above was round 1; i runs from 1 to 98, so t ends as T99.
    for (int i = 1; ok && i < kIterations - 1; ++i) ok = Sha1Of(t.data(), t.size(), t);

    // Block 0 hashes T99 itself, block k hashes the digits of k followed by T99.
    std::array<unsigned char, 3 * kShaSize> stream{};
    for (std::size_t k = 0; ok && k < 3; ++k) {
        std::string block = k == 0 ? std::string() : std::to_string(k);
        block.append(reinterpret_cast<const char*>(t.data()), t.size());
        Sha1 digest;
        ok = Sha1Of(block, digest);
        std::copy(digest.begin(), digest.end(), stream.begin() + static_cast<std::ptrdiff_t>(k * kShaSize));
        OPENSSL_cleanse(block.data(), block.size());
        OPENSSL_cleanse(digest.data(), digest.size());
    }
    OPENSSL_cleanse(t.data(), t.size());
    if (!ok) return std::nullopt;

    // The key takes bytes 0-31 (block 0 and 12 bytes of block 1), the IV bytes 32-47 (the other 8
    // of block 1 and 8 of block 2). The last 12 bytes are dropped.
    KeyIv out;
    std::copy(stream.begin(), stream.begin() + kKeySize, out.key.begin());
    std::copy(stream.begin() + kKeySize, stream.begin() + kKeySize + kIvSize, out.iv.begin());
    OPENSSL_cleanse(stream.data(), stream.size());
    return out;
}

class KeyCache {
public:
    ~KeyCache() { Clear(); }

    // Returns a copy, so a later Clear cannot pull the key from under a caller. The lock is held
    // while deriving, so threads asking for the same new password derive it once. Failures are not
    // cached.
    std::optional<KeyIv> Get(std::string_view password) {
        std::lock_guard lock(mutex_);
        if (auto it = entries_.find(password); it != entries_.end()) return it->second;
        auto derived = Derive(password);
        if (!derived) return std::nullopt;
        // A full cache is emptied rather than evicting one entry: the 17th password wipes the 16
        // before it, which are derived again when next needed.
        if (entries_.size() >= kCacheLimit) Clear();
        entries_.emplace(std::string(password), *derived);
        return derived;
    }

private:
    void Clear() {
        // The keys must be wiped before the map frees its nodes, since clear() leaves their bytes
        // in released memory.
        for (auto& [password, keyIv] : entries_) OPENSSL_cleanse(&keyIv, sizeof keyIv);
        entries_.clear();
    }

    std::mutex mutex_;
    std::map<std::string, KeyIv, std::less<>> entries_;
};

std::optional<KeyIv> KeyFor(std::string_view password) {
    if (password.empty()) return std::nullopt;
    static KeyCache cache;
    return cache.Get(password);
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits four 6-bit digits, with "=" for the digits a short last
// group lacks: the single byte 0x4D gives 19, 16 and so "TQ==".
std::string EncodeBase64(const unsigned char* data, std::size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t n = std::min<std::size_t>(3, size - i);
        std::uint32_t v = static_cast<std::uint32_t>(data[i]) << 16;
        if (n > 1) v |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        if (n > 2) v |= data[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 0x3F]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(n > 1 ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back(n > 2 ? kAlphabet[v & 0x3F] : '=');
    }
    return out;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict: whole quads only, no white space, "=" only as the last one or two characters, and the bits
// that padding drops must be zero, so every byte string has exactly one accepted text.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    // The size is a non-zero multiple of 4 here, so size() - 2 is in range.
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t digits = last ? 4 - pad : 4;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            int d = 0;
            if (j < digits) {
                // An "=" in a digit position has no value either, so padding anywhere but at the
                // end is refused here.
                d = Base64Value(text[i + j]);
                if (d < 0) return std::nullopt;
            }
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        // With two digits only the top 8 of 24 bits are data. "TQ==" gives 0x4D0000 and passes;
        // "TR==" gives 0x4D1000 and is refused.
        if (pad == 2 && last && (v & 0xFFFF) != 0) return std::nullopt;
        if (pad == 1 && last && (v & 0xFF) != 0) return std::nullopt;
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        if (digits > 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (digits > 3) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Runs AES-256-CBC with PKCS#7 padding in one direction; nullopt on any failure (bad padding included).
std::optional<std::string> Crypt(bool encrypt, const KeyIv& keyIv, std::string_view in) {
    // EVP lengths are int; the game's texts are far below that, anything larger is refused.
    if (in.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) - kBlockSize) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, keyIv.key.data(), keyIv.iv.data(),
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // One spare block is enough both ways: padding adds 1 to 16 bytes when encrypting, so 32 bytes
    // become 48, and decrypting yields less than it was given.
    std::string out(in.size() + kBlockSize, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    // Writes the last block right behind what the update produced; when decrypting, this is where
    // the padding is checked. On failure the buffer may already hold decrypted text, so it is
    // wiped.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1) {
        OPENSSL_cleanse(out.data(), out.size());
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace

std::optional<std::string> TextCipher::Encrypt(std::string_view plain, std::string_view password) {
    const auto keyIv = KeyFor(password);
    if (!keyIv) return std::nullopt;
    const auto utf16 = Utf16::FromUtf8(plain);
    if (!utf16) return std::nullopt;
    const auto cipher = Crypt(true, *keyIv, *utf16);
    if (!cipher) return std::nullopt;
    return EncodeBase64(reinterpret_cast<const unsigned char*>(cipher->data()), cipher->size());
}

std::optional<std::string> TextCipher::Decrypt(std::string_view base64, std::string_view password) {
    // Empty input is answered before the password is looked at, so it succeeds even with no
    // password set.
    if (base64.empty()) return std::string();
    const auto cipher = DecodeBase64(base64);
    // CBC output is whole blocks, so any other length is refused before a key is derived.
    if (!cipher || cipher->empty() || cipher->size() % kBlockSize != 0) return std::nullopt;
    const auto keyIv = KeyFor(password);
    if (!keyIv) return std::nullopt;
    const auto utf16 = Crypt(false, *keyIv, *cipher);
    if (!utf16) return std::nullopt;
    return Utf16::ToUtf8(*utf16);
}

}  // namespace game
