// Ad pacing and rewarded videos on the hub, against the local test-ad service: which game-state
// changes request an interstitial and which requests show one, what a watched video pays in each
// place, the free-coins cool-down in real time, and what starts afresh with the application.
#include "services/AdManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AdPacing.h"
#include "ServicesFixture.h"
#include "gameplay/IngameManager.h"
#include "screens/OnlyForThisButton.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "platform/device/Random.h"
#include "services/MediationAdController.h"

namespace servicestest {
namespace {

using platform::AdFill;
using platform::AdMediationService;
using Tarquel::AdManager;
using Tarquel::IngameManager;
using Tarquel::MediationAdController;
using Showing = AdMediationService::Showing;

// Runs the hub's ad pacing and video rewards against a local ad service and judges them from
// outside: by lines in the captured log, by what the service is showing, and by the coins in the
// store. A test calls StartAds first, since `ads` is empty until then. It then raises game-state
// changes or watches a video, and plays frames with Run so that delays and payments can happen.
// Runtime and ad service are replaced by each StartAds, while store, `random`, log and the
// controller's static counters carry on, so a second StartAds continues from their values.
class AdsTest : public ServicesTest {
 protected:
  // The fixed start value makes the coin amounts drawn in FreeCoinsTest repeat from run to run.
  platform::Random random{7};
  // Made with each runtime (it reads the runtime's clock); ends before it, as in the application.
  std::optional<AdMediationService> ads;
  // Lives as long as the fixture, so request counts add up over several StartAds calls in one
  // test.
  platform::ScopedLogCapture log;

  // The controller's counters are static: without the reset, a test would inherit the alternation
  // and the free-coins count of the test before it in the same process.
  void SetUp() override {
    ServicesTest::SetUp();
    // Each test is one run of the application.
    MediationAdController::ResetStaticsForNewRun();
  }

