/*
 * Checks how the two ad managers choose a network, grant rewards and keep ads loaded, first over
 * counting fakes and then over the local networks driven by a frame loop. The fixture installs a
 * network factory for each manager, keeps a raw pointer to what the factory makes, and then starts
 * the managers, so the factories must be set before start-up. With the fakes a test sets readiness
 * and fires the stored callbacks by hand; with the local networks, time and pumping produce the
 * same events. Further cases cover reading the settings file and the local networks without any
 * manager.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Assets.h"
#include "game/services/AdsComponents.h"
#include "game/services/PlacementAdManager.h"
#include "game/services/UnitAdManager.h"
#include "platform/ads/AdPlayback.h"
#include "platform/ads/PlacementAdNetwork.h"
#include "platform/ads/UnitAdNetwork.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using platform::AdPlayback;
using ShowResult = IPlacementAds::ShowResult;

// The identifiers shipped in assets/Settings/ads.json.
const std::string kAndroidGameId = "desk-raid-android-0001";
const std::string kInterstitialUnit = "desk-raid/interstitial/0001";
const std::string kRewardedUnit = "desk-raid/rewarded-video/0001";
const std::vector<std::string> kTestDevices = {"local-test-device-01", "local-test-device-02"};

// ---- fakes of the two networks, counting every question the game asks

class FakePlacementAds final : public IPlacementAds {
public:
    // One recorded request. The callback is kept rather than run, so a test decides when the
    // result arrives, which result it is, and whether it arrives more than once.
    struct ShowCall {
        std::string placement;
        ResultCallback callback;
    };

    void Initialize(const std::string& gameId, bool testMode) override {
        initializedWith = gameId;
        testModeAsked = testMode;
    }
    bool IsReady(const std::string& placement) override {
        ++questions;
        return ready.contains(placement);
    }
    void Show(const std::string& placement, ResultCallback callback) override {
        ++questions;
        shows.push_back({placement, std::move(callback)});
    }
    void DispatchCallbacks() override {}

    std::set<std::string> ready;
    // The starting text differs from an empty identifier, so a manager that never initialised the
    // network can be told from one that passed an empty game id.
    std::string initializedWith = "(not initialised)";
    // Starts true so that finding it false proves Initialize ran and asked for live mode.
    bool testModeAsked = true;
    int questions = 0;
    std::vector<ShowCall> shows;
};

// Counts on the network itself, not only on its ads, because an interstitial can be freed during a
// test and would take its own counters with it. Creating, loading, asking and showing each add to
// the questions; building a request, fetching the rewarded video and destroying an ad do not.
class FakeUnitAds final : public IUnitAds {
public:
    class FakeInterstitial final : public Interstitial {
    public:
        FakeInterstitial(FakeUnitAds& network, std::string unit) : network_(network), unit(std::move(unit)) {}
        // Runs when the owner frees the ad, and writes to the network, so the network must outlive
        // the interstitials it made.
        ~FakeInterstitial() override { ++network_.released; }

        void LoadAd(const Request& request) override {
            ++network_.questions;
            ++loads;
            lastRequest = request;
        }
        bool IsLoaded() override {
            ++network_.questions;
            return loaded;
        }
        void Show() override {
            ++network_.questions;
            ++shows;
        }
        // Counted apart from the destructor, so a test can tell an explicit Destroy followed by a
        // release from a release alone.
        void Destroy() override {
            destroyed = true;
            ++network_.destroys;
        }
        void SetOnAdClosed(std::function<void()> handler) override { onClosed = std::move(handler); }

        FakeUnitAds& network_;
        std::string unit;
        bool loaded = false;
        bool destroyed = false;
        int loads = 0;
        int shows = 0;
        Request lastRequest;
        std::function<void()> onClosed;
    };

    class FakeRewardedVideo final : public RewardedVideo {
    public:
        explicit FakeRewardedVideo(FakeUnitAds& network) : network_(network) {}

        void LoadAd(const Request& request, const std::string& adUnitId) override {
            ++network_.questions;
            ++loads;
            lastRequest = request;
            lastUnit = adUnitId;
        }
        bool IsLoaded() override {
            ++network_.questions;
            return loaded;
        }
        void Show() override {
            ++network_.questions;
            ++shows;
        }
        void SetOnAdRewarded(std::function<void()> handler) override { onRewarded = std::move(handler); }
        void SetOnAdClosed(std::function<void()> handler) override { onClosed = std::move(handler); }

        FakeUnitAds& network_;
        bool loaded = false;
        int loads = 0;
        int shows = 0;
        Request lastRequest;
        std::string lastUnit;
        std::function<void()> onRewarded;
        std::function<void()> onClosed;
    };

    // Ownership goes to the caller and only a raw pointer stays here. Entries are not removed when
    // an ad is freed, so the size of the list tells how many were ever made, while older pointers
    // may dangle.
    std::unique_ptr<Interstitial> CreateInterstitial(const std::string& adUnitId) override {
        ++questions;
        auto ad = std::make_unique<FakeInterstitial>(*this, adUnitId);
        interstitials.push_back(ad.get());
        return ad;
    }
    Request BuildRequest(const std::vector<std::string>& testDevices) override {
        return Request{testDevices};
    }
    // There is a single rewarded video for the network's whole life, unlike interstitials, so its
    // handlers and load count carry over from one show to the next.
    RewardedVideo& rewardedVideo() override { return rewarded; }
    void DispatchCallbacks() override {}

    // The interstitial made last; the earlier ones may be gone.
    FakeInterstitial& interstitial() { return *interstitials.back(); }

    int questions = 0;
    int released = 0;
    int destroys = 0;
    std::vector<FakeInterstitial*> interstitials;
    FakeRewardedVideo rewarded{*this};
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::ResetWorld();
        // A fixed seed makes draws from the engine's random generator repeat from run to run.
        engine::Random::InitState(1234);
        RegisterAdsComponents();
    }
    void TearDown() override {
        engine::FrameLoop::ResetWorld();
        PlacementAdManager::ForgetInstanceForTesting();
        UnitAdManager::ForgetInstanceForTesting();
        // The factories capture the fixture, so they are cleared before it goes away; otherwise a
        // later test could call one that writes into a dead object.
        PlacementAdManager::SetNetworkFactory(nullptr);
        UnitAdManager::SetNetworkFactory(nullptr);
        engine::Assets::ResetRoots();
    }

    // Both managers over fakes, brought up as the title does.
    void StartWithFakes() {
        PlacementAdManager::SetNetworkFactory([this] {
            auto fake = std::make_unique<FakePlacementAds>();
            // The pointer is taken before ownership passes to the manager. It is valid only while
            // the manager keeps the network.
            placement_ = fake.get();
            return fake;
        });
        UnitAdManager::SetNetworkFactory([this] {
            auto fake = std::make_unique<FakeUnitAds>();
            unit_ = fake.get();
            return fake;
        });
        StartManagers();
    }

    // Both managers over the local stand-ins, with the given switches.
    void StartWithStandIns(platform::AdNetworkOptions placementOptions,
                           platform::AdNetworkOptions unitOptions) {
        // The options are captured by value because the factory stays installed after this
        // function has returned, until TearDown clears it.
        PlacementAdManager::SetNetworkFactory([this, placementOptions] {
            auto network = std::make_unique<platform::PlacementAdNetwork>(placementOptions);
            placementNetwork_ = network.get();
            return CreateStandInPlacementAds(std::move(network));
        });
        UnitAdManager::SetNetworkFactory([this, unitOptions] {
            auto network = std::make_unique<platform::UnitAdNetwork>(unitOptions);
            unitNetwork_ = network.get();
            return CreateStandInUnitAds(std::move(network));
        });
        StartManagers();
    }

    // The factories must already be set, since the networks come from them. Only the placement
    // manager is created by name; the ad-unit manager must then be found through INSTANCE(), and
    // its Init is called explicitly to make its first requests.
    void StartManagers() {
        PlacementAdManager::Create();
        ASSERT_TRUE(PlacementAdManager::IsValid());
        UnitAdManager* unit = UnitAdManager::INSTANCE();
        ASSERT_NE(unit, nullptr);
        unit->Init();
    }

    // The callback a window would pass: counts the rewards it grants.
    std::function<void(bool)> Reward(int& count) {
        // Holds the counter by reference, so the counter must outlive any call of the callback. It
        // also fails the test if the callback is ever run with false: an unwatched ad is expected
        // to make no call at all.
        return [&count](bool watched) {
            EXPECT_TRUE(watched);
            ++count;
        };
    }

    // Frames of 1/60 s until `done` holds, at most `seconds` long; whether it came true.
    bool RunUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        // The condition is tested before each frame, so no frame runs if it already holds. The
        // default of 10 seconds allows at most 600 frames, and the final call catches a condition
        // that came true in the last one.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) loop_.Frame(1.0f / 60);
        return done();
    }

    engine::FrameLoop loop_;
    // These pointers stay null until a factory runs, and a test fills either the fake pair or the
    // local pair, depending on which start function it calls.
    FakePlacementAds* placement_ = nullptr;
    FakeUnitAds* unit_ = nullptr;
    platform::PlacementAdNetwork* placementNetwork_ = nullptr;
    platform::UnitAdNetwork* unitNetwork_ = nullptr;
};

// ---- start-up and configuration

TEST_F(AdsTest, StartUpUsesTheConfiguredIdentifiersAndPreloadsOneOfEachAd) {
    StartWithFakes();
    EXPECT_EQ(placement_->initializedWith, kAndroidGameId);
    EXPECT_FALSE(placement_->testModeAsked);

    ASSERT_EQ(unit_->interstitials.size(), 1u);
    EXPECT_EQ(unit_->interstitial().unit, kInterstitialUnit);
    EXPECT_EQ(unit_->interstitial().loads, 1);
    EXPECT_EQ(unit_->interstitial().lastRequest.testDevices, kTestDevices);
    EXPECT_EQ(unit_->rewarded.loads, 1);
    EXPECT_EQ(unit_->rewarded.lastUnit, kRewardedUnit);
    EXPECT_EQ(unit_->rewarded.lastRequest.testDevices, kTestDevices);

    // A second Init finds both objects and requests nothing.
    UnitAdManager::INSTANCE()->Init();
    EXPECT_EQ(unit_->interstitials.size(), 1u);
    EXPECT_EQ(unit_->rewarded.loads, 1);
}

// Builds the expected result of a partly readable file; an empty string marks a member that was
// missing or of the wrong type.
AdsSettings Settings(std::string android, std::string ios, std::string interstitial, std::string rewarded,
                     std::vector<std::string> devices) {
    AdsSettings s;
    s.androidGameId = std::move(android);
    s.iosGameId = std::move(ios);
    s.interstitialAdUnitId = std::move(interstitial);
    s.rewardedVideoAdUnitId = std::move(rewarded);
    s.testDeviceIds = std::move(devices);
    return s;
}

TEST_F(AdsTest, BrokenSettingsAreReportedWithTheFileAndMemberAndLeaveIdentifiersEmpty) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> errors;  // fragments of the error lines
        AdsSettings read;
    };
    // A text that fails to parse, or whose top level is not an object, yields nothing at all;
    // 1e400 lies beyond the range of a double and counts as a parse failure. Otherwise each member
    // stands alone: in the last case the number 5 leaves the Android id empty while the iOS id
    // \"i\" is kept, and the device list [\"d1\", 7] is read as just \"d1\".
    const std::vector<Case> cases = {
        {"not json", "{\"placement\": {", {"ads.json: not valid JSON", "line 1"}, {}},
        {"no object", "[1, 2]", {"ads.json: must hold a JSON object"}, {}},
        {"number too large for a double",
         R"({"placement": {"android_game_id": 1e400}})",
         {"ads.json: not valid JSON"},
         {}},
        {"missing section",
         R"({"placement": {"android_game_id": "a", "ios_game_id": "i"}})",
         {"ads.json: section \"adUnit\" is missing"},
         Settings("a", "i", "", "", {})},
        {"bad members",
         R"({"placement": {"android_game_id": 5, "ios_game_id": "i"},
             "adUnit": {"interstitialAdUnitId": "x", "testDeviceIds": ["d1", 7]}})",
         {"member \"placement.android_game_id\" is not a string",
          "member \"adUnit.rewardedVideoAdUnitId\" is missing", "member \"adUnit.testDeviceIds[1]\""},
         Settings("", "i", "x", "", {"d1"})},
    };
    // The process id in the folder name keeps test processes running at the same time from
    // overwriting each other's settings file.
    const fs::path root =
        fs::path(DESKRAID_TEST_BINARY_DIR) / "AdsTest" / ("settings-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directories(root / "Settings");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the settings are loaded.
        std::ofstream(root / "Settings" / "ads.json") << c.text;
        // The temporary root comes before the real assets, so its broken file has to win over the
        // shipped one; the check on the path in each error line confirms which file was read.
        engine::Assets::SetRoots({root, fs::path(DESKRAID_SOURCE_ASSETS)});

        engine::LogCapture log;
        const AdsSettings settings = LoadAdsSettings();
        for (const std::string& fragment : c.errors) EXPECT_TRUE(log.Contains(fragment)) << fragment;
        for (const std::string& line : log.Texts(engine::LogLevel::Error))
            EXPECT_NE(line.find((root / "Settings" / "ads.json").string()), std::string::npos) << line;
        EXPECT_EQ(settings.androidGameId, c.read.androidGameId);
        EXPECT_EQ(settings.iosGameId, c.read.iosGameId);
        EXPECT_EQ(settings.interstitialAdUnitId, c.read.interstitialAdUnitId);
        EXPECT_EQ(settings.rewardedVideoAdUnitId, c.read.rewardedVideoAdUnitId);
        EXPECT_EQ(settings.testDeviceIds, c.read.testDeviceIds);
    }
    fs::remove_all(root);
}

TEST_F(AdsTest, WithoutIdentifiersTheStandInsNeverOfferAnAd) {
    // Neither folder holds a settings file, so the loader has to report it as not found and leave
    // the identifiers empty.
    engine::Assets::SetRoots({fs::path(DESKRAID_TEST_BINARY_DIR) / "AdsTest" / "no-such-root",
                              fs::path(DESKRAID_SOURCE_ASSETS) / "no-settings-here"});
    engine::LogCapture log;
    // The templates are gone with the roots, so build the managers in place.
    engine::Entity* host = engine::Entity::Create("Ads");
    auto* placement = host->AddComponent<PlacementAdManager>();
    auto* unit = host->AddComponent<UnitAdManager>();
    placement->OnAwake();
    unit->Init();
    EXPECT_TRUE(log.Contains("Settings/ads.json: not found"));

    int rewards = 0;
    // The condition never holds, so this simply runs 180 frames, giving an ad time to load if one
    // had been requested in spite of the empty identifiers.
    RunUntil([] { return false; }, 3.0f);
    EXPECT_FALSE(placement->ShowRewardedAd(Reward(rewards)));
    EXPECT_FALSE(unit->ShowRewardedVideoAd(Reward(rewards)));
    EXPECT_EQ(rewards, 0);
}

// ---- the request order

TEST_F(AdsTest, WithThePlacementNetworkReadyTheAdUnitNetworkIsNeverAsked) {
    StartWithFakes();
    placement_->ready = {"video", "rewardedVideo"};
    // Start-up itself creates and loads ads on this network, so the test compares against the
    // count after it, not against zero.
    const int questionsAfterStartUp = unit_->questions;

    int rewards = 0;
    EXPECT_TRUE(ShowRewardedVideo(Reward(rewards)));
    ShowInterstitial();

    EXPECT_EQ(unit_->questions, questionsAfterStartUp);
    ASSERT_EQ(placement_->shows.size(), 2u);
    EXPECT_EQ(placement_->shows[0].placement, "rewardedVideo");
    // Only the presence of a callback is checked: the fake never runs it, which is why the reward
    // count is still zero at the end.
    EXPECT_TRUE(placement_->shows[0].callback);
    EXPECT_EQ(placement_->shows[1].placement, "video");
    EXPECT_FALSE(placement_->shows[1].callback);  // an interstitial has no result callback
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsTest, WithNeitherNetworkReadyTheRequestFailsAndTheAdUnitNetworkLoadsAgain) {
    StartWithFakes();
    int rewards = 0;
    EXPECT_FALSE(ShowRewardedVideo(Reward(rewards)));
    // One load comes from start-up and the second from the failed request, which asks for a new
    // video so that a later attempt may succeed.
    EXPECT_EQ(unit_->rewarded.loads, 2);
    EXPECT_EQ(unit_->rewarded.lastUnit, kRewardedUnit);
    EXPECT_EQ(unit_->rewarded.shows, 0);

    // An interstitial found not loaded is replaced by a fresh request.
    // The manager frees the old ad, so only the network's count can tell it was destroyed first.
    ASSERT_EQ(unit_->interstitials.size(), 1u);
    ShowInterstitial();
    EXPECT_EQ(unit_->destroys, 1);
    ASSERT_EQ(unit_->interstitials.size(), 2u);
    EXPECT_EQ(unit_->interstitial().loads, 1);
    EXPECT_EQ(unit_->interstitial().shows, 0);
    // One Destroy call and one freed object for the single ad replaced: the old interstitial is
    // both told to shut down and released, and the new one is loaded but not shown in the same
    // request.
    EXPECT_EQ(unit_->released, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdsTest, TheAdUnitNetworkShowsWhatIsLoadedWhenThePlacementNetworkHasNothing) {
    StartWithFakes();
    unit_->rewarded.loaded = true;
    unit_->interstitial().loaded = true;

    int rewards = 0;
    EXPECT_TRUE(ShowRewardedVideo(Reward(rewards)));
    EXPECT_EQ(unit_->rewarded.shows, 1);
    // Still the single load from start-up: showing a loaded video requests no other, since the
    // reload belongs to the closed event.
    EXPECT_EQ(unit_->rewarded.loads, 1);
    ShowInterstitial();
    EXPECT_EQ(unit_->interstitial().shows, 1);
    EXPECT_TRUE(unit_->interstitial().onClosed);
    // The placement network was asked first but had nothing ready, so it must not have been told
    // to show anything.
    EXPECT_TRUE(placement_->shows.empty());
}

// ---- reward callbacks

TEST_F(AdsTest, APlacementRewardIsGrantedOnceAndOnlyForAFinishedShow) {
    struct Case {
        const char* name;
        std::vector<ShowResult> results;
        int rewards;
    };
    // A finished result uses up the pending reward, so a second one grants nothing. A skipped
    // result leaves it pending, which is why skipped followed by finished still counts one.
    const std::vector<Case> cases = {
        {"finished", {ShowResult::Finished}, 1},
        {"skipped", {ShowResult::Skipped}, 0},
        {"failed", {ShowResult::Failed}, 0},
        {"finished twice", {ShowResult::Finished, ShowResult::Finished}, 1},
        {"skipped, then finished", {ShowResult::Skipped, ShowResult::Finished}, 1},
    };
    StartWithFakes();
    placement_->ready = {"rewardedVideo", "replayedVideo"};
    PlacementAdManager* manager = PlacementAdManager::INSTANCE();
    for (const Case& c : cases) {
        for (bool replayed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (replayed ? ", replayed" : ", rewarded"));
            placement_->shows.clear();
            int rewards = 0;
            EXPECT_TRUE(replayed ? manager->ShowReplayedAd(Reward(rewards))
                                 : manager->ShowRewardedAd(Reward(rewards)));
            ASSERT_EQ(placement_->shows.size(), 1u);
            EXPECT_EQ(placement_->shows[0].placement, replayed ? "replayedVideo" : "rewardedVideo");
            EXPECT_EQ(rewards, 0);  // nothing inside the call
            // A copy of the callback, called once for each listed result to imitate a network that
            // reports several times for one show.
            const auto callback = placement_->shows[0].callback;
            for (ShowResult r : c.results) callback(r);
            EXPECT_EQ(rewards, c.rewards);
        }
    }
}

TEST_F(AdsTest, ThePendingRewardIsReplacedByTheNextRequest) {
    StartWithFakes();
    placement_->ready = {"rewardedVideo"};
    PlacementAdManager* placement = PlacementAdManager::INSTANCE();
    UnitAdManager* unit = UnitAdManager::INSTANCE();

    int first = 0;
    int second = 0;
    ASSERT_TRUE(placement->ShowRewardedAd(Reward(first)));
    placement_->shows[0].callback(ShowResult::Skipped);
    ASSERT_TRUE(placement->ShowRewardedAd(Reward(second)));
    placement_->shows[1].callback(ShowResult::Finished);
    // The skipped show left the first reward pending. The second request replaced it, so the
    // finished result pays only the second counter.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // On the ad-unit network a video closed before its reward leaves the callback pending; the next
    // request, even one that finds nothing loaded, replaces it.
    unit_->rewarded.loaded = true;
    ASSERT_TRUE(unit->ShowRewardedVideoAd(Reward(first)));
    unit_->rewarded.onClosed();
    EXPECT_TRUE(static_cast<bool>(unit->RewardResult));
    unit_->rewarded.loaded = false;
    EXPECT_FALSE(unit->ShowRewardedVideoAd(Reward(second)));
    // The event arrives after a request that returned false, yet that request had already stored
    // its callback. The second counter therefore goes from 1, earned on the placement network, to
    // 2, while the first stays at 0.
    unit_->rewarded.onRewarded();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

TEST_F(AdsTest, AdUnitEventsRewardOnceAndKeepTheAdsLoaded) {
    StartWithFakes();
    UnitAdManager* unit = UnitAdManager::INSTANCE();
    unit_->rewarded.loaded = true;

    int rewards = 0;
    ASSERT_TRUE(unit->ShowRewardedVideoAd(Reward(rewards)));
    EXPECT_EQ(rewards, 0);
    unit_->rewarded.onRewarded();
    // The repeated event must find no pending reward, so the count stays at 1.
    unit_->rewarded.onRewarded();
    EXPECT_EQ(rewards, 1);
    const int loadsBeforeClose = unit_->rewarded.loads;
    unit_->rewarded.onClosed();
    EXPECT_EQ(unit_->rewarded.loads, loadsBeforeClose + 1);
    EXPECT_EQ(unit_->rewarded.lastUnit, kRewardedUnit);

    // A closed interstitial is destroyed, from inside its own handler, and replaced.
    unit_->interstitial().loaded = true;
    unit->ShowInterstitialAd();
    FakeUnitAds::FakeInterstitial* shown = &unit_->interstitial();
    // The handler is copied out first because running it frees the ad that holds it; calling the
    // member directly would destroy the function while it is still executing.
    const std::function<void()> closed = shown->onClosed;
    ASSERT_TRUE(closed);
    closed();
    EXPECT_EQ(unit_->released, 1);
    ASSERT_EQ(unit_->interstitials.size(), 2u);
    EXPECT_EQ(unit_->interstitial().loads, 1);
    EXPECT_EQ(unit->interstitialAd.get(), unit_->interstitials.back());
}

// ---- the stand-in networks on their own

struct NetworkKind {
    // The name also serves as the expected value of AdPlayback::network(), so it must match the
    // text each network reports.
    const char* name;
    bool placement;
};
const NetworkKind kNetworks[] = {{"placement", true}, {"ad unit", false}};

// One network, driven frame by frame the way its manager drives it.
class StandIn {
public:
    // Exactly one of the two networks is made, and the other pointer stays null; the methods below
    // choose by that. The handlers capture this object, so it must stay where it was built. The
    // placement network needs only Initialize to start loading, while the ad-unit network needs an
    // explicit LoadAd.
    StandIn(bool placement, platform::AdNetworkOptions options) {
        if (placement) {
            placement_ = std::make_unique<platform::PlacementAdNetwork>(options);
            placement_->Initialize("game", false);
        } else {
            unit_ = std::make_unique<platform::UnitAdNetwork>(options);
            unit_->rewardedVideo().SetOnAdRewarded([this] { events.push_back("rewarded"); });
            unit_->rewardedVideo().SetOnAdClosed([this] { events.push_back("closed"); });
            unit_->rewardedVideo().SetOnAdFailedToShow([this] { events.push_back("failed"); });
            unit_->rewardedVideo().LoadAd(unit_->BuildRequest({}), "unit");
        }
    }
    bool Ready() {
        return placement_ ? placement_->IsReady("rewardedVideo") : unit_->rewardedVideo().IsLoaded();
    }
    // Placement results are recorded as the events of the ad-unit network would be.
    void Show() {
        if (unit_) return unit_->rewardedVideo().Show();
        placement_->Show("rewardedVideo", [this](platform::PlacementAdNetwork::ShowResult r) {
            using R = platform::PlacementAdNetwork::ShowResult;
            // A watched placement ad gives only \"rewarded\", whereas the ad-unit network sends
            // \"rewarded\" and then \"closed\", so the tests keep separate expectations for the
            // two.
            events.push_back(r == R::Finished ? "rewarded" : r == R::Skipped ? "closed" : "failed");
        });
    }
    void Pump() { placement_ ? placement_->Pump() : unit_->Pump(); }
    // Returned by reference so that a test can change a switch, such as failNextShow, after the ad
    // has loaded.
    platform::AdNetworkOptions& options() { return placement_ ? placement_->options() : unit_->options(); }

    std::vector<std::string> events;

private:
    std::unique_ptr<platform::PlacementAdNetwork> placement_;
    std::unique_ptr<platform::UnitAdNetwork> unit_;
};

class StandInTest : public AdsTest {
protected:
    // One frame, then the network's pump, as its manager's Update does.
    void Frame(StandIn& network) {
        // The frame comes first so that the pump sees the advanced time and frame count; results
        // held back for a later frame depend on that order.
        loop_.Frame(1.0f / 60);
        network.Pump();
    }
    void RunSeconds(StandIn& network, float seconds) {
        // Adding a half rounds to the nearest frame, so a product that falls just under a whole
        // number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame(network);
    }
};

TEST_F(StandInTest, AnAdIsReadyAfterTheLoadDelayAndNeverWithoutFill) {
    for (const NetworkKind& kind : kNetworks) {
        SCOPED_TRACE(kind.name);
        StandIn filled(kind.placement, {.fillRate = 100, .loadDelay = 2.0f});
        // 114 frames reach 1.9 seconds, just short of the 2 second delay; the next 12 reach 2.1
        // seconds and pass it.
        RunSeconds(filled, 1.9f);
        EXPECT_FALSE(filled.Ready());
        RunSeconds(filled, 0.2f);
        EXPECT_TRUE(filled.Ready());

        StandIn empty(kind.placement, {.fillRate = 0, .loadDelay = 0.5f});
        // 1800 frames are 30 seconds, many times the half-second delay, so readiness is checked
        // well past the first load attempt.
        for (int i = 0; i < 60 * 30; ++i) {
            Frame(empty);
            ASSERT_FALSE(empty.Ready()) << "at frame " << i;
        }
    }
}

TEST_F(StandInTest, ShowOutcomesArriveOnALaterFrameThanTheAdEnded) {
    struct Case {
        const char* name;
        bool skip;
        bool failShow;
        std::vector<std::string> unitEvents;
        std::vector<std::string> placementResults;  // as StandIn names them
    };
    const std::vector<Case> cases = {
        {"watched", false, false, {"rewarded", "closed"}, {"rewarded"}},
        {"skipped", true, false, {"closed"}, {"closed"}},
        {"failed", false, true, {"failed"}, {"failed"}},
    };
    for (const NetworkKind& kind : kNetworks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            StandIn network(kind.placement, {.fillRate = 100, .loadDelay = 0.1f, .adLength = 3.0f});
            RunSeconds(network, 0.2f);
            ASSERT_TRUE(network.Ready());
            network.options().failNextShow = c.failShow;
            network.Show();
            // Pumping again without a new frame must deliver nothing, even for a show that fails
            // at once.
            network.Pump();
            EXPECT_TRUE(network.events.empty());  // nothing inside the call or in the same frame
            EXPECT_FALSE(network.Ready());

            if (!c.failShow) {
                std::shared_ptr<AdPlayback> ad = AdPlayback::Current();
                ASSERT_TRUE(ad);
                EXPECT_EQ(ad->network(), kind.name);
                EXPECT_TRUE(ad->rewarded());
                EXPECT_FLOAT_EQ(ad->remaining(), 3.0f);
                RunSeconds(network, 1.0f);
                EXPECT_NEAR(ad->remaining(), 2.0f, 0.02f);
                if (c.skip) ad->Skip();
                // Holds the first frame at which no ad is playing. The loop goes on until an event
                // arrives, and the frame count must by then be larger, so an outcome delivered in
                // the very frame the ad was seen to end fails the check.
                int64_t endedAt = -1;
                for (int i = 0; i < 600 && network.events.empty(); ++i) {
                    Frame(network);
                    if (endedAt < 0 && !AdPlayback::Current()) endedAt = engine::Time::frameCount();
                }
                EXPECT_GT(engine::Time::frameCount(), endedAt);
                EXPECT_FALSE(ad->playing());
                EXPECT_NEAR(ad->elapsed(), c.skip ? 1.0f : 3.0f, 0.02f);
            }
            // A few more frames let any event after the first arrive, such as the \"closed\" that
            // follows \"rewarded\", before the whole list is compared.
            RunSeconds(network, 0.1f);
            EXPECT_EQ(network.events, kind.placement ? c.placementResults : c.unitEvents);
            EXPECT_FALSE(AdPlayback::Current());
        }
    }
}

TEST_F(StandInTest, APlacementShowWithNothingReadyFailsOnALaterFrame) {
    platform::PlacementAdNetwork network({.fillRate = 0});
    network.Initialize("game", false);
    std::vector<platform::PlacementAdNetwork::ShowResult> results;
    // With a fill rate of 0 no ad can be ready, yet the caller still gets exactly one result. It
    // is held until a pump in a later frame, so the caller never has its callback run inside Show.
    network.Show("video", [&](platform::PlacementAdNetwork::ShowResult r) { results.push_back(r); });
    network.Pump();
    EXPECT_TRUE(results.empty());
    loop_.Frame(1.0f / 60);
    network.Pump();
    EXPECT_EQ(results, std::vector{platform::PlacementAdNetwork::ShowResult::Failed});
    EXPECT_FALSE(AdPlayback::Current());
}

TEST_F(StandInTest, AnInterstitialMayBeDestroyedByItsOwnClosedHandler) {
    platform::UnitAdNetwork network({.loadDelay = 0.1f, .adLength = 0.5f});
    std::unique_ptr<platform::UnitAdNetwork::Interstitial> ad = network.CreateInterstitial("unit");
    int closed = 0;
    ad->SetOnAdClosed([&] {
        ++closed;
        // Frees the ad while the network is still delivering its event, so the network must not
        // touch the ad once the handler returns.
        ad.reset();
    });
    ad->LoadAd(network.BuildRequest({"device"}));
    for (int i = 0; i < 60 && !ad->IsLoaded(); ++i) {
        loop_.Frame(1.0f / 60);
        network.Pump();
    }
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // Two seconds of frames for a half-second ad: the extra ones would show a second closed event,
    // or a pump that still reaches for the freed ad.
    for (int i = 0; i < 120; ++i) {
        loop_.Frame(1.0f / 60);
        network.Pump();
    }
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad);
}

// ---- both managers over the stand-ins, as the game runs them

TEST_F(AdsTest, RewardedVideoThroughTheFrameLoopRewardsAWatchedAdAndNotASkippedOne) {
    StartWithStandIns({.fillRate = 100, .loadDelay = 0.5f, .adLength = 2.0f},
                      {.fillRate = 100, .loadDelay = 0.5f, .adLength = 2.0f});
    // Just past the half-second load delay, so both networks have an ad and the placement network
    // is expected to be chosen.
    loop_.RunSeconds(0.6f);

    int skipped = 0;
    ASSERT_TRUE(ShowRewardedVideo(Reward(skipped)));
    std::shared_ptr<AdPlayback> ad = AdPlayback::Current();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->network(), "placement");
    loop_.RunSeconds(0.5f);
    ad->Skip();
    loop_.RunSeconds(0.5f);
    EXPECT_EQ(skipped, 0);

    int watched = 0;
    ASSERT_TRUE(RunUntil([] { return PlacementAdManager::INSTANCE()->network().IsReady("rewardedVideo"); }));
    ASSERT_TRUE(ShowRewardedVideo(Reward(watched)));
    loop_.RunSeconds(2.0f);
    EXPECT_EQ(watched, 0);  // the ad has just ended: the reward comes a frame later
    loop_.RunSeconds(0.1f);
    EXPECT_EQ(watched, 1);
    // The skipped show's reward must not be paid by the later finished one, because the second
    // request replaced it.
    EXPECT_EQ(skipped, 0);
}

TEST_F(AdsTest, WithoutPlacementFillTheAdUnitNetworkPlaysAndReloadsItsVideo) {
    StartWithStandIns({.fillRate = 0, .loadDelay = 0.5f},
                      {.fillRate = 100, .loadDelay = 0.5f, .adLength = 2.0f});
    loop_.RunSeconds(1.0f);

    int rewards = 0;
    ASSERT_TRUE(ShowRewardedVideo(Reward(rewards)));
    std::shared_ptr<AdPlayback> ad = AdPlayback::Current();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->network(), "ad unit");
    EXPECT_EQ(ad->adName(), kRewardedUnit);
    const int loads = unitNetwork_->loadCount();
    // Covers the 2 second ad plus the frames needed to deliver the reward and the closed event,
    // but ends before the new half-second load is done.
    loop_.RunSeconds(2.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(unitNetwork_->loadCount(), loads + 1);  // requested again once closed
    loop_.RunSeconds(0.6f);
    EXPECT_TRUE(UnitAdManager::INSTANCE()->rewardVideoAd->IsLoaded());

    // An interstitial is shown, closed, destroyed and replaced by a new load.
    ShowInterstitial();
    ad = AdPlayback::Current();
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->adName(), kInterstitialUnit);
    EXPECT_FALSE(ad->rewarded());
    ad->Skip();
    // The short run lets the closed event arrive and the manager replace the ad; the longer one
    // then covers the new ad's load delay.
    loop_.RunSeconds(0.1f);
    loop_.RunSeconds(0.6f);
    EXPECT_TRUE(UnitAdManager::INSTANCE()->interstitialAd->IsLoaded());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsTest, WithNoFillAnywhereARewardedRequestFails) {
    StartWithStandIns({.fillRate = 0, .loadDelay = 0.2f}, {.fillRate = 0, .loadDelay = 0.2f});
    loop_.RunSeconds(2.0f);
    int rewards = 0;
    const int loads = unitNetwork_->loadCount();
    EXPECT_FALSE(ShowRewardedVideo(Reward(rewards)));
    // The failed request asks the ad-unit network for one more load, even though nothing can fill
    // it.
    EXPECT_EQ(unitNetwork_->loadCount(), loads + 1);
    EXPECT_FALSE(AdPlayback::Current());
    // Another second of frames shows that no reward arrives late, although the failed request did
    // pass a callback.
    loop_.RunSeconds(1.0f);
    EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace game
