// Rewarded videos during a run of the real game: what a watched video pays or revives, in the
// place it was asked for, however the run has moved on by the time it ends.
#include <gtest/gtest.h>

#include <memory>

#include "../support/TestHost.h"
#include "AdPacing.h"
#include "ServicesFixture.h"
#include "app/Host.h"
#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "services/AdManager.h"
#include "services/MediationAdController.h"
#include "services/ServicesManager.h"

namespace servicestest {
namespace {

using platform::AdMediationService;
using Tarquel::AdManager;
using Tarquel::IngameManager;
using Tarquel::MediationAdController;
using Showing = AdMediationService::Showing;

// ---- Rewarded videos with the game session -----------------------------------------------------

struct SessionCase {
  const char* name;
  Tarquel::IngameState entered;  // how the run stands when the video is asked for
  double watched;                // seconds of the video seen before it is closed
  Tarquel::IngameState after;
  int collectedAfter;            // of the 30 coins the run collected
  bool revived;
};

class SessionAdsTest : public ::testing::TestWithParam<SessionCase> {
 protected:
  platform::PreferenceStore store = platform::PreferenceStore::InMemory();
  std::unique_ptr<app::Host> host;
  platform::Runtime* rt = nullptr;
  platform::AdMediationService* ads = nullptr;
  platform::ScopedLogCapture log;

  /// A new run of the game: "Home", then the "Ingame" scene with a session that has no level to
  /// play, the hub paced by `settings` and test ads that always fill. The store carries over.
  IngameManager& StartSession(const AdManagerSettings& settings = Pacing({})) {
    host.reset();
    // Each session is one run of the application.
    MediationAdController::ResetStaticsForNewRun();
    host = testsupport::MakeTestHost(store, "always");
    rt = &host->runtime();
    ads = &host->ads();
    host->assets().hub.ads = settings;
    host->assets().ingame.levels.clear();
    host->assets().ingame.endless = {};
    host->Start("Home");
    rt->Frame(kFrame);
    rt->scenes().LoadScene("Ingame");
    Run(0.1);
    return *IngameManager::Instance();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Frame(kFrame);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  Tarquel::CoinManager& coins() { return Tarquel::ServicesManager::Instance()->CoinManager(); }
  AdManager& adManager() { return Tarquel::ServicesManager::Instance()->AdManager(); }
  size_t InterstitialRequests() const { return CountLines(log.Text(), "interstitial requested"); }

  /// Asks for a rewarded video, lets it start, watches `seconds` of it and closes it.
  void WatchVideo(double seconds) {
    WatchRewardedVideo(adManager(), *ads, [this](double s) { Run(s); }, seconds);
  }
};

TEST_P(SessionAdsTest, AWatchedVideoRevivesTheSessionOrDoublesTheRunsCoins) {
  const SessionCase& c = GetParam();
  IngameManager& session = StartSession();
  ASSERT_EQ(session.IngameState(), Tarquel::Ingame_Playing);
  coins().AddCollectedCoins(30);
  if (c.entered == RV) session.Revive();
  if (c.entered == GO) session.GameOver();
  if (c.entered == CL) session.CompletedLevel();
  const int totalBefore = store.GetInt("TOTALCOINS", 0);
  WatchVideo(c.watched);
  Run(1);
  EXPECT_EQ(session.IngameState(), c.after);
  EXPECT_EQ(session.IsRevived(), c.revived);
  EXPECT_EQ(coins().CollectedCoins(), c.collectedAfter);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), totalBefore) << "only the home scene pays free coins";
}

TEST_F(SessionAdsTest, TheSessionsOwnStateChangesFeedThePacing) {
  IngameManager& session = StartSession(Pacing({Config(PL, 1, {MED}), Config(GO, 1, {MED})}));
  EXPECT_EQ(InterstitialRequests(), 1u) << "the session's start announced Ingame_Playing";
  session.Revive();
  session.GameOver();
  EXPECT_EQ(InterstitialRequests(), 2u);
  Run(0.5);
  EXPECT_EQ(ads->showing(), Showing::Interstitial) << "the second request shows";
}

// The game moves on while a video plays: what it pays is what it was asked for, not what the scene
// at its end would suggest.
struct MovedOnCase {
  const char* name;
  Tarquel::IngameState asked;  // how the run stands when the video is asked for
  // What happens in the 0.2 s before the video starts: the player leaves, or the offer runs out.
  void (*meanwhile)(platform::Runtime& rt, IngameManager& session);
  int collectedAfter;  // of the 30 coins the run collected
  bool paysFreeCoins;
  Tarquel::IngameState after;
};

TEST_F(SessionAdsTest, AVideoPaysWhatItWasAskedForWhereverItEnds) {
  const MovedOnCase cases[] = {
      {"doubling, then home", GO, [](platform::Runtime& rt, IngameManager&) { rt.scenes().LoadScene("Home"); }, 60,
       false, GO},
      {"revive, then the offer runs out", RV, [](platform::Runtime&, IngameManager& s) { s.GameOver(); }, 30, false,
       GO},
  };
  for (const MovedOnCase& c : cases) {
    SCOPED_TRACE(c.name);
    IngameManager& session = StartSession();
    coins().AddCollectedCoins(30);
    if (c.asked == RV) session.Revive();
    if (c.asked == GO) session.GameOver();
    Run(0.5);  // the screen of the offer is up
    const int totalBefore = store.GetInt("TOTALCOINS", 0);
    adManager().ShowRewardedVideoAd();
    Frames(3);
    c.meanwhile(*rt, session);
    Run(0.25);
    ASSERT_EQ(ads->showing(), Showing::RewardedVideo);
    ads->Tick(5);
    ads->Close();
    Run(1);
    const int paid = store.GetInt("TOTALCOINS", 0) - totalBefore;
    EXPECT_EQ(paid > 0, c.paysFreeCoins) << paid;
    EXPECT_EQ(coins().StoredCollectedCoins(), c.collectedAfter);
    if (IngameManager::Instance() != nullptr) {
      EXPECT_EQ(IngameManager::Instance()->IngameState(), c.after);
    }
  }

  // Free coins asked for at home still pay when the video ends in a run, and double nothing.
  StartSession();
  rt->scenes().LoadScene("Home");
  Run(0.1);
  adManager().ShowRewardedVideoAd();
  rt->scenes().LoadScene("Ingame");
  Run(0.25);
  coins().AddCollectedCoins(30);
  ASSERT_EQ(ads->showing(), Showing::RewardedVideo);
  ads->Tick(5);
  ads->Close();
  Run(1);
  EXPECT_GE(store.GetInt("TOTALCOINS", 0), 100);
  EXPECT_EQ(coins().StoredCollectedCoins(), 30);
  EXPECT_FALSE(IngameManager::Instance()->IsRevived());
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SessionAdsTest,
    ::testing::Values(SessionCase{"WatchedDuringTheReviveOffer", RV, 5, PL, 30, true},
                      SessionCase{"LeftEarlyDuringTheReviveOffer", RV, 3, RV, 30, false},
                      SessionCase{"WatchedAfterAGameOver", GO, 5, GO, 60, false},
                      SessionCase{"WatchedAfterACompletedLevel", CL, 5, CL, 60, false},
                      SessionCase{"LeftEarlyAfterAGameOver", GO, 1, GO, 30, false}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace servicestest
