/*
 * Exercises the ad service without any screen: when ads are available, what the video callback
 * reports, and how consent persists. The fixture's in-memory store and clock outlive the services
 * built in each test, so a second service can read what the first one left. Time moves only
 * through Advance, which makes the delays and the video length exact in frames.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"

using namespace platform;

namespace {

struct AdServiceTest : ::testing::Test {
  PreferenceStore store = PreferenceStore::InMemory();
  Time time;
  void Advance(double seconds, AdMediationService& ads) {
    // Adding 0.5 rounds to the nearest frame, so 1.1 s gives 66 frames even if the product falls
    // just below 66.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      // The clock and the service advance by the same step, clock first, as the service holds a
      // reference to that clock.
      time.BeginFrame(1.0 / 60);
      ads.Tick(1.0 / 60);
    }
  }
};

TEST_F(AdServiceTest, FillModesDecideAvailability) {
  struct Case {
    const char* fill;
    bool beforeInit, atInit, afterTwoSeconds;
  };
  // Even "always" offers nothing before Initialize. A delay of 1.5 s is still pending at
  // Initialize and has passed after the 120 frames of Advance(2).
  const Case cases[] = {{"always", false, true, true}, {"never", false, false, false}, {"delay:1.5", false, false, true}};
  for (const Case& c : cases) {
    auto fill = AdFill::Parse(c.fill);
    ASSERT_TRUE(fill) << c.fill;
    AdMediationService ads(store, time, *fill);
    EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.beforeInit) << c.fill;
    ads.Initialize();
    EXPECT_EQ(ads.IsInterstitialAvailable(), c.atInit) << c.fill;
    Advance(2, ads);
    EXPECT_EQ(ads.IsRewardedVideoAvailable(), c.afterTwoSeconds) << c.fill;
  }
  EXPECT_FALSE(AdFill::Parse("delay:-1"));
  EXPECT_FALSE(AdFill::Parse("sometimes"));
}

TEST_F(AdServiceTest, VideoClosedEarlyIsNotFinishedAndWatchedToTheEndIs) {
  AdMediationService ads(store, time, AdFill{});
  ads.Initialize();
  std::vector<bool> outcomes;
  ads.ShowRewardedVideo([&](bool finished) { outcomes.push_back(finished); });
  EXPECT_EQ(ads.showing(), AdMediationService::Showing::RewardedVideo);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "nothing else shows over a running video";
  Advance(2, ads);
  // Two of the video's five seconds are gone; the tolerance is a little more than one frame.
  EXPECT_NEAR(ads.videoRemaining(), 3.0, 0.02);
  ads.Close();
  ads.ShowRewardedVideo([&](bool finished) { outcomes.push_back(finished); });
  Advance(5, ads);
  EXPECT_TRUE(ads.videoFinished());
  ads.Close();
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(ads.videosShown(), 2);
}

TEST_F(AdServiceTest, VideoWithoutFillFailsAtOnceAndInterstitialNeedsFill) {
  AdMediationService ads(store, time, AdFill{AdFill::Mode::Never, 0});
  ads.Initialize();
  int calls = 0;
  // Starts as true so that the false expected below can only come from the callback, which has to
  // run inside ShowRewardedVideo because no time is advanced.
  bool finished = true;
  ads.ShowRewardedVideo([&](bool f) {
    ++calls;
    finished = f;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(finished);
  ads.ShowInterstitial();
  EXPECT_EQ(ads.showing(), AdMediationService::Showing::None);
}

TEST_F(AdServiceTest, ConsentIsKeptInTheStore) {
  {
    // The scope ends this service before the next is built, so the answer can reach the later one
    // only through the store.
    AdMediationService ads(store, time, AdFill{});
    EXPECT_FALSE(ads.ConsentAnswered());
    ads.SetConsent(false);
  }
  AdMediationService later(store, time, AdFill{});
  // A refusal counts as an answer: asked and declined differs from never asked.
  EXPECT_TRUE(later.ConsentAnswered());
  EXPECT_FALSE(later.ConsentGiven());
  later.SetConsent(true);
  EXPECT_TRUE(later.ConsentGiven());
}

TEST_F(AdServiceTest, DelayedFillReloadsAfterAnAdIsUsed) {
  AdMediationService ads(store, time, AdFill{AdFill::Mode::Delayed, 1.0});
  ads.Initialize();
  // The 0.1 s beyond the one-second delay keeps the check clear of the exact frame at which the ad
  // loads.
  Advance(1.1, ads);
  ASSERT_TRUE(ads.IsInterstitialAvailable());
  ads.ShowInterstitial();
  ads.Close();
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  Advance(1.1, ads);
  EXPECT_TRUE(ads.IsInterstitialAvailable());
}

}  // namespace
