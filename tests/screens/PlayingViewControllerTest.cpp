// The playing screen: the level progress text and its linear 0.3 s bar, and the top bar's slide.
#include "IngameFixture.h"

namespace screenstest {
namespace {

using PlayingViewTest = IngameFixture;

TEST_F(PlayingViewTest, FivePacksShowZeroThenOneOfFiveWithALinearFill) {
  Start();
  Run(1);  // the session's own first update (0/0) has ended
  PlayingViewController& playing = *ingame().PlayingViewControl();
  ui::Image& bar = *playing.levelProgressSliderImg;
  struct Case {
    int solved;
    const char* text;
    float from, to;
  };
  // The first update starts from the fill the previous level left.
  const Case cases[] = {{0, "0/5", 0.6f, 0.0f}, {1, "1/5", 0.0f, 0.2f}, {5, "5/5", 0.2f, 1.0f}};
  for (const Case& c : cases) {
    bar.SetFillAmount(c.from);
    playing.UpdateLevelProgressUI(c.solved, 5);
    EXPECT_EQ(Shown("levelProgressCountTxt"), c.text);
    // The first step is taken at once; after half the time the bar is half way, not eased.
    EXPECT_NEAR(bar.fillAmount, c.from + (c.to - c.from) / 18, 1e-4f) << c.text;
    Frames(8);
    EXPECT_NEAR(bar.fillAmount, (c.from + c.to) / 2, 1e-4f) << c.text;
    Frames(11);
    EXPECT_FLOAT_EQ(bar.fillAmount, c.to) << c.text << ": lands exactly on the amount";
    Frames(5);
    EXPECT_FLOAT_EQ(bar.fillAmount, c.to) << c.text;
  }
}

TEST_F(PlayingViewTest, AReviveLeavesTheProgressAsItWasAndSlidesTheTopBarInAgain) {
  Start();
  PlayingViewController& playing = *ingame().PlayingViewControl();
  playing.UpdateLevelProgressUI(1, 5);
  Run(1);
  ASSERT_NEAR(playing.topBarTrans->anchoredPosition.y, 0, 0.5f) << "slid in at the start";

  session().Revive();
  Run(1);
  EXPECT_EQ(playing.topBarTrans->anchoredPosition.y, 250) << "put back above the screen when hidden";
  session().SetContinueGame();
  ASSERT_TRUE(playing.gameObject().activeSelf()) << "at once";
  EXPECT_EQ(Shown("levelProgressCountTxt"), "1/5");
  EXPECT_FLOAT_EQ(playing.levelProgressSliderImg->fillAmount, 0.2f);
  // From y 250 to y 0 over 0.5 s on the eased curve: half way at 0.25 s.
  EXPECT_GT(playing.topBarTrans->anchoredPosition.y, 249.0f);
  Frames(14);
  EXPECT_NEAR(playing.topBarTrans->anchoredPosition.y, 125.0f, 0.5f);
  Frames(16);
  EXPECT_NEAR(playing.topBarTrans->anchoredPosition.y, 0.0f, 0.5f);
  EXPECT_EQ(Shown("levelProgressCountTxt"), "1/5");
  EXPECT_FLOAT_EQ(playing.levelProgressSliderImg->fillAmount, 0.2f);
}

}  // namespace
}  // namespace screenstest