  /// Starts scene "Home" with the hub paced by `settings` and a test-ad service of `fill`.
  void StartAds(const std::string& fill, const AdManagerSettings& settings) {
    // Has to be set before the scene starts, because the scene builder below reads `content` when
    // it runs, not when it is registered.
    content.ads = settings;
    rt.reset();
    ads.reset();
    rt.emplace();
    // The parse result is dereferenced unchecked, so `fill` must be a form the service knows, such
    // as "always", "never" or "delay:5". The new runtime has to exist by now, as its clock is
    // passed in.
    ads.emplace(store, rt->time(), *AdFill::Parse(fill));
    rt->Provide(&store);
    rt->Provide(&device);
    rt->Provide(&random);
    rt->Provide(&*ads);
    // Both names build the same hub scene, so a test can load "Ingame" and see what survives a
    // scene change without needing a game session.
    for (const char* name : {"Home", "Ingame"})
      rt->scenes().Register(name, [this](platform::Scene& s) { Tarquel::CreateServicesHub(s, content); });
    rt->StartScene("Home");
    // Start methods run in a scene's first frame, so the hub has started by the time StartAds
    // returns.
    rt->Frame(kFrame);
  }
  // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when a product lands
  // just below a whole number. Run(0.25) gives 15.5, so 15 frames.
  void Run(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  AdManager& adManager() { return hub().AdManager(); }
  MediationAdController& mediation() { return *adManager().mediationAdController; }
  size_t InterstitialRequests() const { return CountLines(log.Text(), "interstitial requested"); }
  size_t VideoRequests() const { return CountLines(log.Text(), "rewarded video requested"); }

  /// Asks for a rewarded video, lets it start, watches `seconds` of it and closes it.
  void WatchVideo(double seconds) {
    // The watched seconds are ticked straight into the ad service, so no frame runs between the
    // start of the video and its close. Whatever the hub defers to a frame is still pending on
    // return.
    WatchRewardedVideo(adManager(), *ads, [this](double s) { Run(s); }, seconds);
  }
};

// ---- Interstitial pacing ---------------------------------------------------------------------

constexpr int kVideo = -1;  // in an event list: a rewarded video watched to the end

// One sequence of events with its expected outcome. A request counts when it finds an
// interstitial, whether that one is then shown or skipped, so `requests` can exceed the size of
// `shownAt`.
struct PacingCase {
  const char* name;
  const char* fill;
  std::vector<InterstitialAdConfig> configs;
  std::vector<int> events;  // session states entered, in order (or kVideo)
  size_t requests;          // interstitial requests made
  std::vector<int> shownAt; // 1-based positions in `events` after which an interstitial showed
};

class PacingTest : public AdsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, RequestsAndShowsOnTheConfiguredEntries) {
  const PacingCase& c = GetParam();
  StartAds(c.fill, Pacing(c.configs));
  std::vector<int> shownAt;
  for (size_t i = 0; i < c.events.size(); ++i) {
    if (c.events[i] == kVideo) {
      // Five seconds is enough to finish a test video; 4.9 is not, as a later test shows.
      WatchVideo(5);
    } else {
      IngameManager::GameStateChanged.Raise(static_cast<Tarquel::IngameState>(c.events[i]));
    }
    Run(0.5);  // past every delay
    if (ads->showing() == Showing::Interstitial) {
      shownAt.push_back(static_cast<int>(i + 1));
      // Closed at once so that the next event starts with nothing showing and each showing is
      // credited to a single event.
      ads->Close();
    }
  }
  EXPECT_EQ(InterstitialRequests(), c.requests) << log.Text();
  EXPECT_EQ(shownAt, c.shownAt);
  // Compares with the service's own total, which would expose an interstitial that was shown but
  // missed by the look after each event.
  EXPECT_EQ(ads->interstitialsShown(), static_cast<int>(c.shownAt.size()));
}


// Two counters combine: a config requests on every n-th entry of its state, and every second
// request shows. With n = 3, twelve game-overs request at 3, 6, 9 and 12 and show at 6 and 12. Two
// configs with n = 2 both request at entries 2 and 4, so each pair holds one skipped and one shown
// request, giving four requests and showings at 2 and 4.
INSTANTIATE_TEST_SUITE_P(
    Pacing, PacingTest,
    ::testing::Values(
        // Of the requests that find an interstitial, every second one shows it.
        PacingCase{"CountOneRequestsOnEveryEntry", "always", {Config(GO, 1, {MED})}, {GO, GO, GO, GO, GO, GO}, 6, {2, 4, 6}},
        PacingCase{"RecordDefaultsShowTheFirstOnTheSixthGameOver", "always", {Config(GO, 3, {MED})},
                   {GO, GO, GO, GO, GO, GO, GO, GO, GO, GO, GO, GO}, 4, {6, 12}},
        PacingCase{"TwoConfigsOnOneStateBothRequestAndOneIsSkipped", "always",
                   {Config(GO, 2, {MED}), Config(GO, 2, {MED})}, {GO, GO, GO, GO}, 4, {2, 4}},
        PacingCase{"OnlyTheConfiguredStateCounts", "always", {Config(CL, 1, {MED})}, {GO, PL, RV, CL, GO, PL, CL}, 2, {7}},
        PacingCase{"TheSecondWrapperAnswersAndTheMediationLayerShows", "always", {Config(GO, 1, {ADM})}, {GO, GO}, 2, {2}},
        PacingCase{"AnUnknownWrapperIsSkipped", "always", {Config(GO, 1, {static_cast<InterstitialAdType>(7), MED})},
                   {GO, GO}, 2, {2}},
        PacingCase{"NoWrapperListedNeverRequests", "always", {Config(GO, 1, {})}, {GO, GO, GO}, 0, {}},
        PacingCase{"WithoutFillNothingIsRequested", "never", {Config(GO, 1, {MED, ADM})}, {GO, GO, GO}, 0, {}},
        // The watched video puts the alternation back, so the next request is a skipped one.
        PacingCase{"AWatchedVideoMakesTheNextRequestASkippedOne", "always", {Config(GO, 1, {MED})},
                   {GO, kVideo, GO, GO}, 3, {4}}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ARequestWithoutFillResetsTheCountAndIsLost) {
  // Ads load five real seconds after the service starts.
  StartAds("delay:5", Pacing({Config(GO, 2, {MED})}));
  // Returns what is left of the first config's countdown after one game-over. With a count of 2 it
  // reads 1, then 2 again, because reaching zero restarts it at once.
  auto enter = [&] {
    IngameManager::GameStateChanged.Raise(GO);
    Run(0.5);
    return adManager().listShowAdCount.at(0);
  };
  EXPECT_EQ(enter(), 1);
  EXPECT_EQ(enter(), 2) << "the count runs out and starts over although nothing was loaded";
  EXPECT_EQ(InterstitialRequests(), 0u);
  // The two entries took one second, so this passes the five-second load time.
  Run(5);
  ASSERT_TRUE(ads->IsInterstitialAvailable());
  EXPECT_EQ(enter(), 1) << "the lost request is not made up for on the next entry";
  EXPECT_EQ(InterstitialRequests(), 0u);
  EXPECT_EQ(enter(), 2);
  EXPECT_EQ(InterstitialRequests(), 1u);
  EXPECT_EQ(ads->interstitialsShown(), 0) << "the first request that finds one is skipped";
  // These two entries run the countdown out again, making the second request that finds an
  // interstitial, and that one shows.
  enter();
  enter();
  EXPECT_EQ(ads->interstitialsShown(), 1);
}

// Enters a session state in its Start, as the session does.
class EntersPlayingOnStart : public platform::ComponentT<EntersPlayingOnStart> {
 public:
  void Start() override { IngameManager::GameStateChanged.Raise(Tarquel::Ingame_Playing); }
};

// Builds the runtime by hand because "Home" needs a session object ahead of the hub, which
// StartAds does not create.
TEST_F(AdsTest, CountsCarryOverSceneLoadsAndAStateEnteredBeforeTheHubStartedCounts) {
  content.ads = Pacing({Config(GO, 3, {MED}), Config(PL, 2, {MED})});
  rt.reset();
  ads.reset();
  rt.emplace();
  // The single request expected at the end needs a default AdFill to have an interstitial loaded
  // by then.
  ads.emplace(store, rt->time(), AdFill{});
  rt->Provide(&store);
  rt->Provide(&device);
  rt->Provide(&random);
  rt->Provide(&*ads);
  rt->scenes().Register("Ingame", [this](platform::Scene& s) { Tarquel::CreateServicesHub(s, content); });
  // A session made before the hub starts before it, in the scene's first frame.
  rt->scenes().Register("Home", [this](platform::Scene& s) {
    // Created before the hub so that its Start runs first. The Ingame_Playing count falls from 2
    // to 1 only if the hub also takes in an event raised before its own Start.
    s.CreateObject("Session").AddComponent<EntersPlayingOnStart>();
    Tarquel::CreateServicesHub(s, content);
  });
  rt->StartScene("Home");
  rt->Frame(kFrame);
  EXPECT_EQ(adManager().listShowAdCount, (std::vector<int32_t>{3, 1}));
  IngameManager::GameStateChanged.Raise(GO);
  IngameManager::GameStateChanged.Raise(GO);
  rt->scenes().LoadScene("Ingame");
  Run(0.1);
  ASSERT_EQ(rt->scenes().ActiveSceneName(), "Ingame");
  // Loading "Ingame" runs the hub builder again, yet the counts stay at {1, 1}. A fresh hub would
  // have shown {3, 2}.
  EXPECT_EQ(adManager().listShowAdCount, (std::vector<int32_t>{1, 1}));
  IngameManager::GameStateChanged.Raise(GO);
  // Checked without running a frame: the countdown and the request happen inside the raise, and
  // only the showing waits for the delay.
  EXPECT_EQ(adManager().listShowAdCount, (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(InterstitialRequests(), 1u);
}

// ---- Rewarded videos -------------------------------------------------------------------------

TEST_F(AdsTest, RewardedReadinessWalksTheWrappersAndRecordsTheOneThatAnswered) {
  AdManagerSettings settings;
  StartAds("always", settings);
  EXPECT_FALSE(adManager().IsRewardedVideoAdReady()) << "no wrapper listed: no video is offered";
  // Changed on the running hub, which shows that the list is read at each question. ADMOB stands
  // first and has fill, so it is the one recorded.
  adManager().listRewardedAdType = {RewardedAdType::ADMOB, RewardedAdType::MEDIATION};
  EXPECT_TRUE(adManager().IsRewardedVideoAdReady());
  EXPECT_EQ(adManager().readyAdType, RewardedAdType::ADMOB);

  StartAds("never", Pacing({}));
  // Set by hand so that a failed search which overwrote the field would be noticed.
  adManager().readyAdType = RewardedAdType::ADMOB;
  EXPECT_FALSE(adManager().IsRewardedVideoAdReady());
  EXPECT_EQ(adManager().readyAdType, RewardedAdType::ADMOB) << "left as it was";
}

// The upper bound is exclusive and the draw is lowered to a multiple of five. From 100 to 150 the
// highest draw is 149, which pays 145; from 7 to 13, draws 7 to 9 pay 5 and 10 to 12 pay 10.
struct CoinRange {
  int min, max;
  std::set<int> allowed;
};

class FreeCoinsTest : public AdsTest, public ::testing::WithParamInterface<CoinRange> {};

TEST_P(FreeCoinsTest, AVideoWatchedAtHomePaysAMultipleOfFiveFromTheRange) {
  const CoinRange& c = GetParam();
  AdManagerSettings settings = Pacing({});
  settings.minRewardedCoins = c.min;
  settings.maxRewardedCoins = c.max;
  StartAds("always", settings);
  std::set<int> paid;
  for (int i = 0; i < 60; ++i) {
    const int before = store.GetInt("TOTALCOINS", 0);
    WatchVideo(5);
    EXPECT_EQ(store.GetInt("TOTALCOINS", 0), before) << "the callback only records the outcome";
    // The hub pays in the frame after the close. The store receives the full amount at once, while
    // the shown total is still counting up.
    rt->Frame(kFrame);
    const int amount = store.GetInt("TOTALCOINS", 0) - before;
    EXPECT_TRUE(c.allowed.count(amount)) << amount;
    paid.insert(amount);
  }
  // If ten amounts are equally likely, sixty draws miss at least one in about 2% of sequences (10
  // × 0.9^60 ≈ 0.018), so another start value for `random` could fail here.
  EXPECT_EQ(paid, c.allowed) << "sixty draws reach every amount of so small a range";
  Run(1);  // the counts end
  EXPECT_EQ(coins().TotalCoins(), store.GetInt("TOTALCOINS", 0));
  EXPECT_EQ(VideoRequests(), 60u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FreeCoinsTest,
                         ::testing::Values(CoinRange{100, 150, {100, 105, 110, 115, 120, 125, 130, 135, 140, 145}},
                                           // Lowered, not clamped: 7 and 8 pay 5.
                                           CoinRange{7, 13, {5, 10}}));

TEST_F(AdsTest, AVideoLeftEarlyOrNeverShownPaysAndReportsNothing) {
  StartAds("always", Pacing({}));
  // A finished video puts this counter back to 0, so starting from 1 makes an unwanted reset
  // visible.
  MediationAdController::showAds = 1;
  WatchVideo(4.9);
  Run(1);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), 0);
  EXPECT_FALSE(adManager().isCalledback);
  EXPECT_EQ(MediationAdController::showAds, 1) << "an unfinished video changes nothing at all";

  StartAds("never", Pacing({}));
  MediationAdController::showAds = 1;
  // Called directly because WatchVideo asserts that a video is showing, and none can be here.
  adManager().ShowRewardedVideoAd();
  Run(1);
  EXPECT_EQ(ads->videosShown(), 0);
  // One request from each half of the test, as the log spans both services.
  EXPECT_EQ(VideoRequests(), 2u) << "the service is asked even without a video";
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), 0);
  EXPECT_EQ(MediationAdController::showAds, 1);
}

TEST_F(AdsTest, AWatchedVideoHidesTheStopBouncingButton) {
  StartAds("always", Pacing({}));
  platform::GameObject& holder = rt->activeScene().CreateObject("PlayingView");
  platform::GameObject& stop = rt->activeScene().CreateObject("stopBouncingBTN", &holder);
  // Inactive while the component is added, so that its button field is set before the holder
  // becomes active.
  holder.SetActive(false);
  holder.AddComponent<Tarquel::OnlyForThisButton>().stopBouncingBTN = &stop;
  holder.SetActive(true);
  // Makes sure the button is on beforehand, so that the video must be what turns it off.
  stop.SetActive(true);
  WatchVideo(5);
  // No frame has run since the close, so the hiding cannot be left to the next frame as the coin
  // payment is.
  EXPECT_FALSE(stop.activeSelf());
}

// ---- Free-coins limit ------------------------------------------------------------------------

TEST_F(AdsTest, ThreeFreeCoinsVideosThenTheOfferClosesFor120RealSeconds) {
  StartAds("always", Pacing({}));
  std::vector<bool> open;
  for (int i = 0; i < 3; ++i) {
    mediation().DEalingWithVR();
    open.push_back(mediation().ReturnVRav());
  }
  EXPECT_EQ(open, (std::vector<bool>{true, true, false}));

  // The game clock stands still (as behind an ad) and the scene changes: neither matters.
  rt->time().SetTimeScale(0);
  const double closedAt = rt->time().realtimeSinceStartup();
  const double scaledAt = rt->time().time();
  Run(60);
  rt->scenes().LoadScene("Ingame");
  // Together with the 60 seconds before, 119.9 real seconds have passed, just short of the limit.
  Run(59.9);
  EXPECT_FALSE(mediation().ReturnVRav());
  int frames = 0;
  // About six more frames are expected; the cap ends the loop if the offer stays closed.
  while (!mediation().ReturnVRav() && frames < 60) {
    rt->Frame(kFrame);
    ++frames;
  }
  const double reopenedAfter = rt->time().realtimeSinceStartup() - closedAt;
  // The small allowance covers rounding in the summed frame times; the upper bound below leaves
  // two frames for the reopening to be noticed.
  EXPECT_GE(reopenedAfter, 120.0 - 1e-6);
  EXPECT_LT(reopenedAfter, 120.0 + 2 * kFrame);
  EXPECT_EQ(rt->time().time(), scaledAt) << "not one scaled second passed";

  open.clear();
  for (int i = 0; i < 3; ++i) {
    mediation().DEalingWithVR();
    open.push_back(mediation().ReturnVRav());
  }
  EXPECT_EQ(open, (std::vector<bool>{true, true, false})) << "three more after the cool-down";
}

// ---- A new run of the application ------------------------------------------------------------

TEST_F(AdsTest, ANewRunStartsTheCountersAndTheCountsAfresh) {
  StartAds("always", Pacing({Config(GO, 3, {MED})}));
  IngameManager::GameStateChanged.Raise(GO);
  IngameManager::GameStateChanged.Raise(GO);
  IngameManager::GameStateChanged.Raise(GO);
  Run(0.5);
  // Two calls bring showVR to 2; the third closes the offer and leaves it there.
  for (int i = 0; i < 3; ++i) mediation().DEalingWithVR();
  // Three game-overs made one request, which was skipped, so the next one would show.
  ASSERT_EQ(MediationAdController::showAds, 1);
  ASSERT_EQ(MediationAdController::showVR, 2);
  ASSERT_FALSE(MediationAdController::vrValue);
  ASSERT_EQ(adManager().listShowAdCount, std::vector<int32_t>{3});
  // Moves the count off 3, so that the 3 expected after the restart cannot be a leftover.
  IngameManager::GameStateChanged.Raise(GO);

  // What a restart of the process does to the counters; the counts live on the hub anyway.
  MediationAdController::ResetStaticsForNewRun();
  StartAds("always", Pacing({Config(GO, 3, {MED})}));
  EXPECT_EQ(MediationAdController::showAds, 0);
  EXPECT_EQ(MediationAdController::showVR, 0);
  EXPECT_TRUE(MediationAdController::vrValue);
  EXPECT_EQ(adManager().listShowAdCount, std::vector<int32_t>{3});
}

// ---- The pacing file -------------------------------------------------------------------------

TEST_F(AdsTest, ThePacingFileIsReadWithNamesAndItsFaultsNameTheField) {
  TempDir dir;
  const auto file = dir.path() / "ads.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // loader opens the file.
  std::ofstream(file) << R"({"listShowInterstitialAdConfig": [
      {"GameStateForShowingAd": "Ingame_CompletedLevel", "GameStateCountForShowingAd": 2, "ShowAdDelay": 0.8,
       "ListInterstitialAdType": ["ADMOB", "MEDIATION"]}],
    "listRewardedAdType": ["MEDIATION"], "minRewardedCoins": 50, "maxRewardedCoins": 80})";
  auto loaded = Tarquel::LoadAdManagerSettings(file);
  ASSERT_TRUE(loaded) << loaded.error().message;
  ASSERT_EQ(loaded->listShowInterstitialAdConfig.size(), 1u);
  const InterstitialAdConfig& c = loaded->listShowInterstitialAdConfig[0];
  EXPECT_EQ(c.GameStateForShowingAd, CL);
  EXPECT_EQ(c.GameStateCountForShowingAd, 2);
  EXPECT_FLOAT_EQ(c.ShowAdDelay, 0.8f);
  EXPECT_EQ(c.ListInterstitialAdType, (std::vector<InterstitialAdType>{ADM, MED}));
  EXPECT_EQ(loaded->minRewardedCoins, 50);
  EXPECT_FLOAT_EQ(loaded->rewardDelay, 0.2f) << "an absent field keeps its default";

  // `field` is the path the message must quote, rooted at "AdManager" and with list positions
  // counted from zero.
  struct Fault {
    const char* json;
    const char* field;
  };
  // A minimum of 150 is reported against maxRewardedCoins, since the default maximum does not
  // exceed it. The empty first record in the second case is accepted, so the fault lands on index
  // 1. The last case shows that an unknown key is refused, not ignored.
  const Fault faults[] = {
      {R"({"listShowInterstitialAdConfig": [{"GameStateForShowingAd": "Ingame_Lost"}]})",
       "AdManager.listShowInterstitialAdConfig[0].GameStateForShowingAd"},
      {R"({"listShowInterstitialAdConfig": [{}, {"GameStateCountForShowingAd": 0}]})",
       "AdManager.listShowInterstitialAdConfig[1].GameStateCountForShowingAd"},
      {R"({"listShowInterstitialAdConfig": [{"ListInterstitialAdType": ["MEDIATION", 4]}]})",
       "AdManager.listShowInterstitialAdConfig[0].ListInterstitialAdType[1]"},
      {R"({"listRewardedAdType": ["NOWHERE"]})", "AdManager.listRewardedAdType[0]"},
      {R"({"minRewardedCoins": 150})", "AdManager.maxRewardedCoins"},
      {R"({"rewardDelay": -1})", "AdManager.rewardDelay"},
      {R"({"rewardDelays": 1})", "AdManager.rewardDelays"},
  };
  for (const Fault& f : faults) {
    std::ofstream(file) << f.json;
    auto bad = Tarquel::LoadAdManagerSettings(file);
    ASSERT_FALSE(bad) << f.json;
    EXPECT_NE(bad.error().message.find(file.string()), std::string::npos) << bad.error().message;
    // The quotes matter: without them, 'AdManager.rewardDelay' would also match a message about
    // 'AdManager.rewardDelays'.
    EXPECT_NE(bad.error().message.find(std::string("'") + f.field + "'"), std::string::npos) << bad.error().message;
  }
  // Broken JSON and an absent file both come back as a failed result, not as default settings.
  std::ofstream(file) << "{";
  EXPECT_FALSE(Tarquel::LoadAdManagerSettings(file));
  EXPECT_FALSE(Tarquel::LoadAdManagerSettings(dir.path() / "absent.json"));
}

// Reads the game's own file from the source tree. Only emptiness is checked, so the pacing can be
// retuned freely, but an empty rewarded list would mean no video is ever offered.
TEST_F(AdsTest, TheAuthoredPacingLoadsAndOffersRewardedVideos) {
  const auto file = std::filesystem::path(DOMINOES_SOURCE_DIR) / "content" / "ads.json";
  auto loaded = Tarquel::LoadAdManagerSettings(file);
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_FALSE(loaded->listRewardedAdType.empty());
  EXPECT_FALSE(loaded->listShowInterstitialAdConfig.empty());
}

}  // namespace
}  // namespace servicestest
