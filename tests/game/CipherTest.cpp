/*
 * Checks the text encryption chain from the bottom up: conversion between UTF-8 and UTF-16LE, the
 * password-keyed cipher that outputs Base64, the settings that supply the passwords, and the
 * preferences that store cipher text. The lower layers are plain functions tested from tables of
 * inputs, and bad input must give nullopt there. The passwords and the preference store are
 * process-wide, so the fixtures of the two upper layers install them before a test and reset them
 * afterwards. The fixed vectors pin the stored format: a change that still round-trips but alters
 * the output fails here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Preferences.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/EncryptedPrefs.h"
#include "game/foundation/TextCipher.h"
#include "game/foundation/Utf16.h"

namespace game {
namespace {

using namespace std::string_literals;

// Test vectors: the shipped passwords, so that data written by earlier builds stays readable.
const std::string kPrefsPassword = "pwnadeoczvbyrtlsXmqfuhwexiobnvcapeu";
const std::string kTablePassword = "qwpm&tvbe47=6021%nrdolf3yu;4h5670ko!nbcte8_hrvyo;/63nf";
// Unlike the two shipped passwords; it keys the samples below that decrypt to invalid UTF-16 and
// serves as a wrong password.
const std::string kTestPassword = "test-password";

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied into a string before the change,
    // because setenv or unsetenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was unset is removed again rather than set to an empty string. Nested scopes
    // on one name unwind correctly because the inner object is destroyed first.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    // Holds nullopt when the variable was not set, which differs from set but empty.
    std::optional<std::string> old_;
};

// ---------------------------------------------------------------- UTF-16

TEST(Utf16Test, ConvertsBothWaysAtEveryEncodingBoundary) {
    struct Case {
        std::string utf8;
        std::string utf16le;
    };
    // Literals with a zero byte need the s suffix, since otherwise the string would end at the
    // first zero. The pairs can be worked out by hand: U+1F600 minus 0x10000 is 0xF600, whose
    // upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00, stored low byte
    // first as 3D D8 00 DE.
    const std::vector<Case> cases = {
        {"", ""},
        {"A", "A\0"s},
        {"a\0b"s, "a\0\0\0b\0"s},
        {"\x7F", "\x7F\0"s},
        {"\xC2\x80", "\x80\0"s},                    // U+0080
        {"\xDF\xBF", "\xFF\x07"},                   // U+07FF
        {"\xE0\xA0\x80", "\x00\x08"s},              // U+0800
        {"사", "\xAC\xC0"},                         // U+C0AC
        {"\xEF\xBF\xBF", "\xFF\xFF"},               // U+FFFF
        {"\xF0\x90\x80\x80", "\x00\xD8\x00\xDC"s},  // U+10000
        {"😀", "\x3D\xD8\x00\xDE"s},                 // U+1F600
        {"\xF4\x8F\xBF\xBF", "\xFF\xDB\xFF\xDF"},   // U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf16::FromUtf8(c.utf8), c.utf16le);
        EXPECT_EQ(Utf16::ToUtf8(c.utf16le), c.utf8);
    }
}

TEST(Utf16Test, RejectsMalformedUtf8) {
    const std::vector<std::string> bad = {
        "\x80",                  // stray continuation byte
        "a\xC3",                 // truncated two-byte sequence
        "\xE4\xB8",              // truncated three-byte sequence
        "\xC3\x28",              // lead byte followed by a non-continuation
        "\xC0\x80",              // overlong NUL
        "\xE0\x80\x80",          // overlong three-byte
        "\xF0\x80\x80\x80",      // overlong four-byte
        "\xED\xA0\x80",          // encoded high surrogate
        "\xED\xBF\xBF",          // encoded low surrogate
        "\xF4\x90\x80\x80",      // past U+10FFFF
        "\xF8\x88\x80\x80\x80",  // five-byte form
        "\xFF",
    };
    for (const auto& s : bad) {
        // PrintToString escapes the invalid bytes, so the trace stays readable.
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_EQ(Utf16::FromUtf8(s), std::nullopt);
        // The count must refuse exactly the text the conversion refuses; otherwise a malformed
        // password could still yield a length.
        EXPECT_EQ(Utf16::CodeUnitCount(s), std::nullopt);
    }
}

TEST(Utf16Test, RejectsOddLengthAndUnpairedSurrogates) {
    const std::vector<std::string> bad = {
        "A"s,                         // odd byte count
        "A\0B"s,                      // odd byte count after whole units
        "\x00\xD8"s,                  // high surrogate at the end
        "\x00\xDC"s,                  // low surrogate alone
        "\x00\xDC\x41\x00"s,          // low surrogate first
        "\x00\xD8\x41\x00"s,          // high surrogate followed by a non-surrogate
        "\x00\xD8\x00\xD8\x00\xDC"s,  // two highs, one low
        "\x3D\xD8\x00"s,              // pair cut inside its second unit
    };
    for (const auto& s : bad) {
        SCOPED_TRACE(testing::PrintToString(s));
        EXPECT_EQ(Utf16::ToUtf8(s), std::nullopt);
    }
}

// The three measures differ for the last text: "a😀" is 5 bytes and 2 code points, but 1 + 2 = 3
// code units because the emoji takes a surrogate pair.
TEST(Utf16Test, CountsCodeUnitsNotBytesOrCodePoints) {
    EXPECT_EQ(Utf16::CodeUnitCount(""), 0u);
    EXPECT_EQ(Utf16::CodeUnitCount(kPrefsPassword), 35u);
    EXPECT_EQ(Utf16::CodeUnitCount(kTablePassword), 54u);
    EXPECT_EQ(Utf16::CodeUnitCount("사원"), 2u);
    EXPECT_EQ(Utf16::CodeUnitCount("a😀"), 3u);
}

// ---------------------------------------------------------------- TextCipher

// Vectors computed independently (hashlib + the openssl command line), not by this code.
TEST(TextCipherTest, MatchesKnownAnswers) {
    struct Case {
        std::string plain;
        std::string password;
        std::string cipher;
    };
    const std::vector<Case> cases = {
        {"", kPrefsPassword, "U2j4zXQI+MGT2RLhq4BvnJ=="},
        {"", kTablePassword, "p3Z1d7zU5qrtSJ2sT36o6E=="},
        {R"({"Gold":1200,"Nick":"민수"})", kPrefsPassword,
         "3GG6zgwTpM+WY32NiSK7zOBDHtzswe6sYYbsuH9hFbxHXCHJXwLta0g6S/9/VIRi/JCOw/RwVwpJrCWQxl268Q=="},
        {"ID|Name\n1|사원\n", kTablePassword, "U9oPCEXutm0Ubick3AvkKAayJ0jiRswWSqS3I+eFSdf="},
        {"안녕 😀 hello", kTablePassword, "8/roircpsUIHB1eKT+Hvl0cmG4imZwtE5KmBR7vFOx5="},
        // The salt counts UTF-16 code units: this password is 4 long, not 3 (code points) or 6 (bytes).
        {"x", "p😀w", "wFBocQREbDlNhU6ORokmJQ=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        // Encrypt returns an optional, so a refusal fails this comparison as well as a wrong text
        // does.
        EXPECT_EQ(TextCipher::Encrypt(c.plain, c.password), c.cipher);
        EXPECT_EQ(TextCipher::Decrypt(c.cipher, c.password), c.plain);
    }
}

TEST(TextCipherTest, EmptyTextIsOneBlockOfPadding) {
    for (const auto& password : {kPrefsPassword, kTablePassword, kTestPassword}) {
        const auto cipher = TextCipher::Encrypt("", password);
        ASSERT_TRUE(cipher);
        // One block is 16 bytes, which Base64 writes as six groups of four characters. The sixth
        // group carries a single byte and therefore ends in two equals signs.
        EXPECT_EQ(cipher->size(), 24u);
        EXPECT_EQ(cipher->substr(22), "==");
    }
}

// Empty cipher text is accepted before the password matters, so even an empty password gives empty
// text. Encrypt never produces this input, as it turns empty text into a full padding block.
TEST(TextCipherTest, EmptyCipherTextDecryptsToEmptyText) {
    EXPECT_EQ(TextCipher::Decrypt("", kPrefsPassword), "");
    EXPECT_EQ(TextCipher::Decrypt("", ""), "");
}

TEST(TextCipherTest, RoundTripsAnyTextWithBothPasswords) {
    // Long enough to span thousands of blocks, with characters of one to four UTF-8 bytes.
    std::string longText;
    for (int i = 0; i < 2000; ++i) longText += "줄 " + std::to_string(i) + "|テキスト|🎮\n";
    const std::vector<std::string> texts = {
        "a",
        "0123456",   // 14 bytes of UTF-16: padding of 2
        "01234567",  // exactly one block: a whole block of padding
        "사원|대리|과장|부장",
        "こんにちは、世界。カタカナ",
        "😀🎮𝄞\U0010FFFF",
        "Gold 1200 / 골드 / ゴールド / 💰\r\n\t\"quoted\"",
        "nul\0inside"s,
        longText,
    };
    for (const auto& password : {kPrefsPassword, kTablePassword}) {
        for (const auto& text : texts) {
            SCOPED_TRACE(text.substr(0, 40));
            const auto cipher = TextCipher::Encrypt(text, password);
            ASSERT_TRUE(cipher);
            // Padding adds at least one byte, hence the + 1 after the division: 14 bytes give 14 /
            // 16 + 1 = 1 block, while exactly 16 bytes give 2.
            const std::size_t blocks = (*Utf16::CodeUnitCount(text) * 2) / 16 + 1;
            // Base64 turns each started group of three bytes into four characters, so 2 blocks are
            // (32 + 2) / 3 * 4 = 44. The integer division must come before the multiplication.
            EXPECT_EQ(cipher->size(), (blocks * 16 + 2) / 3 * 4);
            EXPECT_EQ(cipher->find_first_of("\r\n"), std::string::npos);
            EXPECT_EQ(TextCipher::Decrypt(*cipher, password), text);
        }
    }
}

TEST(TextCipherTest, IsDeterministicAndKeyedByPasswordContent) {
    const std::string text = "같은 글";
    // No random input goes into the cipher, so equal text and password give equal output. The
    // preference tests rely on this when they compare stored strings.
    EXPECT_EQ(TextCipher::Encrypt(text, kPrefsPassword), TextCipher::Encrypt(text, kPrefsPassword));

    // Same length, so same salt; one letter differs.
    std::string other = kPrefsPassword;
    other[0] = 'q';
    ASSERT_EQ(other.size(), kPrefsPassword.size());
    const auto a = TextCipher::Encrypt(text, kPrefsPassword);
    const auto b = TextCipher::Encrypt(text, other);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    // Even empty text depends on the password, because its padding block is encrypted too.
    EXPECT_NE(TextCipher::Encrypt("", kPrefsPassword), TextCipher::Encrypt("", other));
}

TEST(TextCipherTest, DamagedOrForeignTextFailsCleanly) {
    const std::string good = *TextCipher::Encrypt("사원", kPrefsPassword);  // one block
    // Ten characters are 20 bytes of UTF-16, which pad to two blocks and 44 Base64 characters.
    const std::string twoBlocks = *TextCipher::Encrypt("0123456789", kPrefsPassword);
    std::string lastBlockFlipped = twoBlocks;
    // Each character carries 6 bits, so index 30 covers bits 180 to 185, in bytes 22 and 23 of the
    // data: inside the second block. Choosing between A and B guarantees a real change.
    lastBlockFlipped[30] = lastBlockFlipped[30] == 'A' ? 'B' : 'A';
    struct Case {
        const char* what;
        std::string text;
        std::string password;
    };
    // The cases fail at different stages: Base64 form, a length that is not whole blocks, padding,
    // then UTF-16. For the "bits under the padding" case, the 22nd character holds 2 data bits and
    // 4 bits that must be zero, and B sets the lowest of them.
    const std::vector<Case> cases = {
        {"not Base64", "this is not base64!!", kPrefsPassword},
        {"plain text of a table", "ID|Name\n1|사원", kTablePassword},
        {"line break inside", good.substr(0, 12) + "\n" + good.substr(12), kPrefsPassword},
        {"trailing line break", good + "\n", kPrefsPassword},
        {"padding removed", good.substr(0, 22), kPrefsPassword},
        {"padding in the middle", "AA==" + good, kPrefsPassword},
        {"bits under the padding set", good.substr(0, 21) + "B==", kPrefsPassword},
        {"truncated to 15 bytes", good.substr(0, 20), kPrefsPassword},
        {"truncated by a whole block", twoBlocks.substr(0, 24), kPrefsPassword},
        {"last block damaged", lastBlockFlipped, kPrefsPassword},
        {"other password", good, kTablePassword},
        {"other password, longer text", twoBlocks, kTestPassword},
        {"valid Base64 of 3 bytes", "AAAA", kPrefsPassword},
        {"valid Base64 of 20 bytes", "AAAAAAAAAAAAAAAAAAAAAAAAAAA=", kPrefsPassword},
        {"empty password", good, ""},
        // Correct padding, but the plain bytes are not UTF-16LE (made with the openssl command line).
        {"lone high surrogate", "aF5w9/b+O59Xa+l5O8w7xY==", kTestPassword},
        {"lone low surrogate", "wa1yZof15iTfiR3Pe5sk8d==", kTestPassword},
        {"odd byte count", "YqNnhM/t9De6768/i5yYOB==", kTestPassword},
    };
    // A wrong key can by chance leave bytes that look correctly padded. These inputs are fixed, so
    // the outcome is the same on every run; after changing a sample, check that it is still
    // rejected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextCipher::Decrypt(c.text, c.password), std::nullopt);
    }
}

TEST(TextCipherTest, AnyOneChangedCharacterOfABlockIsRejected) {
    const std::string good = *TextCipher::Encrypt("", kPrefsPassword);
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string damaged = good;
        // Switches to y where the character is already z, so every position really changes. The
        // last two positions replace an equals sign and so test the Base64 form, not the block.
        damaged[i] = damaged[i] == 'z' ? 'y' : 'z';
        SCOPED_TRACE(damaged);
        EXPECT_EQ(TextCipher::Decrypt(damaged, kPrefsPassword), std::nullopt);
    }
}

// An empty password, malformed text and a malformed password each give nullopt, which callers can
// tell apart from any cipher text.
TEST(TextCipherTest, RefusesWhatItCannotEncrypt) {
    EXPECT_EQ(TextCipher::Encrypt("abc", ""), std::nullopt);
    EXPECT_EQ(TextCipher::Encrypt("bad \xC3", kPrefsPassword), std::nullopt);
    EXPECT_EQ(TextCipher::Encrypt("abc", "bad \xC3"), std::nullopt);
}

// ---------------------------------------------------------------- CipherSettings

class CipherSettingsTest : public testing::Test {
protected:
    // The passwords are static state, so values loaded by one test would otherwise reach the next
    // one in the same process.
    void TearDown() override { CipherSettings::ResetForTesting(); }

    std::filesystem::path Write(const std::string& text) {
        // One file name per test and write, since CTest runs tests in parallel.
        const auto path =
            std::filesystem::path(DESKRAID_TEST_BINARY_DIR) /
            (std::string("cipher_settings_") + testing::UnitTest::GetInstance()->current_test_info()->name() +
             "_" + std::to_string(written_.size()) + ".json");
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path;
    }

    // Runs even when an assertion ends the test early, so no files are left in the build
    // directory.
    ~CipherSettingsTest() override {
        for (const auto& p : written_) std::filesystem::remove(p);
    }

    // Both variables are cleared for the whole test, so passwords set in the developer's shell
    // cannot replace those in the files. A ScopedEnv inside a test returns to this cleared state.
    ScopedEnv tableEnv_{"DESKRAID_TABLE_PASSWORD", nullptr};
    ScopedEnv prefsEnv_{"DESKRAID_PREFS_PASSWORD", nullptr};
    engine::LogCapture log_;
    std::vector<std::filesystem::path> written_;
};

TEST_F(CipherSettingsTest, ShippedFileIsReadOnFirstUse) {
    // Nothing calls Load after this reset, so the accessors below have to fetch the passwords
    // themselves. Their values are checked through the known cipher texts of empty text.
    CipherSettings::ResetForTesting();
    EXPECT_EQ(TextCipher::Encrypt("", EncryptedPrefs::privateKey()), "U2j4zXQI+MGT2RLhq4BvnJ==");
    EXPECT_EQ(TextCipher::Encrypt("", CipherSettings::TablePassword()), "p3Z1d7zU5qrtSJ2sT36o6E==");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(CipherSettingsTest, EnvironmentOverridesEachPassword) {
    const auto file = Write(R"({"tablePassword": "from-file-table", "prefsPassword": "from-file-prefs"})");
    {
        ScopedEnv env("DESKRAID_PREFS_PASSWORD", "from-env-prefs");
        ASSERT_TRUE(CipherSettings::Load(file, nullptr));
        EXPECT_EQ(CipherSettings::TablePassword(), "from-file-table");
        EXPECT_EQ(CipherSettings::PrefsPassword(), "from-env-prefs");
    }
    {
        ScopedEnv env("DESKRAID_TABLE_PASSWORD", "from-env-table");
        ScopedEnv empty("DESKRAID_PREFS_PASSWORD", "");  // empty counts as unset
        // Loading again must look at the environment afresh: the table password now comes from the
        // variable and the preference password goes back to the file.
        ASSERT_TRUE(CipherSettings::Load(file, nullptr));
        EXPECT_EQ(CipherSettings::TablePassword(), "from-env-table");
        EXPECT_EQ(CipherSettings::PrefsPassword(), "from-file-prefs");
    }
}

TEST_F(CipherSettingsTest, BadFilesAreReportedByNameAndLeavePasswordsEmpty) {
    struct Case {
        const char* what;
        std::optional<std::string> text;  // nullopt: the file does not exist
        std::string errorPart;
        // False where the table password was read before the preference password turned out bad;
        // it is then kept although Load fails.
        bool tableEmpty;
    };
    const std::vector<Case> cases = {
        {"missing file", std::nullopt, "cannot read", true},
        {"empty file", "", "line 1, column 1", true},
        {"broken JSON", "{\n  \"tablePassword\": \"secret-table-value\",\n  \"prefsPassword\": \"secret-pre",
         "line 3", true},
        {"not an object", R"(["secret-table-value"])", "JSON object", true},
        {"number too large for a double",
         R"({"tablePassword": "secret-table-value", "prefsPassword": 1e400})", "too large", true},
        {"member missing", R"({"tablePassword": "secret-table-value"})", "\"prefsPassword\" is missing",
         false},
        {"member not a string", R"({"tablePassword": "secret-table-value", "prefsPassword": 35})",
         "\"prefsPassword\" must be a non-empty string", false},
        {"member empty", R"({"tablePassword": "secret-table-value", "prefsPassword": ""})",
         "\"prefsPassword\" must be a non-empty string", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        // Old values are planted first, to prove that a failed load drops them instead of leaving
        // them in use.
        CipherSettings::SetForTesting("old-table", "old-prefs");
        const auto file =
            c.text ? Write(*c.text) : std::filesystem::path(DESKRAID_TEST_BINARY_DIR) / "no-such.json";
        std::string error;
        EXPECT_FALSE(CipherSettings::Load(file, &error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // The sample passwords contain the word "secret", so finding it in the error or the log
        // means a value from the file leaked into a message.
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
        EXPECT_TRUE(log_.Contains(file.string()));
        EXPECT_FALSE(log_.Contains("secret"));
        EXPECT_EQ(CipherSettings::PrefsPassword(), "");
        EXPECT_EQ(CipherSettings::TablePassword().empty(), c.tableEmpty);
    }
}

// ---------------------------------------------------------------- EncryptedPrefs

class EncryptedPrefsTest : public testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<engine::MemoryPrefsStore>();
        // The raw pointer is taken before the move hands the store to Preferences; the tests use
        // it to make writes fail.
        store_ = store.get();
        engine::Preferences::SetStore(std::move(store));
        CipherSettings::SetForTesting(kTablePassword, kPrefsPassword);
    }
    void TearDown() override {
        engine::Preferences::SetStore(nullptr);
        CipherSettings::ResetForTesting();
    }

    engine::MemoryPrefsStore* store_ = nullptr;
    engine::LogCapture log_;
};

TEST_F(EncryptedPrefsTest, StoresCipherTextAndReadsPlainTextBack) {
    const std::string profile = R"({"Gold":1200,"Nick":"민수😀"})";
    const std::string stored = EncryptedPrefs::SetEncryptString("UserData", profile);
    EXPECT_EQ(engine::Preferences::GetString("UserData"), stored);
    EXPECT_EQ(stored, TextCipher::Encrypt(profile, kPrefsPassword));
    EXPECT_EQ(EncryptedPrefs::GetDecryptString("UserData"), profile);
    // Saving the same profile twice yields the same cipher text.
    EXPECT_EQ(EncryptedPrefs::SetEncryptString("UserData", profile), stored);
}

// An absent key is a normal state, such as before the first save: empty text and no error, where a
// damaged value gives nullopt.
TEST_F(EncryptedPrefsTest, MissingKeyReadsAsEmptyText) {
    EXPECT_EQ(EncryptedPrefs::GetDecryptString("UserData"), "");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(EncryptedPrefsTest, UndecryptableValueFailsAndNamesTheKey) {
    // Well-formed cipher text under the wrong password; the second value below is not even Base64.
    // Both must end in nullopt.
    engine::Preferences::SetString("UserData", *TextCipher::Encrypt("x", kTablePassword));
    EXPECT_EQ(EncryptedPrefs::GetDecryptString("UserData"), std::nullopt);
    engine::Preferences::SetString("UserData", "{not cipher text}");
    EXPECT_EQ(EncryptedPrefs::GetDecryptString("UserData"), std::nullopt);
    EXPECT_TRUE(log_.Contains("UserData"));
    EXPECT_EQ(engine::Preferences::GetString("UserData"), "{not cipher text}");  // left for inspection
}

TEST_F(EncryptedPrefsTest, AFailedWriteKeepsTheOldValue) {
    const std::string stored = EncryptedPrefs::SetEncryptString("UserData", "first");
    store_->SetFailWrites(true);
    // The cipher text comes back even though the write failed, so the return value does not show
    // that anything was stored.
    EXPECT_EQ(EncryptedPrefs::SetEncryptString("UserData", "second"),
              TextCipher::Encrypt("second", kPrefsPassword));
    EXPECT_EQ(EncryptedPrefs::GetDecryptString("UserData"), "first");
}

TEST_F(EncryptedPrefsTest, WithoutAPasswordNothingIsWritten) {
    engine::Preferences::SetString("UserData", "kept");
    CipherSettings::SetForTesting(kTablePassword, "");
    // Here the empty result does mean failure: without a password the old value stays, and the log
    // names the key but not the text.
    EXPECT_EQ(EncryptedPrefs::SetEncryptString("UserData", "secret value"), "");
    EXPECT_EQ(engine::Preferences::GetString("UserData"), "kept");
    EXPECT_TRUE(log_.Contains("UserData"));
    EXPECT_TRUE(log_.Contains("no preference password"));
    EXPECT_FALSE(log_.Contains("secret"));
}

}  // namespace
}  // namespace game
