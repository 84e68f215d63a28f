/*
 * Checks the game's data tables from file bytes to localised text on screen objects: decrypting,
 * splitting into lines and cells, converting cells, dropping bad rows, looking records up, and the
 * self-creating singletons that hold it all. Each test writes its table files into a private
 * folder that is searched first, then constructs a table, whose constructor loads the file at
 * once, so files and the log capture must be in place before that. Expected problems are compared
 * through the captured log, often word for word, so a changed error message fails tests here. The
 * fixture resets the world, passwords, language source and singleton pointers around each test,
 * because all of these are process-wide.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Assets.h"
#include "engine/resources/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Label.h"
#include "game/data/AchievementDataAccess.h"
#include "game/data/CharDataAccess.h"
#include "game/data/DataComponents.h"
#include "game/data/DataManager.h"
#include "game/data/ItemDataAccess.h"
#include "game/data/MeshString.h"
#include "game/data/STRING.h"
#include "game/data/SkillDataTable.h"
#include "game/data/StageDataAccess.h"
#include "game/data/UIString.h"
#include "game/foundation/CipherSettings.h"
#include "game/foundation/DisplayLanguage.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/TextCipher.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// WriteTable encrypts with this password and SetUp gives the same one to CipherSettings; if the
// two differed, no table written through WriteTable would decrypt.
const std::string kTablePassword = "data-test-table-password";

// The 18 column names, numbered from 0 in the error messages: EventType is column 17. The row text
// below fills columns 1 to 16 and ends in a separator, so a test puts a key in front and an event
// type behind it to get a full row.
const std::string kStageHeader =
    "Index|StringIndex|Name|DeskSlot|PlayerSpeed|ProjectileSpeed|EnemySpeed|EnemyPath|EnemyWaitPercent|"
    "EnemyTiredPercent|RoamingNPC|TimeLimit|Qualify|SalaryEmployee|SalaryDeputy|SalaryChief|IsReview|"
    "EventType";
// A valid stage row after its Index cell.
const std::string kStageRest =
    "|S|text_s|Desk01|3.5|3.0|2.0|None|40|30|None|90|750000|200000|300000|500000|False|";

// Taken from the source path the compiler recorded, so the fixtures are read from the source tree
// and need no copying to the build folder.
fs::path FixtureDir() {
    return fs::path(__FILE__).parent_path() / "data";
}

// Binary mode keeps CR and LF bytes as they are. A file that can't be opened gives an empty string
// and no failure here; the test notices only through its later checks.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A singleton of the tests' own, with its template in the fixture folder.
int probeAwakes = 0;
int probeStarts = 0;

class ProbeSingleton : public DontDestroy<ProbeSingleton> {
public:
    // Counts only the instance that is kept: a second copy brought by a scene must not reach this,
    // as the singleton test below checks.
    void OnAwake() override { ++probeAwakes; }
    void OnStart() override { ++probeStarts; }
};
DESKRAID_COMPONENT(ProbeSingleton, engine::Component)

// Registered, but no template exists for it.
class OrphanSingleton : public DontDestroy<OrphanSingleton> {};
DESKRAID_COMPONENT(OrphanSingleton, engine::Component)

// A table class the registry does not know.
class UnregisteredTable final : public DataParser<int, StageData> {
public:
    // Never constructed: the type serves only as a template argument, to ask FindTable for a table
    // it does not hold.
    UnregisteredTable() : DataParser("Data/Unregistered") {}
};

// Each test gets its own asset root for the encrypted tables it writes, in front of the fixtures and
// the shipped assets (which carry Prefab/DataManager).
class DataTest : public ::testing::Test {
protected:
    // Passwords and roots are global, so they are set before a test builds its first table. The
    // asset roots come last because the private folder has to exist by then.
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        CipherSettings::SetForTesting(kTablePassword, "data-test-prefs-password");
        DisplayLanguage::SetSource(nullptr);
        RegisterDataComponents();
        DESKRAID_REGISTER(ProbeSingleton);
        DESKRAID_REGISTER(OrphanSingleton);
        // The counters are globals and would otherwise carry over from an earlier test in the same
        // process.
        probeAwakes = probeStarts = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id together keep tests that run in parallel processes from
        // deleting each other's files.
        root_ = fs::path(DESKRAID_TEST_BINARY_DIR) / "DataTest" /
                (std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // Opening an output stream creates a file but not its folder, so Data must exist before
        // the first WriteRaw.
        fs::create_directories(root_ / "Data");
        engine::Assets::SetRoots({root_, FixtureDir(), fs::path(DESKRAID_SOURCE_ASSETS)});
    }
    // The world goes first, while the singletons are still known, and then the stored instance
    // pointers are forgotten so that the next test starts without one.
    void TearDown() override {
        engine::FrameLoop::ResetWorld();
        ProbeSingleton::ForgetInstanceForTesting();
        DataManager::ForgetInstanceForTesting();
        engine::Assets::ResetRoots();
        CipherSettings::ResetForTesting();
        // Tests install a source that captures a local variable by reference. That variable is
        // gone once the test body returns, so the source must not outlive the test.
        DisplayLanguage::SetSource(nullptr);
        fs::remove_all(root_);
    }

    // Stores the text unencrypted, for files that are meant to be empty or unreadable as well as
    // for finished cipher text. Binary mode stops the platform from translating line breaks.
    void WriteRaw(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "Data" / (name + ".txt"), std::ios::binary) << text;
    }
    // `after` is added behind the cipher text, outside the encryption, as an editor adding a final
    // line break would do. A failed ASSERT here leaves only this helper; the calling test runs on.
    void WriteTable(const std::string& name, const std::string& plain, const std::string& after = "") {
        auto cipher = TextCipher::Encrypt(plain, kTablePassword);
        ASSERT_TRUE(cipher);
        WriteRaw(name, *cipher + after);
    }
    // The fixture tables are kept as plain text and encrypted at this point, so they can be edited
    // without any tool.
    void WriteFixtureTable(const std::string& name) {
        WriteTable(name, ReadFile(FixtureDir() / "Tables" / (name + ".txt")));
    }

    // Keys in the order DataList gives them, which lets a test tell file order from sorted order.
    static std::vector<std::string> Keys(const TextDataTable& table) {
        std::vector<std::string> keys;
        for (const TextData* d : table.DataList()) keys.push_back(d->Index);
        return keys;
    }

    fs::path root_;
    engine::FrameLoop loop_;
};

// ---- reading the file

TEST_F(DataTest, LinesSplitAtEveryKindOfBreakAndRecordsKeepFileOrder) {
    struct Case {
        const char* what;
        std::string plain;
        std::string afterCipher;
    };
    // All six cases carry the same header and rows. The keys run z, a, m, so a table that sorted
    // its records would give a, m, z and fail.
    const Case cases[] = {
        {"LF", "H0|H1|H2|H3\nz|1|2|3\na|4|5|6\nm|7|8|9", ""},
        {"final LF", "H0|H1|H2|H3\nz|1|2|3\na|4|5|6\nm|7|8|9\n", ""},
        {"CR", "H0|H1|H2|H3\rz|1|2|3\ra|4|5|6\rm|7|8|9\r", ""},
        {"CRLF", "H0|H1|H2|H3\r\nz|1|2|3\r\na|4|5|6\r\nm|7|8|9\r\n", ""},
        {"mixed", "H0|H1|H2|H3\r\nz|1|2|3\ra|4|5|6\nm|7|8|9", ""},
        {"break after the cipher text", "H0|H1|H2|H3\nz|1|2|3\na|4|5|6\nm|7|8|9\n", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteTable("TextData", c.plain, c.afterCipher);
        engine::LogCapture log;
        // The constructor reads the file that this case has just overwritten, so a table must not
        // reuse the text of an earlier load.
        TextDataTable table;
        EXPECT_EQ(log.lines().size(), 0u);
        EXPECT_EQ(table.Headers, (std::vector<std::string>{"H0", "H1", "H2", "H3"}));
        EXPECT_EQ(Keys(table), (std::vector<std::string>{"z", "a", "m"}));
        ASSERT_NE(table.GetData("m"), nullptr);
        EXPECT_EQ(table.GetData("m")->Jpn, "9");  // no stray CR in the last cell
        EXPECT_EQ(table.GetData("M"), nullptr);   // keys compare exactly
    }
}

TEST_F(DataTest, HeaderOnlyTablesAreEmptyAndMissingOrEmptyFilesAreReported) {
    engine::LogCapture log;
    WriteTable("StageData", kStageHeader + "\n");
    // A header without rows is a valid table: the column names are kept, there are no records, and
    // nothing is logged.
    StageDataTable headerOnly;
    EXPECT_EQ(headerOnly.GetTotal(), 0);
    ASSERT_EQ(headerOnly.Headers.size(), 18u);
    EXPECT_EQ(headerOnly.Headers[17], "EventType");
    EXPECT_TRUE(headerOnly.DataList().empty());
    EXPECT_EQ(log.lines().size(), 0u);

    CharDataTable missing;  // no Data/CharData anywhere
    EXPECT_EQ(missing.GetTotal(), 0);
    // Loading again on the same object reports the problem a second time, which is why the error
    // count at the end is four for two tables.
    EXPECT_FALSE(missing.LoadFile("Data/CharData"));
    EXPECT_EQ(log.Texts(LogLevel::Error).at(0),
              "Data/CharData: the table file is missing; the table stays empty");

    // The file exists but holds only a line break. That must be reported as an empty file, not as
    // text that failed to decrypt.
    WriteRaw("ItemData", "\n");
    ItemDataTable empty;
    EXPECT_EQ(empty.GetTotal(), 0);
    EXPECT_FALSE(empty.LoadFile("Data/ItemData"));
    EXPECT_TRUE(empty.Headers.empty());
    EXPECT_TRUE(log.Contains("Data/ItemData: the table file is empty"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4);  // each table's load, then each LoadFile
}

// With no checksum in the format, one changed Base64 character used to load garbage silently most
// of the time; every such change is now reported and the table stays empty.
//
// The text table is a fixed full-size copy (data/Tables/TextDataFull.txt), not the shipped one: the
// check reads the scripts the garbled block lands in, and a few changes in a hundred stay inside
// them by chance, so positions sampled from a table that every text edit changes would pass or fail
// with the edit.
TEST_F(DataTest, AnyOneChangedCharacterOfARealTableIsReportedAsDamaged) {
    // Both texts go through TextDataTable, also the stage table. Exactly one error per change is
    // expected, for the table as a whole, rather than one for each row that does not fit.
    for (const char* name : {"TextData", "StageData"}) {
        SCOPED_TRACE(name);
        const fs::path file =
            std::string(name) == "TextData"
                ? FixtureDir() / "Tables" / "TextDataFull.txt"
                : fs::path(DESKRAID_SOURCE_ASSETS).parent_path() / "tables" / "StageData.txt";
        const auto cipher = TextCipher::Encrypt(ReadFile(file), kTablePassword);
        ASSERT_TRUE(cipher);
        const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        int tries = 0;
        // Spreads about 40 changes over the text. With 4000 characters the step is 100 and the
        // positions are 7, 107, up to 3907, which makes 40 tries. The text needs at least 40
        // characters, or the step would be 0. The last four are left out because Base64 padding
        // can stand there.
        for (size_t at = 7; at + 4 < cipher->size(); at += cipher->size() / 40) {
            std::string damaged = *cipher;
            // The shift is 1 to 63 places in an alphabet of 64, so the result always differs from
            // the old character. At position 7 the shift is 8: A (0) becomes I (8), and / (63)
            // wraps round to H (7).
            damaged[at] = alphabet[(alphabet.find(damaged[at]) + 1 + at % 63) % 64];
            engine::LogCapture log;
            TextDataTable table;
            EXPECT_FALSE(table.LoadCipherText(damaged, name)) << "change at " << at;
            EXPECT_EQ(table.GetTotal(), 0);
            EXPECT_EQ(log.Count(LogLevel::Error) - 1, 1)
                << "change at " << at;  // the first is the missing file
            ++tries;
        }
        // Guards against the loop passing because it hardly ran, for instance when the source file
        // has become very short.
        EXPECT_GE(tries, 30);
    }
}

TEST_F(DataTest, TableTextThatDoesNotDecryptLeavesTheTableEmptyWithOneError) {
    // A proper cipher text of a valid table, only under a different password, so neither the
    // Base64 nor the rows are at fault. The other two inputs are text outside the Base64 alphabet
    // and four Base64 characters, which carry three bytes at most.
    auto other = TextCipher::Encrypt(kStageHeader + "\n1" + kStageRest + "None\n", "another-password");
    ASSERT_TRUE(other);
    for (const std::string& text : {std::string("this is not base64!"), std::string("QUJD"), *other}) {
        SCOPED_TRACE(text);
        WriteRaw("StageData", text);
        engine::LogCapture log;
        StageDataTable table;
        EXPECT_EQ(table.GetTotal(), 0);
        EXPECT_TRUE(table.Headers.empty());
        // Has to stop the test on a mismatch, since the first log line is read by index just
        // below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find("Data/StageData"), std::string::npos);
        // Comes after the log checks because this second load reports an error of its own.
        EXPECT_FALSE(table.LoadFile("Data/StageData"));
    }
}

// ---- rows

TEST_F(DataTest, BadStageRowsAreDroppedWithTheirErrorLine) {
    struct Case {
        const char* what;
        std::string row;  // line 3, after a good row with Index 1 on line 2
        std::string error;
    };
    // In the first error line, Count is the number of columns read up to and including the failing
    // one, and Value is the cell after them, empty past the end of the row. For "3,5" in column 4,
    // Count is 5 and Value is cell 5, "3.0". A duplicate key is reported only after the full row
    // is read, so Count is 18 there and Value shows a surplus cell if there is one.
    const Case cases[] = {
        {"duplicate key", "1|DUP|text_dup|Desk02|1|1|1|None|0|0|None|1|1|1|1|1|True|None",
         "StageData DataError Index=1, Count=18, Value=\n"
         "ConvertError: Data/StageData, line 3: duplicate key: a record with Index 1 is already in the "
         "table"},
        {"duplicate key with an extra cell", "1" + kStageRest + "None|extra",
         "StageData DataError Index=1, Count=18, Value=extra\n"
         "ConvertError: Data/StageData, line 3: duplicate key: a record with Index 1 is already in the "
         "table"},
        {"enum in the wrong case", "2" + kStageRest + "revenge",
         "StageData DataError Index=2, Count=18, Value=\n"
         "ConvertError: Data/StageData, line 3: column 17 (\"revenge\"): expected one of None, Revenge, "
         "Count"},
        {"float with a comma",
         "2|S|text_s|Desk01|3,5|3.0|2.0|None|40|30|None|90|750000|200000|300000|500000|False|None",
         "StageData DataError Index=2, Count=5, Value=3.0\n"
         "ConvertError: Data/StageData, line 3: column 4 (\"3,5\"): expected a number with '.' as the "
         "decimal point"},
        {"too few cells", "2|S|text_s|Desk01|3.5|3.0|2.0|None|40|30",
         "StageData DataError Index=2, Count=11, Value=\n"
         "ConvertError: Data/StageData, line 3: column 10 is missing (the row has 10 cells)"},
        {"bad key", "two" + kStageRest + "None",
         "StageData DataError Index=two, Count=1, Value=S\n"
         "ConvertError: Data/StageData, line 3: column 0 (\"two\"): expected a 32-bit whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad row sits between two good ones, so the test sees both that earlier records
        // survive and that later ones are still read.
        WriteTable("StageData",
                   kStageHeader + "\n1" + kStageRest + "None\n" + c.row + "\n3" + kStageRest + "Revenge\n");
        engine::LogCapture log;
        StageDataTable table;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(table.GetTotal(), 2);  // reading went on after the bad row
        ASSERT_NE(table.GetData(1), nullptr);
        EXPECT_EQ(table.GetData(1)->StringIndex, "S");  // the first row with a key stays
        // A row that fails in a late column must vanish completely and not stay in the table half
        // filled.
        EXPECT_EQ(table.GetData(2), nullptr);
        ASSERT_NE(table.GetData(3), nullptr);
        EXPECT_EQ(table.GetData(3)->EventType, eEventType::Revenge);
    }
}

TEST_F(DataTest, StageRowReadsEveryColumnAndIgnoresExtraCells) {
    std::string plain = ReadFile(FixtureDir() / "Tables" / "StageData.txt");
    // Makes a row of 20 cells, two more than the header names. It is appended directly, so the
    // fixture file has to end with a line break. Its three rows and this one give the total of
    // four.
    plain += "7" + kStageRest + "None|surplus|cells\n";
    WriteTable("StageData", plain);
    engine::LogCapture log;
    StageDataTable table;
    EXPECT_EQ(log.lines().size(), 0u);
    ASSERT_EQ(table.GetTotal(), 4);
    const StageData* s = table.GetData(2);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->StringIndex, "STAGE_02");
    EXPECT_EQ(s->Name, "text_stage_name_2");
    EXPECT_EQ(s->DeskSlot, "DeskSlot02");
    EXPECT_FLOAT_EQ(s->PlayerSpeed, 3.75f);
    EXPECT_FLOAT_EQ(s->ProjectileSpeed, 3.25f);
    EXPECT_FLOAT_EQ(s->EnemySpeed, 2.5f);
    EXPECT_EQ(s->EnemyPath, "EnemyPath01");
    EXPECT_EQ(s->EnemyWaitPercent, 35);
    EXPECT_EQ(s->EnemyTiredPercent, 25);
    EXPECT_EQ(s->RoamingNPC, "RoamerA");
    EXPECT_FLOAT_EQ(s->TimeLimit, 85.5f);
    EXPECT_EQ(s->Qualify, 4000000000);  // beyond 32 bits
    EXPECT_EQ(s->SalaryEmployee, 250000);
    EXPECT_EQ(s->SalaryDeputy, 400000);
    EXPECT_EQ(s->SalaryChief, 600000);
    EXPECT_TRUE(s->IsReview);  // "TRUE"
    EXPECT_EQ(s->EventType, eEventType::Revenge);
    EXPECT_FALSE(table.GetData(1001)->IsReview);  // "false"
    EXPECT_EQ(table.GetData(7)->EventType, eEventType::None);
}

TEST_F(DataTest, TextRowsTurnBackslashNIntoLineBreaksAndShortRowsAreDropped) {
    // In the file the last cell of k1 is c, two backslashes, n, d. There is no escape for a
    // backslash itself: the second one and the n become the line break, and the first stays.
    WriteTable("TextData",
               "Index|Kor|Eng|Jpn\n"
               "k1|a\\nb|\\n|c\\\\nd\n"
               "short|only|two\n"
               "k1|again|again|again\n");
    engine::LogCapture log;
    TextDataTable table;
    ASSERT_EQ(table.GetTotal(), 1);
    EXPECT_EQ(table.GetData("k1")->Kor, "a\nb");
    EXPECT_EQ(table.GetData("k1")->Eng, "\n");
    EXPECT_EQ(table.GetData("k1")->Jpn, "c\\\nd");
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{
            "TextData DataError Index=short, Count=4, Value=\n"
            "ConvertError: Data/TextData, line 3: column 3 is missing (the row has 3 cells)",
            "TextData DataError Index=k1, Count=4, Value=\n"
            "ConvertError: Data/TextData, line 4: duplicate key: a record with Index k1 is already in the "
            "table"}));
}

TEST_F(DataTest, ConvertersReadTheirNotationAndRejectTheRest) {
    using T = DataTable;
    // Builds a row with a single cell, so column 0 is the text under test and column 1 is already
    // beyond the row.
    auto cells = [](std::string s) { return DataCells{std::move(s)}; };
    EXPECT_EQ(T::ToInt32(cells(" +42 "), 0), 42);
    EXPECT_EQ(T::ToInt32(cells("-2147483648"), 0), INT32_MIN);
    EXPECT_EQ(T::ToInt64(cells("9223372036854775807"), 0), INT64_MAX);
    EXPECT_FLOAT_EQ(T::ToFloat(cells("-0.25"), 0), -0.25f);
    EXPECT_FLOAT_EQ(T::ToFloat(cells(" 1e3"), 0), 1000.0f);
    EXPECT_FLOAT_EQ(T::ToFloat(cells(".5"), 0), 0.5f);
    EXPECT_DOUBLE_EQ(T::ToDouble(cells("2.5e-3"), 0), 0.0025);
    EXPECT_TRUE(T::ToBool(cells("tRuE"), 0));
    EXPECT_FALSE(T::ToBool(cells("FALSE"), 0));
    EXPECT_EQ(T::ToEnum<eSkillType>(cells("SpeedUp"), 0), eSkillType::SpeedUp);
    // The array converters differ on empty parts. Strings keep them, so "a;;b;" gives four
    // entries; enums and vectors skip them; whole numbers refuse them, as the "empty array part"
    // case below shows.
    EXPECT_EQ(T::ToStringArray(cells("a;;b;"), 0, ';'), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(T::ToInt32Array(cells("1;-2; 3"), 0, ';'), (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(T::ToEnumArray<eSkillType>(cells(";Banana;;Shield"), 0, ';'),
              (std::vector<eSkillType>{eSkillType::Banana, eSkillType::Shield}));
    EXPECT_EQ(T::ToVector3(cells("(1, -2.5, 3)"), 0), engine::Vec3(1, -2.5f, 3));
    EXPECT_EQ(T::ToVector3Array(cells("(1,2,3);;(4,5,6)"), 0, ';').size(), 2u);

    // The calls are wrapped in functions so that each throws inside EXPECT_THROW. Several inputs
    // sit just past a limit: 2147483648 is one more than the largest 32-bit value, and 1e39
    // exceeds the float range of about 3.4e38. Common library parsers accept "inf" and "nan", so
    // the converters have to turn these down themselves.
    const std::vector<std::pair<const char*, std::function<void()>>> failures = {
        {"int overflow", [&] { T::ToInt32(cells("2147483648"), 0); }},
        {"int with decimals", [&] { T::ToInt32(cells("1.5"), 0); }},
        {"empty int", [&] { T::ToInt32(cells(""), 0); }},
        {"double sign", [&] { T::ToInt64(cells("+-1"), 0); }},
        {"float infinity", [&] { T::ToFloat(cells("inf"), 0); }},
        {"float NaN", [&] { T::ToFloat(cells("nan"), 0); }},
        {"float overflow", [&] { T::ToFloat(cells("1e39"), 0); }},
        {"bool word", [&] { T::ToBool(cells("yes"), 0); }},
        {"enum number", [&] { T::ToEnum<eSkillType>(cells("1"), 0); }},
        {"empty array part", [&] { T::ToInt32Array(cells("1;;3"), 0, ';'); }},
        {"bad vector", [&] { T::ToVector3(cells("(1, 2)"), 0); }},
        {"column beyond the row", [&] { T::ToString(cells("x"), 1); }},
    };
    for (const auto& [what, call] : failures) EXPECT_THROW(call(), ConvertError) << what;
}

// ---- localised text

TEST_F(DataTest, StringGetFollowsTheDisplayLanguageAndFallsBackToTheKey) {
    WriteFixtureTable("TextData");
    eLanguageType language = eLanguageType::ENG;
    // The source reads the variable through a reference, so assigning to `language` is enough to
    // switch and no new source is needed.
    DisplayLanguage::SetSource([&] { return language; });
    struct Case {
        eLanguageType language;
        std::string key, format, expected;
    };
    // The text table has columns for Korean, English and Japanese only, so Chinese gives back the
    // key, just as an unknown key does. An empty key gives empty text, and the format around it
    // still appears.
    const Case cases[] = {
        {eLanguageType::ENG, "text_ui_msg_game_quit", "{0}", "Quit the game?"},
        {eLanguageType::KOR, "text_ui_msg_game_quit", "{0}", "게임을 종료할까요?"},
        {eLanguageType::JPN, "text_ui_msg_game_quit", "{0}", "ゲームを終了しますか？"},
        {eLanguageType::CHN, "text_ui_msg_game_quit", "{0}", "text_ui_msg_game_quit"},
        {eLanguageType::ENG, "text_no_such_key", "{0}", "text_no_such_key"},
        {eLanguageType::ENG, "", "[FF8A00]{0}[-]", "[FF8A00][-]"},
        {eLanguageType::KOR, "text_lines", "{0}", "첫째 줄\n둘째 줄"},
        {eLanguageType::ENG, "text_lines", "<{0}>", "<first\nsecond>"},
        {eLanguageType::ENG, "text_braces", "{0}", "{0:#,0} and {{"},  // the text is not a format
    };
    for (const Case& c : cases) {
        language = c.language;
        EXPECT_EQ(STRING::GET(c.key, c.format), c.expected) << c.key << " in " << EnumName(c.language);
    }
}

TEST_F(DataTest, TextComponentsFillTheirTextWhenCreatedAndKeepItUntilUpdated) {
    WriteFixtureTable("TextData");
    eLanguageType language = eLanguageType::ENG;
    DisplayLanguage::SetSource([&] { return language; });

    // As content builds them: fields set before the first OnCreate.
    engine::SceneManager::BeginConstruction();
    auto* labelObject = engine::Entity::Create("Label");
    auto* label = labelObject->AddComponent<engine::Label>();
    auto* uiString = labelObject->AddComponent<UIString>();
    // Must be set before EndConstruction, because the text is looked up when the component is
    // created and an empty key would find nothing.
    uiString->key = "text_ui_msg_game_quit";
    auto* meshObject = engine::Entity::Create("Mesh");
    auto* mesh = meshObject->AddComponent<engine::TextMesh>();
    meshObject->AddComponent<MeshString>()->key = "text_lines";
    engine::SceneManager::EndConstruction();

    EXPECT_EQ(label->text, "Quit the game?");
    EXPECT_EQ(mesh->text, "first\nsecond");
    // Changing the language alone touches no existing label; the text changes only when UpdateText
    // is called.
    language = eLanguageType::KOR;
    EXPECT_EQ(label->text, "Quit the game?");
    uiString->UpdateText();
    EXPECT_EQ(label->text, "게임을 종료할까요?");
}

// ---- singletons

TEST_F(DataTest, InstanceIsCreatedOnceFromItsTemplateAndKeptAcrossScenes) {
    EXPECT_FALSE(ProbeSingleton::IsValid());
    ProbeSingleton* first = ProbeSingleton::INSTANCE();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ProbeSingleton::IsValid());
    EXPECT_EQ(ProbeSingleton::INSTANCE(), first);
    EXPECT_EQ(probeAwakes, 1);
    EXPECT_EQ(first->entity()->name, "ProbeSingleton");
    // Living in the persistent scene is what lets the instance survive the scene load further
    // down.
    EXPECT_EQ(first->entity()->scene(), &engine::SceneManager::PersistentScene());

    // A scene that brings its own copy keeps using the first one.
    engine::SceneManager::RegisterSceneBuilder(
        "WithProbe", [](engine::Scene&) { engine::Spawn(*engine::Assets::Load("Prefab/ProbeSingleton")); });
    engine::SceneManager::LoadScene("WithProbe");
    // Gives the scene load, the removal of the surplus copy and the pending OnStart calls time to
    // happen before the checks.
    loop_.RunFrames(3);
    EXPECT_EQ(engine::FindAll<ProbeSingleton>(), std::vector<ProbeSingleton*>{first});
    EXPECT_EQ(ProbeSingleton::INSTANCE(), first);
    EXPECT_EQ(probeAwakes, 1);
    EXPECT_EQ(probeStarts, 1);  // only the stored instance starts
}

TEST_F(DataTest, InstanceFindsOneInTheSceneFirstAndIsEmptyWithoutSceneOrTemplate) {
    // Outside a construction block the component wakes as soon as it is added. INSTANCE must then
    // find this one; a spawned copy would be named ProbeSingleton instead of Placed.
    auto* own = engine::Entity::Create("Placed")->AddComponent<ProbeSingleton>();
    EXPECT_EQ(ProbeSingleton::INSTANCE(), own);
    EXPECT_EQ(own->entity()->name, "Placed");
    EXPECT_EQ(probeAwakes, 1);

    engine::LogCapture log;
    // With nothing in the scene and no template to load, the result is null and the log names the
    // path that was tried, so callers have to expect null.
    EXPECT_EQ(OrphanSingleton::INSTANCE(), nullptr);
    EXPECT_FALSE(OrphanSingleton::IsValid());
    EXPECT_TRUE(log.Contains("Prefab/OrphanSingleton"));
}

// ---- the registry and the accessors

TEST_F(DataTest, DataManagerLoadsEveryTableAndAccessorsLookThemUp) {
    // SkillData and ShopData are not written. Both are expected to log an error and still be
    // registered as empty tables, which makes seven entries from five files.
    for (const char* name : {"StageData", "CharData", "ItemData", "AchievementData", "TextData"})
        WriteFixtureTable(name);
    engine::LogCapture log;
    DataManager::Create();
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Data/SkillData: the table file is missing; the table stays empty",
                                        "Data/ShopData: the table file is missing; the table stays empty"}));
    ASSERT_TRUE(DataManager::IsValid());
    DataManager* manager = DataManager::INSTANCE();
    StageDataTable* stages = manager->FindTable<StageDataTable>();
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->GetTotal(), 3);
    EXPECT_EQ(manager->FindTable<SkillDataTable>()->GetTotal(), 0);
    EXPECT_EQ(manager->FindTable<UnregisteredTable>(), nullptr);
    EXPECT_EQ(manager->TableDic.size(), 7u);

    EXPECT_EQ(STAGEDATA::GetTable(), stages);
    // GetInfo with a number takes a position counted from 0, while GetData takes the record's key.
    // Position 0 holds the record with key 1, and key 0 does not exist. Mixing the two up compiles
    // without complaint.
    EXPECT_EQ(STAGEDATA::GetInfo(0)->Index, 1);
    EXPECT_EQ(STAGEDATA::GetData(0), nullptr);
    EXPECT_EQ(STAGEDATA::GetData(1001)->StringIndex, "STAGE_EVENT");
    EXPECT_EQ(STAGEDATA::GetInfo("STAGE_02")->Index, 2);
    EXPECT_EQ(STAGEDATA::GetInfo("stage_02"), nullptr);
    EXPECT_EQ(STAGEDATA::GetIndex("STAGE_EVENT"), 1001);
    // GetIndex answers 0 when nothing matches, so 0 can't serve as the key of a real record.
    EXPECT_EQ(STAGEDATA::GetIndex("unknown"), 0);
    EXPECT_EQ(CHARDATA::GetIndex(2), 3);
    // The fixture has three characters at positions 0 to 2; a position past the end gives 0 as
    // well.
    EXPECT_EQ(CHARDATA::GetIndex(3), 0);
    EXPECT_EQ(CHARDATA::GetInfo("CHAR_PUNCTUAL")->BuyType, eBuyType::Reward);
    EXPECT_EQ(ITEMDATA::GetInfo(eItemStringIndex::ITEM_BANANA_EX)->SkillType, eSkillType::Banana);
    EXPECT_EQ(ITEMDATA::GetIndex(eItemStringIndex::ITEM_BANANA_EX), 7);
    // A valid enum value without a row in the fixture table, which counts as not found in the same
    // way.
    EXPECT_EQ(ITEMDATA::GetIndex(eItemStringIndex::ITEM_SHIELD_EX), 0);
    EXPECT_EQ(ACHIEVEMENTDATA::GetInfo(eAchievementType::ACHIEVEMENT_APOLOGY_COUNT, 3)->Index, 13);
    EXPECT_EQ(ACHIEVEMENTDATA::GetIndex(eAchievementType::ACHIEVEMENT_STAGE_CLEAR, 1), 0);
    EXPECT_EQ(STRING::GET("text_ui_msg_game_quit", "{0}"), "Quit the game?");
}

TEST_F(DataTest, DataManagerBuildsTheTablesInRegistryOrder) {
    const std::vector<std::string> order = {"TextData", "CharData", "StageData",      "SkillData",
                                            "ItemData", "ShopData", "AchievementData"};
    // Each file is made unreadable, so each table logs one error that starts with its path, and
    // the order of the errors shows the order in which the tables were built.
    for (const std::string& name : order) WriteRaw(name, "not base64!");
    engine::LogCapture log;
    DataManager::Create();
    std::vector<std::string> loaded;
    // Cuts the name out between "Data/", which is 5 characters, and the colon. In "Data/TextData:
    // ..." the colon is at 13, so 8 characters from position 5 give TextData.
    for (const std::string& line : log.Texts(LogLevel::Error))
        loaded.push_back(line.substr(5, line.find(':') - 5));  // "Data/<Name>: ..."
    EXPECT_EQ(loaded, order);
}

TEST_F(DataTest, FindTableIsEmptyBeforeTheRegistryIsBuilt) {
    // Adding the component by hand does not build the tables, so a lookup this early must answer
    // null.
    auto* manager = engine::Entity::Create("Manager")->AddComponent<DataManager>();
    EXPECT_EQ(manager->FindTable<StageDataTable>(), nullptr);
}

}  // namespace
}  // namespace game
