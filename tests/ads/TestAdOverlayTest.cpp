// The test ads on screen: the overlay covers the game's interface while the service shows an ad,
// counts the video down in real seconds, closes it unfinished or watched, and stops the game clock.
#include "platform/ads/TestAdOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace platform;
using Click = ui::UiSystem::ClickResult;
using Showing = AdMediationService::Showing;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct OverlayTest : ::testing::Test {
  PreferenceStore store = PreferenceStore::InMemory();
  Runtime rt;
  ui::UiSystem ui{rt};
  // Ends before the runtime, as in the application: the overlay must not reach it while ending.
  AdMediationService ads{store, rt.time(), AdFill{}};
  std::vector<std::string> gameClicks;

  void SetUp() override {
    rt.Provide(&ui);
    rt.Provide(&ads);
    rt.input().SetScreenSize({720, 1280});
    ads.Initialize();
    auto overlay = CreateTestAdOverlay(rt.persistentScene());
    ASSERT_TRUE(overlay) << overlay.error().message;
  }

  /// A game interface woken after the overlay (as every scene's is), with a button over the
  /// centre of the screen, where the overlay's panels are too.
  void AddGameInterface() {
    GameObject& root = rt.activeScene().CreateObject("Interface");
    root.AddComponent<ui::Canvas>();
    GameObject& b = rt.activeScene().CreateObject("gameBtn", &root);
    b.AddComponent<ui::RectTransform>().sizeDelta = {300, 300};
    b.AddComponent<ui::Image>();
    b.AddComponent<ui::Button>().AddListener([this] { gameClicks.push_back("gameBtn"); });
  }

  std::string Countdown() {
    ui::RectTransform* r = ui.FindActive("testVideoCountdownTxt");
    return r == nullptr ? "(hidden)" : r->gameObject().GetComponent<ui::Text>()->text;
  }
};

TEST_F(OverlayTest, AnInterstitialCoversTheGameFromTheStepItStartsUntilClosed) {
  AddGameInterface();
  rt.Frame(kFrame);
  EXPECT_EQ(ui.TryClick("gameBtn"), Click::Clicked);
  EXPECT_EQ(ui.FindActive("testAdViews"), nullptr) << "nothing of the overlay is listed while no ad shows";

  ads.ShowInterstitial();
  // No frame has passed: the overlay follows the service inside the call.
  EXPECT_NE(ui.FindActive("testAdCloseBtn"), nullptr);
  EXPECT_EQ(ui.TryClick("gameBtn"), Click::Covered);
  rt.input().Press({40, 40});  // a corner far from every panel: the shade still takes it
  rt.Frame(kFrame);
  EXPECT_TRUE(ui.IsPointerOverElement());
  rt.input().Release();
  rt.Frame(kFrame);

  EXPECT_EQ(ui.TryClick("testAdCloseBtn"), Click::Clicked);
  EXPECT_EQ(ads.showing(), Showing::None);
  EXPECT_EQ(ui.FindActive("testAdView"), nullptr);
  EXPECT_EQ(ui.TryClick("gameBtn"), Click::Clicked);
  EXPECT_EQ(gameClicks.size(), 2u) << "only the clicks made without an ad reached the game";
}

TEST_F(OverlayTest, TheVideoCountsDownInRealSecondsWhileTheGameClockStands) {
  AddGameInterface();
  rt.time().SetTimeScale(0.5f);
  rt.Frame(kFrame);
  std::vector<bool> outcomes;
  ads.ShowRewardedVideo([&](bool finished) { outcomes.push_back(finished); });
  EXPECT_EQ(Countdown(), "5");
  EXPECT_EQ(rt.time().timeScale(), 0.0f) << "the game stops behind a full-screen ad";
  EXPECT_EQ(ui.TryClick("gameBtn"), Click::Covered);

  const double scaledBefore = rt.time().time();
  std::vector<std::string> shown;
  int watchedAtFrame = 0;
  for (int frame = 1; frame <= 320 && watchedAtFrame == 0; ++frame) {
    rt.Frame(kFrame);
    if (shown.empty() || shown.back() != Countdown()) shown.push_back(Countdown());
    if (ads.videoFinished()) watchedAtFrame = frame;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", ""}));
  EXPECT_EQ(watchedAtFrame, 300) << "five real seconds at 60 frames a second";
  EXPECT_NE(ui.FindActive("testVideoDoneIcon"), nullptr);
  EXPECT_EQ(rt.time().time(), scaledBefore) << "no scaled time passed during the video";

  EXPECT_EQ(ui.TryClick("testVideoCloseBtn"), Click::Clicked);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(rt.time().timeScale(), 0.5f) << "the game's own scale comes back";
  EXPECT_EQ(ui.FindActive("testVideoView"), nullptr);
}

TEST_F(OverlayTest, ClosingTheVideoEarlyReportsItUnfinished) {
  rt.Frame(kFrame);
  std::vector<bool> outcomes;
  for (int framesWatched : {0, 299}) {
    ads.ShowRewardedVideo([&](bool finished) { outcomes.push_back(finished); });
    for (int i = 0; i < framesWatched; ++i) rt.Frame(kFrame);
    EXPECT_EQ(Countdown(), framesWatched == 0 ? "5" : "1");
    EXPECT_EQ(ui.TryClick("testVideoCloseBtn"), Click::Clicked);
  }
  EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
  EXPECT_EQ(rt.time().timeScale(), 1.0f);
}

}  // namespace
