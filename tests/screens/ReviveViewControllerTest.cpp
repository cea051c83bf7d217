// The revive screen: its timeline from the session's revive wait time, the pulse, the two buttons,
// and what ends or keeps its countdown. Frames are counted from the call that enters Ingame_Revive,
// at 60 a second (0.3 s is frame 18).
#include <map>

#include "IngameFixture.h"

namespace screenstest {
namespace {

using ReviveViewTest = IngameFixture;

struct Timeline {
  float wait;
  std::map<std::string, int> firstFrameOfText;  // when each count text first shows
  int gameOverFrame;
};

class ReviveTimelineTest : public IngameFixture, public ::testing::WithParamInterface<Timeline> {};

TEST_P(ReviveTimelineTest, CountsDownFromTheWaitTimeAndEndsTheRunAtZero) {
  reviveWaitTime = GetParam().wait;
  Start();
  ReviveViewController& revive = *ingame().ReviveViewControl();
  StateEvents events;
  session().Revive();
  std::map<std::string, int> firstText;
  int shownAt = 0, gameOverAt = 0, endShownAt = 0, reviveBtnAt = 0, closeBtnAt = 0;
  float pulseMin = 10, pulseMax = 0;
  const int last = GetParam().gameOverFrame + 30;
  for (int frame = 1; frame <= last; ++frame) {
    rt.Frame(kFrame);
    if (!shownAt && Active("reviveCountTxt")) shownAt = frame;
    if (Active("reviveCountTxt")) firstText.emplace(Shown("reviveCountTxt"), frame);
    if (!gameOverAt && session().IngameState() == Ingame_GameOver) gameOverAt = frame;
    if (!endShownAt && ingame().EndGameViewControl()->gameObject().activeSelf()) endShownAt = frame;
    if (!reviveBtnAt && revive.reviveBtnTrans->localScale().x > 0) reviveBtnAt = frame;
    if (!closeBtnAt && revive.closeReviveViewBtnTrans->localScale().x > 0) closeBtnAt = frame;
    if (frame > 80 && frame < GetParam().gameOverFrame) {
      pulseMin = std::min(pulseMin, revive.reviveBtnTrans->localScale().x);
      pulseMax = std::max(pulseMax, revive.reviveBtnTrans->localScale().x);
    }
    // The bar drains linearly over the wait time from 0.8 s; half way at 0.8 s + wait / 2.
    if (frame == 48 + static_cast<int>(GetParam().wait * 30) - 1) {
      EXPECT_NEAR(revive.reviveSliderImg->fillAmount, 0.5f, 1e-3f);
    }
    if (frame == GetParam().gameOverFrame) {
      EXPECT_NEAR(revive.reviveSliderImg->fillAmount, 0.0f, 1e-5f);
    }
  }
  EXPECT_EQ(shownAt, 18);
  EXPECT_EQ(firstText, GetParam().firstFrameOfText);
  EXPECT_EQ(reviveBtnAt, 48);
  EXPECT_EQ(closeBtnAt, 108);
  EXPECT_NEAR(pulseMin, 1.0f, 0.01f);
  EXPECT_NEAR(pulseMax, 1.15f, 0.01f);
  EXPECT_EQ(gameOverAt, GetParam().gameOverFrame);
  EXPECT_EQ(endShownAt, GetParam().gameOverFrame + 18);
  EXPECT_EQ(events.Count(Ingame_GameOver), 1);
  EXPECT_EQ(revive.reviveBtnTrans->localScale().x, 0) << "hidden again once deactivated";
}

INSTANTIATE_TEST_SUITE_P(WaitTimes, ReviveTimelineTest,
                         ::testing::Values(Timeline{5, {{"5", 18}, {"4", 48}, {"3", 108}, {"2", 168}, {"1", 228}, {"0", 288}}, 348},
                                           Timeline{2.5f, {{"2.5", 18}, {"1.5", 48}, {"0.5", 108}, {"-0.5", 168}}, 228}));

TEST_F(ReviveViewTest, CloseAndTheCountdownAtOnceEndTheRunOnce) {
  Start();
  StateEvents events;
  session().Revive();
  Frames(347);
  ASSERT_EQ(session().IngameState(), Ingame_Revive);
  ASSERT_EQ(ui.TryClick("closeReviveViewBtnTrans"), ui::UiSystem::ClickResult::Clicked);
  EXPECT_EQ(session().IngameState(), Ingame_GameOver) << "close ends the run at once";
  Frames(1);  // the countdown reaches zero and asks again
  Run(1);
  EXPECT_EQ(events.Count(Ingame_GameOver), 1);
  EXPECT_EQ(SubScreens(), (std::vector<bool>{false, false, true}));
}

TEST_F(ReviveViewTest, AVideoClosedEarlyHoldsTheCountdownWhileItShowsAndTheCountdownThenEndsTheRun) {
  Start();
  ReviveViewController& revive = *ingame().ReviveViewControl();
  session().Revive();
  Frames(60);
  ASSERT_EQ(ui.TryClick("reviveBtnTrans"), ui::UiSystem::ClickResult::Clicked);
  Frames(13);  // the ad service's 0.2 s before the video
  ASSERT_EQ(ads->showing(), AdMediationService::Showing::RewardedVideo);
  const float fillAtVideo = revive.reviveSliderImg->fillAmount;
  Frames(35);
  // The game clock stands while an ad covers the screen, so the offer does not run out behind it.
  EXPECT_EQ(Shown("reviveCountTxt"), "4") << "as at 1.2 s, when the video came up";
  EXPECT_FLOAT_EQ(revive.reviveSliderImg->fillAmount, fillAtVideo);
  ads->Close();  // before its end: not watched, not reported
  int after = 0;
  while (session().IngameState() == Ingame_Revive && after < 400) {
    Frames(1);
    ++after;
  }
  EXPECT_EQ(session().IngameState(), Ingame_GameOver);
  // 5.8 s of game time as without the video, the 35 frames it stood on screen not counted (give
  // or take the frame in which it closed).
  EXPECT_NEAR(60 + 13 + 35 + after, 348 + 35, 1);
  EXPECT_NEAR(revive.reviveSliderImg->fillAmount, 0.0f, 1e-5f);
}

TEST_F(ReviveViewTest, AWatchedVideoRevivesAndTheCountdownStopsForGood) {
  Start();
  ReviveViewController& revive = *ingame().ReviveViewControl();
  StateEvents events;
  session().Revive();
  Frames(200);
  ASSERT_EQ(ui.TryClick("reviveBtnTrans"), ui::UiSystem::ClickResult::Clicked);
  Frames(13);
  ASSERT_EQ(ads->showing(), AdMediationService::Showing::RewardedVideo);
  ads->Tick(ads->videoSeconds());
  ads->Close();
  const float drained = revive.reviveSliderImg->fillAmount;
  Frames(1);  // the ad service acts on the outcome in its next update
  EXPECT_EQ(session().IngameState(), Ingame_Playing);
  EXPECT_EQ(SubScreens(), (std::vector<bool>{true, false, false})) << "at once";
  EXPECT_TRUE(session().IsRevived());
  Run(5);
  EXPECT_EQ(session().IngameState(), Ingame_Playing) << "the stopped countdown ends nothing";
  EXPECT_EQ(events.Count(Ingame_GameOver), 0);
  EXPECT_NEAR(revive.reviveSliderImg->fillAmount, drained, 0.01f) << "the drain stopped too";
  for (ui::RectTransform* r : {revive.reviveSliderViewTrans.get(), revive.reviveBtnTrans.get(),
                               revive.closeReviveViewBtnTrans.get()})
    EXPECT_EQ(r->localScale().x, 0) << r->gameObject().name() << " is ready to grow again";
}

}  // namespace
}  // namespace screenstest
