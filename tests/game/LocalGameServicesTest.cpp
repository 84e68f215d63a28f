/*
 * Checks the callback queue and the local game services built on delayed callbacks: sign-in, saved
 * games, leaderboards, achievements, screen requests and the database file. Requests answer
 * through a callback during a later Pump, so the helpers wrap a request, pump until it answers and
 * return the result as a plain value. A store has to be activated and then signed in before its
 * saved games open, and a saved game is opened to get the handle that reading and committing need.
 * Failures are switched on through the store's options while it runs. Most tests use a store in
 * memory; those about sharing or reopening use a file in a temporary directory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/gameservices/CallbackQueue.h"
#include "platform/gameservices/LocalGameServices.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Options = LocalGameServices::Options;

// Owns a fresh directory for one test and deletes it with its contents at the end of the scope.
// Declare it before any store that opens a file in it, so that the store closes first.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        // The process id separates test runs going on at the same time, and the counter separates
        // directories within one run.
        path_ = fs::temp_directory_path() /
                ("deskraid-services-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids are reused, so a directory left by an earlier run could have the same name.
        // Removing it makes sure the test starts empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code reports failure without throwing a filesystem error,
        // which would end the program if it left a destructor.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Whole seconds, the unit of the stored times, so a reading before and one after a call can
// bracket the time that call recorded.
int64_t NowUnix() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Gives a store in memory that is activated with saved games on but not signed in.
std::unique_ptr<LocalGameServices> Activated(const Options& options = {}) {
    auto s = LocalGameServices::InMemory(options);
    s->Activate({.enableSavedGames = true}, false);
    return s;
}

// Pumps until `done` is set (bounded, so a lost callback fails the test instead of hanging it).
void PumpUntil(LocalGameServices& s, const bool& done) {
    // Reads `done` again on each round because a callback run by Pump sets it. With 20 rounds, a
    // test's latency must not need more than 20 pumps. The assertion leaves just this function, so
    // a helper that called it goes on and returns its initial value.
    for (int i = 0; i < 20 && !done; ++i) s.Pump();
    ASSERT_TRUE(done) << "the callback never came";
}

// Signs in and pumps until the answer arrives. Options that refuse the sign-in make the
// expectation here fail, so such tests start from Activated or InMemory.
std::unique_ptr<LocalGameServices> SignedIn(const Options& options = {}) {
    auto s = Activated(options);
    bool done = false;
    s->SignIn([&](bool) { done = true; });
    PumpUntil(*s, done);
    EXPECT_TRUE(s->IsSignedIn());
    return s;
}

struct Opened {
    SavedGameStatus status;
    SavedGameHandle game;
};

// Opens a saved game and waits for the answer. The result starts as InternalError, so a callback
// that never comes is not mistaken for success.
Opened Open(LocalGameServices& s, const std::string& name = "game_save_data") {
    Opened result{SavedGameStatus::InternalError, {}};
    bool done = false;
    s.OpenSavedGame(name, SavedGameSource::CacheOrNetwork, SavedGameConflictRule::LongestPlayTime,
                    [&](SavedGameStatus status, const SavedGameHandle& game) {
                        result = {status, game};
                        done = true;
                    });
    PumpUntil(s, done);
    return result;
}

// Writes `data` through an opened handle and returns the status. The default `change` gives no
// metadata, and a successful commit uses the handle up, so open again before the next one.
SavedGameStatus Commit(LocalGameServices& s, const SavedGameHandle& game, const Bytes& data,
                       const SavedGameChange& change = {}) {
    SavedGameStatus result = SavedGameStatus::InternalError;
    bool done = false;
    s.CommitSavedGame(game, change, data, [&](SavedGameStatus status, const SavedGameHandle&) {
        result = status;
        done = true;
    });
    PumpUntil(s, done);
    return result;
}

// Returns the status with optional bytes: no value means nothing was read, while an empty value is
// a saved game that was written with no bytes.
std::pair<SavedGameStatus, std::optional<Bytes>> Read(LocalGameServices& s, const SavedGameHandle& game) {
    std::pair<SavedGameStatus, std::optional<Bytes>> result{SavedGameStatus::InternalError, std::nullopt};
    bool done = false;
    s.ReadSavedGame(game, [&](SavedGameStatus status, const std::optional<Bytes>& bytes) {
        result = {status, bytes};
        done = true;
    });
    PumpUntil(s, done);
    return result;
}

// Turns a request with a bool callback into a plain return value. `call` receives the callback to
// pass on, which lets Score and Progress share the waiting.
bool Report(LocalGameServices& s, const std::function<void(std::function<void(bool)>)>& call) {
    bool ok = false, done = false;
    call([&](bool result) {
        ok = result;
        done = true;
    });
    PumpUntil(s, done);
    return ok;
}

bool Score(LocalGameServices& s, int64_t score, const std::string& board = "board") {
    return Report(s, [&](auto done) { s.ReportScore(score, board, std::move(done)); });
}

bool Progress(LocalGameServices& s, const std::string& id, double progress) {
    return Report(s, [&](auto done) { s.ReportProgress(id, progress, std::move(done)); });
}

// Binary mode keeps line endings unchanged, so two readings can be compared byte for byte.
std::string ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---- delivery

TEST(CallbackQueueTest, DeliversAfterTheLatencyInFramesAndSeconds) {
    struct Case {
        int frames;
        double seconds;
        int expectedPump;  // 1-based; pumps happen at t = 0.1 * pump
    } cases[] = {
        {1, 0.0, 1}, {0, 0.0, 1}, {-3, 0.0, 1},  // never the same frame, whatever is asked
        {3, 0.0, 3}, {1, 0.5, 5}, {5, 0.1, 5},  {2, 0.35, 4},
    };
    // A callback is due once both limits are met. For {2, 0.35} the frames are enough at pump 2,
    // but the time passes 0.35 only at pump 4, where t is 0.4; for {5, 0.1} the frames decide.
    // Zero or negative frames still wait for the first pump.
    for (const Case& c : cases) {
        CallbackQueue queue;
        int deliveredAt = 0;
        // The callback does not know the pump number, so it leaves -1 as a mark and the loop below
        // replaces it with the current pump.
        queue.Post([&] { deliveredAt = -1; }, c.frames, c.seconds, 0.0);
        for (int pump = 1; pump <= 10 && deliveredAt == 0; ++pump) {
            // The tiny addition keeps rounding in 0.1 * pump from landing just under a limit such
            // as 0.5 and delaying delivery by one pump.
            queue.Pump(0.1 * pump + 1e-9);
            if (deliveredAt == -1) deliveredAt = pump;
        }
        EXPECT_EQ(deliveredAt, c.expectedPump) << "frames " << c.frames << ", seconds " << c.seconds;
    }
}

TEST(CallbackQueueTest, CallbacksPostedDuringAPumpWaitForALaterOneAndOrderIsKept) {
    CallbackQueue queue;
    std::vector<std::string> log;
    queue.Post(
        [&] {
            log.push_back("a");
            queue.Post([&] { log.push_back("c"); }, 1, 0, 0);
        },
        1, 0, 0);
    queue.Post([&] { log.push_back("b"); }, 1, 0, 0);
    // Runs `a` and `b` in posting order. `a` posts `c` while this pump is under way, so `c` has to
    // wait for the next one even though the time stays 0.
    queue.Pump(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    queue.Pump(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(LocalGameServicesTest, NoCallbackArrivesInsideTheCall) {
    // The latency applies to the sign-in and the open in this setup too; the helpers pump for as
    // long as those need.
    auto s = SignedIn({.latencyFrames = 2});
    const SavedGameHandle game = Open(*s).game;
    int calls = 0;
    // The requests run in this order on one store and share the handle opened above. The commit
    // comes last because it uses that handle up, which would make an earlier read fail.
    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"sign-in", [&] { s->SignIn([&](bool) { ++calls; }); }},
        {"score", [&] { s->ReportScore(5, "board", [&](bool) { ++calls; }); }},
        {"progress", [&] { s->ReportProgress("a", 100, [&](bool) { ++calls; }); }},
        {"open",
         [&] {
             s->OpenSavedGame("g", SavedGameSource::CacheOrNetwork, SavedGameConflictRule::LongestPlayTime,
                              [&](SavedGameStatus, const SavedGameHandle&) { ++calls; });
         }},
        {"read",
         [&] { s->ReadSavedGame(game, [&](SavedGameStatus, const std::optional<Bytes>&) { ++calls; }); }},
        {"commit",
         [&] {
             s->CommitSavedGame(game, {}, {1}, [&](SavedGameStatus, const SavedGameHandle&) { ++calls; });
         }},
    };
    for (const auto& [what, request] : requests) {
        calls = 0;
        request();
        EXPECT_EQ(calls, 0) << what << " called back inside the call";
        s->Pump();
        EXPECT_EQ(calls, 0) << what << " called back before its latency";
        s->Pump();
        EXPECT_EQ(calls, 1) << what;
    }
}

// ---- account

TEST(LocalGameServicesTest, SignInFollowsTheSwitches) {
    struct Case {
        const char* what;
        bool activate;
        Options options;
        bool signedIn;
    } cases[] = {
        {"plain", true, {}, true},
        {"before activation", false, {}, false},
        {"offline", true, {.signedOut = true}, false},
        {"refused", true, {.refuseSignIn = true}, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own store, so no session carries over from the case before.
        auto s = LocalGameServices::InMemory(c.options);
        if (c.activate) s->Activate({.enableSavedGames = true}, false);
        EXPECT_FALSE(s->IsSignedIn()) << c.what;
        std::optional<bool> result;
        s->SignIn([&](bool ok) { result = ok; });
        EXPECT_FALSE(s->IsSignedIn()) << c.what << ": signed in before the callback";
        s->Pump();
        // An empty optional is not equal to false, so a callback that never came fails even in the
        // cases that expect a refusal.
        EXPECT_EQ(result, c.signedIn) << c.what;
        EXPECT_EQ(s->IsSignedIn(), c.signedIn) << c.what;
    }
}

TEST(LocalGameServicesTest, GoingOfflineOrSigningOutEndsTheSession) {
    auto s = SignedIn();
    s->options().signedOut = true;
    EXPECT_FALSE(s->IsSignedIn());
    EXPECT_FALSE(Score(*s, 10));
    // Going back online restores the session without a new SignIn: the switch hides it, whereas
    // SignOut below ends it.
    s->options().signedOut = false;
    EXPECT_TRUE(s->IsSignedIn());
    s->SignOut();
    EXPECT_FALSE(s->IsSignedIn());
    EXPECT_EQ(Open(*s).status, SavedGameStatus::AuthenticationError);
    EXPECT_TRUE(s->Leaderboard("board").empty());
}

// ---- saved games

TEST(LocalGameServicesTest, SavedGameKeepsEveryByteAndNothingBeforeTheFirstWrite) {
    auto s = SignedIn();
    Opened opened = Open(*s);
    ASSERT_EQ(opened.status, SavedGameStatus::Success);
    EXPECT_EQ(opened.game.name, "game_save_data");
    // Zero marks a saved game that has never been written. Opening it still succeeds, and so does
    // reading it, but the read brings no bytes.
    EXPECT_EQ(opened.game.lastModifiedUnixMs, 0);
    auto [status, none] = Read(*s, opened.game);
    EXPECT_EQ(status, SavedGameStatus::Success);
    EXPECT_FALSE(none.has_value());

    // Covers zero bytes at the start and end, values above 0x7f, an empty save and a large one.
    // The empty save must read back as a value with no bytes, not as a missing value.
    for (const Bytes& data : {Bytes{0, 1, 2, 0xff, 0x80, 0}, Bytes{}, Bytes(100000, 0x5a)}) {
        SavedGameHandle game = Open(*s).game;
        ASSERT_EQ(Commit(*s, game, data), SavedGameStatus::Success);
        auto [readStatus, bytes] = Read(*s, Open(*s).game);
        EXPECT_EQ(readStatus, SavedGameStatus::Success);
        ASSERT_TRUE(bytes.has_value()) << "written data read back as nothing";
        EXPECT_EQ(*bytes, data);
    }
    // A commit uses its handle up.
    SavedGameHandle game = Open(*s).game;
    ASSERT_EQ(Commit(*s, game, {7}), SavedGameStatus::Success);
    // The refused second commit must also leave the stored byte at 7, which the next line checks.
    EXPECT_EQ(Commit(*s, game, {8}), SavedGameStatus::BadInputError);
    EXPECT_EQ(s->StoredSavedGame("game_save_data"), Bytes{7});
}

TEST(LocalGameServicesTest, MetadataChangesOnlyWhatIsGiven) {
    auto s = SignedIn();
    ASSERT_EQ(Commit(*s, Open(*s).game, {1}, {.description = "office", .playTimeMs = 5000}),
              SavedGameStatus::Success);
    // This commit passes no metadata, so the description and play time written by the first one
    // have to survive it.
    ASSERT_EQ(Commit(*s, Open(*s).game, {2}), SavedGameStatus::Success);
    SavedGameHandle game = Open(*s).game;
    EXPECT_EQ(game.description, "office");
    EXPECT_EQ(game.playTimeMs, 5000);
    EXPECT_GT(game.lastModifiedUnixMs, 0);
}

TEST(LocalGameServicesTest, EachFailureSwitchFailsItsStepWithItsStatus) {
    const SavedGameStatus failures[] = {SavedGameStatus::TimeoutError, SavedGameStatus::InternalError,
                                        SavedGameStatus::AuthenticationError, SavedGameStatus::BadInputError};
    for (SavedGameStatus failure : failures) {
        SCOPED_TRACE(SavedGameStatusName(failure));
        auto s = SignedIn();
        ASSERT_EQ(Commit(*s, Open(*s).game, {1, 2}), SavedGameStatus::Success);

        // Options take effect on the running store. Each switch is cleared before the next is set,
        // so a failure can be traced to one step.
        s->options().failOpen = failure;
        Opened opened = Open(*s);
        EXPECT_EQ(opened.status, failure);
        EXPECT_EQ(Read(*s, opened.game).first, SavedGameStatus::BadInputError);  // nothing was opened
        s->options().failOpen.reset();

        // The open inside the next line must still succeed here; just the read reports the
        // failure.
        s->options().failRead = failure;
        auto [status, bytes] = Read(*s, Open(*s).game);
        EXPECT_EQ(status, failure);
        EXPECT_FALSE(bytes.has_value());
        s->options().failRead.reset();

        // Needs no reset, since the next pass of the loop builds a new store.
        s->options().failCommit = failure;
        EXPECT_EQ(Commit(*s, Open(*s).game, {9}), failure);
        // StoredSavedGame looks at the stored bytes directly, without an open or a read.
        EXPECT_EQ(s->StoredSavedGame("game_save_data"), (Bytes{1, 2})) << "a failed commit changed the data";
    }
}

TEST(LocalGameServicesTest, SavedGamesAreRefusedWithoutConfigurationSessionOrValidName) {
    auto notActivated = LocalGameServices::InMemory();
    // This store is not signed in either, yet it answers InternalError: missing activation is
    // reported ahead of the missing session.
    EXPECT_EQ(Open(*notActivated).status, SavedGameStatus::InternalError);

    auto disabled = LocalGameServices::InMemory();
    disabled->Activate({.enableSavedGames = false}, false);
    // A null callback is accepted when the caller does not need the answer. One pump completes the
    // sign-in at the default latency.
    disabled->SignIn(nullptr);
    disabled->Pump();
    EXPECT_EQ(Open(*disabled).status, SavedGameStatus::InternalError);

    auto signedOut = Activated();
    EXPECT_EQ(Open(*signedOut).status, SavedGameStatus::AuthenticationError);

    auto s = SignedIn();
    // Refused names are the empty one, one with a space, one with quote marks and one of 101
    // characters.
    for (const std::string& bad :
         {std::string(), std::string("a b"), std::string("x';--"), std::string(101, 'a')})
        EXPECT_EQ(Open(*s, bad).status, SavedGameStatus::BadInputError) << "'" << bad << "'";
    // The right name is not enough. This handle was put together by hand instead of coming from an
    // open, so reading through it is refused.
    EXPECT_EQ(Read(*s, SavedGameHandle{"game_save_data", 12345, {}, 0, 0}).first,
              SavedGameStatus::BadInputError);
}

// ---- leaderboard, achievements, screens

TEST(LocalGameServicesTest, LeaderboardKeepsEachPlayersBestWithNameAndTimeAndRanksTies) {
    TempDir dir;
    const std::string file = (dir.path() / "services.sqlite3").string();
    std::string error;
    // Opens the shared file as the given player and signs in. `error` is captured by reference, so
    // the message shows why an open failed.
    auto open = [&](const std::string& id, const std::string& name) {
        auto s = LocalGameServices::Open(file, {.playerId = id, .playerName = name}, &error);
        EXPECT_TRUE(s) << error;
        s->Activate({.enableSavedGames = true}, false);
        s->SignIn(nullptr);
        s->Pump();
        return s;
    };
    const int64_t before = NowUnix();
    {
        // The block closes this player's store before the next one opens the file, so the scores
        // that follow must come from the file itself.
        auto mina = open("p1", "Mina");
        EXPECT_TRUE(Score(*mina, 5'000'000'000));  // beyond 32 bits
        // The report succeeds although 10 does not replace the higher score: true means it was
        // accepted, not that it is a new best.
        EXPECT_TRUE(Score(*mina, 10));             // lower: the best stays
        EXPECT_TRUE(Score(*mina, 7, "other board"));
    }
    {
        auto jun = open("p2", "Jun");
        EXPECT_TRUE(Score(*jun, 300));
    }
    auto kei = open("p3", "Kei");
    EXPECT_TRUE(Score(*kei, 300));

    auto board = kei->Leaderboard("board");
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].playerName, "Mina");
    EXPECT_EQ(board[0].score, 5'000'000'000);
    EXPECT_EQ(board[0].rank, 1);
    EXPECT_GE(board[0].timeUnix, before);
    EXPECT_LE(board[0].timeUnix, NowUnix());
    EXPECT_EQ(board[1].playerName, "Jun");  // the same score, posted first
    EXPECT_EQ(board[1].rank, 2);
    // Jun and Kei both have 300, so they share rank 2. Listing order alone shows who posted first.
    EXPECT_EQ(board[2].rank, 2);
    EXPECT_TRUE(board[2].isLocalPlayer);
    EXPECT_FALSE(board[0].isLocalPlayer);
    EXPECT_EQ(kei->Leaderboard("other board").size(), 1u);
}

TEST(LocalGameServicesTest, AchievementsUnlockAtFullProgressWithTheirTime) {
    auto s = SignedIn();
    EXPECT_TRUE(Progress(*s, "achievement_stage_01", 40));
    // Accepted like any other report, but the stored value stays at 40.
    EXPECT_TRUE(Progress(*s, "achievement_stage_01", 20));  // progress never goes back
    const int64_t before = NowUnix();
    EXPECT_TRUE(Progress(*s, "achievement_stage_02", 100.0));
    // An empty id is refused and must leave no entry, which the count of two below confirms.
    EXPECT_FALSE(Progress(*s, "", 100.0));

    auto list = s->Achievements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].achievementId, "achievement_stage_01");
    EXPECT_DOUBLE_EQ(list[0].progress, 40);
    EXPECT_FALSE(list[0].unlocked);
    // The unlock time stays 0 as long as the achievement is locked.
    EXPECT_EQ(list[0].unlockTimeUnix, 0);
    EXPECT_TRUE(list[1].unlocked);
    EXPECT_GE(list[1].unlockTimeUnix, before);
    EXPECT_LE(list[1].unlockTimeUnix, NowUnix());

    s->SignOut();
    EXPECT_FALSE(Progress(*s, "achievement_stage_03", 100.0));
    // Signing out stops new reports, but the two stored achievements can still be listed, and the
    // refused third is not among them.
    EXPECT_EQ(s->Achievements().size(), 2u);
}

TEST(LocalGameServicesTest, ScreenRequestsAreRecordedOnceActivated) {
    auto s = LocalGameServices::InMemory();
    s->ShowLeaderboard("board");
    // A request made before activation is dropped, not kept for later, so it is missing from the
    // expected list below.
    EXPECT_TRUE(s->screenRequests().empty());
    s->Activate({.enableSavedGames = true}, false);
    s->ShowAchievements();
    s->ShowLeaderboard("board");  // signed out: still recorded, the screen says what it can
    using Kind = LocalGameServices::ScreenRequest::Kind;
    const std::vector<LocalGameServices::ScreenRequest> expected = {{Kind::Achievements, ""},
                                                                    {Kind::Leaderboard, "board"}};
    EXPECT_EQ(s->screenRequests(), expected);
    // Taking hands out the newest request. The next take finds nothing, so the older achievements
    // request is not delivered late.
    EXPECT_EQ(s->TakeScreenRequest(), expected[1]);
    EXPECT_EQ(s->TakeScreenRequest(), std::nullopt);
}

// ---- the file

TEST(LocalGameServicesTest, FileKeepsSavedGameScoresAndAchievementsAcrossReopening) {
    TempDir dir;
    // The `nested` directory does not exist yet, so opening the store has to create it.
    const std::string file = (dir.path() / "nested" / "services.sqlite3").string();
    // Has a zero byte in the middle and bytes above 0x7f after it, so storage that treated the
    // data as text ending at zero would lose the tail.
    const Bytes payload = {'s', 'a', 'v', 'e', 0, 0xc3, 0xa9};
    std::string error;
    {
        auto s = LocalGameServices::Open(file, {}, &error);
        ASSERT_TRUE(s) << error;
        s->Activate({.enableSavedGames = true}, false);
        // SignedIn works on a store in memory, so the steps are written out for a file: activate,
        // sign in, and pump once for the default latency.
        s->SignIn(nullptr);
        s->Pump();
        ASSERT_EQ(Commit(*s, Open(*s).game, payload), SavedGameStatus::Success);
        ASSERT_TRUE(Score(*s, 1234567));
        ASSERT_TRUE(Progress(*s, "achievement_friend_02", 100));
    }
    // The first store went out of scope with the block above, so what is read from here on comes
    // from the file.
    auto s = LocalGameServices::Open(file, {}, &error);
    ASSERT_TRUE(s) << error;
    s->Activate({.enableSavedGames = true}, false);
    s->SignIn(nullptr);
    s->Pump();
    auto [status, bytes] = Read(*s, Open(*s).game);
    EXPECT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(bytes, payload);
    ASSERT_EQ(s->Leaderboard("board").size(), 1u);
    EXPECT_EQ(s->Leaderboard("board")[0].score, 1234567);
    ASSERT_EQ(s->Achievements().size(), 1u);
    EXPECT_TRUE(s->Achievements()[0].unlocked);
}

TEST(LocalGameServicesTest, RefusesAFileThatIsNotOursAndLeavesItAlone) {
    TempDir dir;
    // Three files are prepared: plain text, a valid database with an unrelated table, and a
    // database whose `scores` table has a single column `x`.
    const fs::path text = dir.path() / "services.sqlite3";
    {
        std::ofstream out(text, std::ios::binary);
        out << "this is not a database, just some text that is long enough to have a header";
    }
    const fs::path foreign = dir.path() / "foreign.sqlite3";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me')", nullptr,
                     nullptr, nullptr);
        // Closing finishes the file, so the bytes read as `before` are its final content.
        sqlite3_close(db);
    }
    const fs::path misshapen = dir.path() / "misshapen.sqlite3";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(misshapen.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE scores(x INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    for (const fs::path& file : {text, foreign, misshapen}) {
        const std::string before = ReadFileBytes(file);
        std::string error;
        EXPECT_EQ(LocalGameServices::Open(file.string(), {}, &error), nullptr);
        // The message must name the file, so that someone reading it can tell which one was
        // refused.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // Equal bytes show that the failed open created no tables and wrote nothing into the file.
        EXPECT_EQ(ReadFileBytes(file), before) << file;
    }
}

}  // namespace
}  // namespace platform
