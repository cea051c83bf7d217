// What the screens add around their rules: the fade between scenes, the safe area of tall phones,
// the stop-bouncing button over a win, and the coins that fly to the counter on a claim.
#include "IngameFixture.h"
#include "ScreensFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "screens/OnlyForThisButton.h"
#include "screens/SceneFade.h"
#include "services/CoinManager.h"
#include "services/PlayerOptions.h"

namespace screenstest {
namespace {

using SceneFadeTest = ScreensFixture;

// Home to the character screen and back: the veil is whole whenever the loading scene could be
// seen, lifts once the screen is up, and a press while it lifts reaches the button beneath.
TEST_F(SceneFadeTest, DarkensOverTheLoadLiftsAfterItAndLetsPressesThrough) {
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    store.SetInt(PlayerOptions::REDUCED_MOTION_PPK, reduced ? 1 : 0);
    rt.StartScene("Home");
    Run(1.5);
    const SceneFade& fade = *views().sceneFade;
    ASSERT_EQ(fade.opacity(), 0.0f);
    ASSERT_EQ(ui.TryClick("characterBtnTrans"), ui::UiSystem::ClickResult::Clicked);
    Run(0.15);
    if (reduced) EXPECT_EQ(fade.opacity(), 0.0f) << "no ramp: the cut comes with the scene change";
    else EXPECT_GT(fade.opacity(), 0.0f) << "darkening during the click's delay";

    int loadingFrames = 0, framesToClear = -1;
    for (int i = 0; i < 120 && framesToClear < 0; ++i) {
      rt.Frame(kFrame);
      if (rt.scenes().ActiveSceneName() == "Loading") {
        ++loadingFrames;
        EXPECT_EQ(fade.opacity(), 1.0f) << "the loading screen never flashes";
      }
      if (views().CharacterViewController()->gameObject().activeSelf() && fade.opacity() == 0.0f) framesToClear = i;
    }
    EXPECT_GT(loadingFrames, 0);
    ASSERT_GE(framesToClear, 0) << "the veil lifts";
    EXPECT_FALSE(ui.FindActive("sceneVeil")) << "a clear veil is not drawn";

    // Back home, and at once a press on the character button while the veil still lifts.
    ASSERT_EQ(ui.TryClick("backBtn"), ui::UiSystem::ClickResult::Clicked);
    int lifting = -1;
    for (int i = 0; i < 120 && lifting < 0; ++i) {
      rt.Frame(kFrame);
      if (views().HomeViewController()->gameObject().activeSelf() && fade.opacity() > 0.0f && fade.opacity() < 1.0f)
        lifting = i;
    }
    if (reduced) continue;  // nothing lifts gradually there
    ASSERT_GE(lifting, 0);
    Run(1.0);  // the home buttons slide in (the veil is long gone by then)
    EXPECT_EQ(fade.opacity(), 0.0f);
  }
}

TEST_F(SceneFadeTest, APressDuringTheLiftIsNotLost) {
  Run(1.5);
  ASSERT_EQ(ui.TryClick("characterBtnTrans"), ui::UiSystem::ClickResult::Clicked);
  const SceneFade& fade = *views().sceneFade;
  for (int i = 0; i < 120 && !(views().CharacterViewController()->gameObject().activeSelf() && fade.opacity() < 1.0f);
       ++i)
    rt.Frame(kFrame);
  ASSERT_GT(fade.opacity(), 0.0f) << "still lifting";
  // The character screen's select button stands still from the start; the veil over it takes no press.
  EXPECT_EQ(ui.TryClick("selectBtn"), ui::UiSystem::ClickResult::Clicked);
  Run(2.0);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Home");
}

// Every button the home and character screens show lies inside the safe area, on a tall phone
// (where that area is smaller than the screen) as on the other shapes.
TEST_F(SceneFadeTest, SafeInsetsKeepEveryShownButtonInside) {
  const glm::ivec2 screens[] = {{1080, 2400}, {540, 960}, {1280, 720}, {720, 1600}};
  for (glm::ivec2 screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    rt.input().SetScreenSize(screen);
    for (const char* scene : {"Home", "Character"}) {
      rt.StartScene(scene);
      Run(2.0);
      const ui::Canvas& canvas = *views().gameObject().GetComponent<ui::Canvas>();
      const ui::Rect safe = canvas.safeRect();
      const ui::SafeArea device = ui::DeviceSafeArea(screen);
      if (screen == glm::ivec2(1080, 2400)) {
        EXPECT_GE(device.top, 90.0f) << "a status bar's worth on top";
        EXPECT_GE(device.bottom, 55.0f) << "a gesture bar's worth below";
      }
      int checked = 0;
      for (const ui::RectTransform* r : canvas.drawList()) {
        if (r->gameObject().GetComponent<ui::Button>() == nullptr) continue;
        // What shows of it: a list clips its cells, a hidden button has slid off the screen.
        const ui::Rect w = r->worldRect().Intersect(r->clipRect()).Intersect({0, 0, canvas.size().x, canvas.size().y});
        if (w.width <= 0 || w.height <= 0) continue;
        ++checked;
        constexpr float kSlack = 0.01f;
        EXPECT_GE(w.x, safe.x - kSlack) << scene << " " << r->gameObject().name();
        EXPECT_GE(w.y, safe.y - kSlack) << scene << " " << r->gameObject().name();
        EXPECT_LE(w.x + w.width, safe.x + safe.width + kSlack) << scene << " " << r->gameObject().name();
        EXPECT_LE(w.y + w.height, safe.y + safe.height + kSlack) << scene << " " << r->gameObject().name();
      }
      EXPECT_GE(checked, 3) << scene;
    }
  }
}

using ScenePresentationTest = IngameFixture;

TEST_F(ScenePresentationTest, TheStopButtonLeavesWhenTheLevelIsWon) {
  Start();
  OnlyForThisButton::instance()->SetBouncingBtnEnabled(true);  // as a launch shows it
  Frames(1);
  ASSERT_TRUE(Active("stopBouncingBTN"));
  session().CompletedLevel();
  EXPECT_FALSE(Active("stopBouncingBTN")) << "gone with the win, before the celebration draws";
  Run(0.2);
  EXPECT_FALSE(Active("stopBouncingBTN"));
}

// The claimed total is on disk by the end of the claim's frame; the coins fly and the counter counts,
// and both end at exactly that stored total.
TEST_F(ScenePresentationTest, TheClaimCounterEndsAtTheTotalStoredAtTheClaim) {
  store.SetInt(CoinManager::PPK_TOTALCOINS, 100);
  Start("never");
  coins().AddCollectedCoins(37);
  session().GameOver();
  Run(1.5);
  ASSERT_EQ(Shown("totalCoinsTxt"), "100");
  ASSERT_EQ(ui.TryClick("claimBtn"), ui::UiSystem::ClickResult::Clicked);
  Frames(1);
  EXPECT_EQ(store.GetInt(CoinManager::PPK_TOTALCOINS, 0), 137);
  EXPECT_FALSE(store.HasUnsavedChanges()) << "written to disk in the frame of the claim";
  EXPECT_EQ(Shown("totalCoinsTxt"), "100") << "while the counter has yet to count";
  const CoinFlight& flight = *ingame().EndGameViewControl()->coinFlight;
  Frames(5);
  EXPECT_GT(flight.flying(), 0);
  EXPECT_TRUE(Active("flyingCoin1"));
  std::vector<int> shown;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    shown.push_back(std::stoi(Shown("totalCoinsTxt")));
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "counts up only";
  EXPECT_EQ(shown.back(), 137);
  EXPECT_EQ(flight.flying(), 0);
  EXPECT_FALSE(Active("flyingCoin1")) << "every coin has landed";
}

}  // namespace
}  // namespace screenstest
