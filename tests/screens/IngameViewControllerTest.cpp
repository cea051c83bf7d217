// The in-game screen's switch between its sub-screens, driven by the session's state event, and
// the road out of a run through the end-of-level buttons.
#include "IngameFixture.h"
#include "screens/OnlyForThisButton.h"

namespace screenstest {
namespace {

using IngameViewTest = IngameFixture;
using Screens3 = std::vector<bool>;

TEST_F(IngameViewTest, TheSessionsStartShowsThePlayingScreenAlone) {
  Start();
  EXPECT_EQ(session().IngameState(), Ingame_Playing);
  EXPECT_EQ(SubScreens(), (Screens3{true, false, false}));
  EXPECT_TRUE(log.Contains("no level record")) << "the fixture's session has no levels";
  // The in-game screen listens once: the hub's ad service, the piece, this screen, and the
  // do-nothing entry.
  EXPECT_EQ(IngameManager::GameStateChanged.subscriberCount(), 4u);
  // Showing the screen again by hand must not add a subscription: a second listener would raise
  // the count to 5 and make one state event start two switches.
  ingame().OnShow();
  EXPECT_EQ(IngameManager::GameStateChanged.subscriberCount(), 4u) << "a second showing listens once still";
}

// The steps share one session, so each row begins with the screens the previous row left behind.
// PlayingGame is the exception to the wait: its "before" already shows the playing screen, because
// that switch does not wait.
TEST_F(IngameViewTest, ReviveAndEndOfLevelComeAfterTheirWaitPlayingAtOnce) {
  Start();
  struct Step {
    void (IngameManager::*call)();
    Screens3 before, after;  // one frame before the 0.3 s are over, and in the frame they are
  };
  const Step steps[] = {
      {&IngameManager::Revive, {true, false, false}, {false, true, false}},
      {&IngameManager::GameOver, {false, true, false}, {false, false, true}},
      {&IngameManager::PlayingGame, {true, false, false}, {true, false, false}},
      {&IngameManager::CompletedLevel, {true, false, false}, {false, false, true}},
  };
  for (const Step& step : steps) {
    (session().*step.call)();
    // 17 frames are 0.283 s, just short of the wait; the next frame completes 18, which is 0.3 s.
    Frames(17);
    EXPECT_EQ(SubScreens(), step.before) << "state " << IngameStateName(session().IngameState());
    Frames(1);
    EXPECT_EQ(SubScreens(), step.after) << "state " << IngameStateName(session().IngameState());
    Run(1);
  }
}

// The second call comes at frame 10, inside the first one's 18-frame wait. If it started a switch
// of its own, that would land at frame 28, while the text is still growing from the showing at
// frame 18.
TEST_F(IngameViewTest, ARepeatedGameOverShowsTheEndOfLevelScreenOnce) {
  Start();
  // Subscribed after Start, so the events of the session's start are not counted.
  StateEvents events;
  session().GameOver();
  Frames(10);
  session().GameOver();
  EXPECT_EQ(events.Count(Ingame_GameOver), 1);
  // A second showing would snap the growing result text back to nothing.
  ui::RectTransform& result = *ingame().EndGameViewControl()->levelResultTxt->rectTransform();
  float last = 0;
  // These are frames 11 to 70 after the first call. They cover the showing at frame 18 and the 45
  // frames (0.75 s) the text needs to reach full size at about frame 63.
  for (int frame = 0; frame < 60; ++frame) {
    rt.Frame(kFrame);
    EXPECT_GE(result.localScale().x, last - 1e-4f) << "frame " << frame;
    last = result.localScale().x;
  }
  EXPECT_NEAR(last, 1.0f, 1e-3f);
}

TEST_F(IngameViewTest, LeavingTheSceneStopsListeningAndAPendingSwitch) {
  Start("always", "Home");
  Run(1.5);
  ASSERT_EQ(ui.TryClick("playButtonTrans"), ui::UiSystem::ClickResult::Clicked);
  // The panel opens 0.6 s after the click and slides in for 0.75 s, so its buttons are in place
  // after 1.35 s.
  Run(1.5);
  ASSERT_EQ(ui.TryClick("environmentSelectBtn_GREEN"), ui::UiSystem::ClickResult::Clicked) << "the environment panel";
  Run(1.5);
  ASSERT_EQ(rt.scenes().ActiveSceneName(), "Ingame");
  session().GameOver();
  views().LoadScene("Home", 0);  // the in-game screen is deactivated before its 0.3 s are over
  Run(1.5);
  ASSERT_EQ(rt.scenes().ActiveSceneName(), "Home");
  // The screen can still be read from the home scene, so a switch that outlived the scene change
  // would show up here as an active end-of-level screen.
  EXPECT_FALSE(ingame().gameObject().activeSelf());
  EXPECT_FALSE(ingame().EndGameViewControl()->gameObject().activeSelf()) << "the switch task ended";
  EXPECT_EQ(IngameManager::GameStateChanged.subscriberCount(), 2u) << "the hub's ad service and the empty entry";
}

TEST_F(IngameViewTest, TheStopBouncingButtonIsHiddenOnEachShowingAndShownWhenAsked) {
  Start();
  OnlyForThisButton* holder = OnlyForThisButton::instance();
  ASSERT_NE(holder, nullptr);
  EXPECT_FALSE(Active("stopBouncingBTN"));
  holder->SetBouncingBtnEnabled(true);
  rt.Frame(kFrame);
  ASSERT_TRUE(Active("stopBouncingBTN"));
  EXPECT_EQ(ui.TryClick("stopBouncingBTN"), ui::UiSystem::ClickResult::Clicked) << "reachable, not covered";
  // Leaving for the revive screen and continuing makes the playing screen show a second time,
  // which has to undo the enabling above.
  session().Revive();
  Run(1);
  session().SetContinueGame();
  EXPECT_FALSE(Active("stopBouncingBTN")) << "the playing screen came back with the button hidden";
}

TEST_F(IngameViewTest, EndOfLevelButtonsLeadOnWithoutPayingTheRunsCoins) {
  Start("always", "Home");
  Run(1.5);
  struct Hop {
    const char* button;
    const char* scene;
  };
  const Hop road[] = {{"playButtonTrans", "Ingame"}, {"playBtnTrans", "Ingame"}, {"characterBtnTrans", "Character"},
                      {"backBtn", "Home"},           {"playButtonTrans", "Ingame"}, {"homeBtnTrans", "Home"}};
  int runs = 0;
  for (const Hop& hop : road) {
    // Checked before the click, so the run ended here is the one the previous hop led into. That
    // holds for the second, third and last hops, giving the three runs counted below.
    if (rt.scenes().ActiveSceneName() == "Ingame") {
      ++runs;
      coins().AddCollectedCoins(25);
      session().GameOver();
      // The screen shows after 18 frames and its last button starts 27 frames later and moves for
      // 30, so the buttons are in place by frame 75 of these 90.
      Run(1.5);
      // Coins left over from the previous run would make the second run show 50.
      ASSERT_EQ(Shown("collectedCoinsTxt"), "25") << "run " << runs << ": the last run's coins were not kept";
    }
    ASSERT_EQ(ui.TryClick(hop.button), ui::UiSystem::ClickResult::Clicked) << hop.button;
    Run(1.5);
    // The home screen's play button opens the environment panel first.
    if (hop.button == std::string("playButtonTrans")) {
      ASSERT_EQ(ui.TryClick("environmentSelectBtn_GREEN"), ui::UiSystem::ClickResult::Clicked);
      Run(1.5);
    }
    EXPECT_EQ(rt.scenes().ActiveSceneName(), hop.scene) << "after " << hop.button;
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(coins().TotalCoins(), 0) << "nothing claimed, nothing paid";
}

}  // namespace
}  // namespace screenstest
