// The end-of-level screen: the result and next-level texts, the coin bar's rules, the timing of the
// bottom buttons and the hidden layout it returns to. The screen shows 18 frames (0.3 s) after the
// session's game over or completed level.
#include "IngameFixture.h"

namespace screenstest {
namespace {

using EndGameViewTest = IngameFixture;

TEST_F(EndGameViewTest, TellsTheResultAndTheLevelThePlayButtonStarts) {
  store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, 4);
  Start();
  EndGameViewController& end = *ingame().EndGameViewControl();
  PreferenceStore withoutLevel = PreferenceStore::InMemory();
  struct Case {
    void (IngameManager::*call)();
    PreferenceStore* store;
    const char* result;
    Color color;
    const char* play;
    const char* next;
  };
  const Case cases[] = {
      // Completing level 4 has advanced the saved level to 5; failing level 5 shows 5 again.
      {&IngameManager::CompletedLevel, &store, "LEVEL COMPLETED !", {0, 1, 0, 1}, "CONTINUE", "NEXT LEVEL: 5"},
      {&IngameManager::GameOver, &store, "LEVEL FAILED !", {1, 0, 0, 1}, "REPLAY", "NEXT LEVEL: 5"},
      {&IngameManager::GameOver, &withoutLevel, "LEVEL FAILED !", {1, 0, 0, 1}, "REPLAY", "NEXT LEVEL: 0"},
  };
  for (const Case& c : cases) {
    rt.Provide(c.store);
    session().PlayingGame();
    (session().*c.call)();
    Frames(18);
    EXPECT_EQ(Shown("levelResultTxt"), c.result);
    EXPECT_EQ(end.levelResultTxt->color, c.color) << c.result;
    EXPECT_EQ(Shown("playTxt"), c.play);
    EXPECT_EQ(Shown("nextLevelTxt"), c.next);
    Run(1);
    EXPECT_NEAR(end.levelResultTxt->rectTransform()->localScale().x, 1.0f, 1e-3f) << "grown in 0.75 s";
  }
  rt.Provide(&store);
}

TEST_F(EndGameViewTest, ARunWithoutCoinsShowsNoCoinBar) {
  Start();
  session().GameOver();
  Run(1);
  EXPECT_TRUE(Active("playBtnTrans"));
  EXPECT_FALSE(Active("midBarCanvasGroup"));
  EXPECT_EQ(ui.TryClick("claimBtn"), ui::UiSystem::ClickResult::NotFound);
  EXPECT_EQ(ui.TryClick("doubleCoinsBtn"), ui::UiSystem::ClickResult::NotFound);
}

TEST_F(EndGameViewTest, TheDoubleButtonNeedsAVideoReadyWhenTheScreenOpens) {
  Start("delay:2");
  EndGameViewController& end = *ingame().EndGameViewControl();
  coins().AddCollectedCoins(30);
  session().GameOver();
  Frames(18);
  ASSERT_TRUE(Active("claimBtn"));
  EXPECT_FALSE(Active("doubleCoinsBtn"));
  EXPECT_NEAR(end.midBarCanvasGroup->alpha, 1.0f / 30, 1e-4f) << "the fade's first step is taken at once";
  Frames(14);
  EXPECT_NEAR(end.midBarCanvasGroup->alpha, 0.5f, 1e-4f) << "linear";
  Run(3);
  EXPECT_FLOAT_EQ(end.midBarCanvasGroup->alpha, 1.0f);
  ASSERT_TRUE(ServicesManager::Instance()->AdManager().IsRewardedVideoAdReady());
  EXPECT_FALSE(Active("doubleCoinsBtn")) << "not brought by a video that became ready later";
  EXPECT_EQ(Shown("collectedCoinsTxt"), "30");
  ASSERT_EQ(ui.TryClick("claimBtn"), ui::UiSystem::ClickResult::Clicked);
  EXPECT_FALSE(Active("midBarCanvasGroup")) << "claimed once per showing";
  Run(1);
  EXPECT_EQ(coins().TotalCoins(), 30);
  EXPECT_EQ(Shown("totalCoinsTxt"), "30");
}

// Pressed while the doubling still counts, claim pays the doubled coins the label is counting to:
// the player sees them as the run's coins, and none of them may be left unpaid.
TEST_F(EndGameViewTest, ClaimDuringADoublingPaysTheRunsCoinsAsTheyWillEnd) {
  Start();
  coins().AddCollectedCoins(40);
  session().GameOver();
  Run(1);
  ASSERT_EQ(ui.TryClick("doubleCoinsBtn"), ui::UiSystem::ClickResult::Clicked);
  EXPECT_FALSE(Active("doubleCoinsBtn"));
  EXPECT_TRUE(Active("claimBtn"));
  Frames(13);
  ASSERT_EQ(ads->showing(), AdMediationService::Showing::RewardedVideo);
  ads->Tick(ads->videoSeconds());
  ads->Close();
  // The ad service acts in its next update, the count starts after its 0.2 s and takes 0.5 s.
  Frames(1 + 12 + 15);
  const int atPress = coins().CollectedCoins();
  ASSERT_GT(atPress, 40);
  ASSERT_LT(atPress, 80);
  const int shown = std::stoi(Shown("collectedCoinsTxt"));
  EXPECT_TRUE(shown > 40 && shown <= atPress) << shown << ": the label follows the count";
  ASSERT_EQ(ui.TryClick("claimBtn"), ui::UiSystem::ClickResult::Clicked);
  Run(2);
  EXPECT_EQ(coins().CollectedCoins(), 80) << "the doubling itself completed";
  EXPECT_EQ(coins().TotalCoins(), 80);
  EXPECT_EQ(Shown("totalCoinsTxt"), "80");
}

// Play pressed before the doubling has counted up: the new run shows only coins it collects.
TEST_F(EndGameViewTest, ANewRunStartsFromZeroWhileTheLastRunsDoublingCounts) {
  Start();
  coins().AddCollectedCoins(40);
  session().GameOver();
  Run(1);
  ASSERT_EQ(ui.TryClick("doubleCoinsBtn"), ui::UiSystem::ClickResult::Clicked);
  Frames(13);
  ASSERT_EQ(ads->showing(), AdMediationService::Showing::RewardedVideo);
  ads->Tick(ads->videoSeconds());
  ads->Close();
  Frames(1 + 3);  // the doubling has been granted and waits out its delay
  ASSERT_EQ(ui.TryClick("playBtnTrans"), ui::UiSystem::ClickResult::Clicked);
  std::vector<int> collected;
  for (int frame = 0; frame < 240; ++frame) {
    rt.Frame(kFrame);
    if (rt.scenes().ActiveSceneName() == "Ingame" && IngameManager::Instance() != nullptr &&
        IngameManager::Instance()->IngameState() == Ingame_Playing)
      collected.push_back(coins().CollectedCoins());
  }
  ASSERT_FALSE(collected.empty()) << "the new run started";
  EXPECT_EQ(collected, std::vector<int>(collected.size(), 0));
  EXPECT_EQ(coins().TotalCoins(), 0) << "unclaimed coins are lost";
}

TEST_F(EndGameViewTest, BottomButtonsStartAtZeroAndEveryFifteenHundredthsAndHideAgain) {
  Start();
  EndGameViewController& end = *ingame().EndGameViewControl();
  struct Watch {
    ui::RectTransform* rect;
    bool byScale;
    int expectedStart;  // frames after the screen shows
  };
  const Watch watches[] = {{end.playBtnTrans.get(), true, 0},
                           {end.shareBtnTrans.get(), false, 9},
                           {end.characterBtnTrans.get(), false, 18},
                           {end.homeBtnTrans.get(), false, 27}};
  for (int showing = 0; showing < 2; ++showing) {
    session().GameOver();
    Frames(17);
    int started[4] = {-1, -1, -1, -1};
    for (int frame = 0; frame < 80; ++frame) {
      rt.Frame(kFrame);
      for (int i = 0; i < 4; ++i) {
        const Watch& w = watches[i];
        const bool moved = w.byScale ? w.rect->localScale().x > 0 : w.rect->anchoredPosition.y > -200;
        if (started[i] < 0 && moved) started[i] = frame;
        if (started[i] >= 0 && frame == started[i] + 30) {
          EXPECT_NEAR(w.byScale ? w.rect->localScale().x : w.rect->anchoredPosition.y, w.byScale ? 1.0f : 150.0f,
                      1e-3f)
              << w.rect->gameObject().name() << ": there after 0.5 s";
        }
      }
    }
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(started[i], watches[i].expectedStart) << watches[i].rect->gameObject().name() << ", showing " << showing;
    EXPECT_NEAR(end.topBarTrans->anchoredPosition.y, 0, 1e-3f);

    session().PlayingGame();  // hides the screen at once
    EXPECT_EQ(end.topBarTrans->anchoredPosition.y, 200);
    EXPECT_EQ(end.levelResultTxt->rectTransform()->localScale().x, 0);
    EXPECT_EQ(end.midBarCanvasGroup->alpha, 0);
    EXPECT_EQ(end.playBtnTrans->localScale().x, 0);
    for (const Watch& w : watches) {
      if (!w.byScale) {
        EXPECT_EQ(w.rect->anchoredPosition.y, -200) << w.rect->gameObject().name();
      }
    }
  }
}

}  // namespace
}  // namespace screenstest
