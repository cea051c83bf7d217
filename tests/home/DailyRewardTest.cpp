/*
 * These tests follow the daily reward from its text formats and authored table up to the panel the
 * player claims on. The panel tests start the application on a store that outlives each start and
 * move the device clock by hand, because a day's availability is worked out from the time stored
 * for it and the clock's current time. A claim stores the coins and the claimed flag, then makes
 * the next day current with a wait of one day. After moving the clock a test has to run a frame
 * before it reads the panel.
 */
#include <fstream>
#include <unistd.h>
#include "HomeFixture.h"
#include "platform/core/Log.h"
#include "services/DailyRewardManager.h"
#include "services/Utilities.h"

namespace hometest {
namespace {

// Hours and minutes come from the truncated whole seconds, while the seconds shown are the rounded
// remainder, fraction included. For 86399.6 the whole part gives 23 hours and 59 minutes and the
// remainder 59.6 rounds to 60, with no carry into the minutes. The minutes format drops the hours
// altogether, so 90000 s reads "0:0".
TEST(UtilitiesTest, TimeFormatsTruncateTheWholeSecondsAndRoundTheRestHalfToEven) {
  struct Case {
    double seconds;
    const char* time;
    const char* minutes;
  };
  const Case cases[] = {
      {3600 + 120 + 5.2, "1:2:5", "2:5"},
      {86400 - 0.4, "23:59:60", "59:60"},  // the remainder rounds up to 60 and is shown so
      {86400 - 0.6, "23:59:59", "59:59"},
      {0.5, "0:0:0", "0:0"},               // halves go to the even neighbour
      {1.5, "0:0:2", "0:2"},
      {2.5, "0:0:2", "0:2"},
      {90000, "25:0:0", "0:0"},            // a wait longer than a day, after the clock went back
      {0, "0:0:0", "0:0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utilities::SecondsToTimeFormat(c.seconds), c.time) << c.seconds;
    EXPECT_EQ(Utilities::SecondsToMinutesFormat(c.seconds), c.minutes) << c.seconds;
  }
  // From 1000 upwards the value is shown in thousands with two decimals, below that as a whole
  // number. Here too a half goes to the even neighbour: 12.5 gives 12.
  EXPECT_EQ(Utilities::FloatToMeters(1234), "1.23 KM");
  EXPECT_EQ(Utilities::FloatToMeters(1000), "1.00 KM");
  EXPECT_EQ(Utilities::FloatToMeters(12.6f), "13 M");
  EXPECT_EQ(Utilities::FloatToMeters(12.5f), "12 M");
  EXPECT_EQ(Utilities::FloatToMeters(999.4f), "999 M");
}

TEST(DailyRewardTableTest, TheAuthoredTableHasNineRowsInDayOrderAndBrokenOnesAreNamed) {
  auto table = LoadDailyRewardItems(kContentDir + "/dailyrewards.json");
  ASSERT_TRUE(table) << table.error().message;
  ASSERT_EQ(table->size(), 9u);
  // Row i holds day i, so other code and these tests can use a day as an index into the table.
  for (int i = 0; i < 9; ++i) EXPECT_EQ((*table)[i].GetDayItem(), static_cast<DayItem>(i));

  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rewards-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* json;
    const char* message;
  };
  // The second table has nine rows so that it gets past the count and fails on the day order. The
  // third has one row, yet the unknown day name is what gets reported, not the row count.
  const Case cases[] = {
      {R"({"dailyRewardItems": [{"DayItem": "DAY_1", "RewardedCoins": 5}]})", "expected 9 rows"},
      {R"({"dailyRewardItems": [{"DayItem": "DAY_2", "RewardedCoins": 5}, {}, {}, {}, {}, {}, {}, {}, {}]})",
       "dailyRewardItems[0].DayItem: expected DAY_1"},
      {R"({"dailyRewardItems": [{"DayItem": "DAY_10", "RewardedCoins": 5}]})", "DayItem"},
      {R"({"rows": []})", "expected {\"dailyRewardItems\""},
  };
  for (const Case& c : cases) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader opens the file.
    std::ofstream(dir / "r.json") << c.json;
    auto loaded = LoadDailyRewardItems(dir / "r.json");
    ASSERT_FALSE(loaded) << c.json;
    EXPECT_NE(loaded.error().message.find(c.message), std::string::npos) << loaded.error().message;
    EXPECT_NE(loaded.error().message.find("r.json"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

struct DailyRewardTest : HomeTest {
  /// Opens the panel from the home screen as the player does, past the consent question.
  void OpenPanel() {
    // The reward button sits in the bottom row, which has to rise before it can be pressed; the
    // second wait lets the panel slide in.
    Seconds(1.2);
    Click("rewardBtnTrans");
    Seconds(1.5);
    ASSERT_TRUE(reward().gameObject().activeInHierarchy());
  }
  // Counts days from zero: Coins(0) is what DAY 1 pays.
  int32_t Coins(int day) { return hub().DailyRewardManager().DailyRewardItems()[static_cast<size_t>(day)].GetRewardedCoins(); }
  /// Claims the current day and lets the coin count finish.
  void Claim() {
    // Click fails the test when the button cannot be pressed, so a claim made too early does not
    // go unnoticed.
    Click("claimBtn");
    Seconds(1);
  }
  void SetClockBy(int64_t seconds) { clock->Advance(seconds); }
};

TEST_F(DailyRewardTest, AFreshInstallClaimsDayOneAtOnceThenDayTwoCountsDownFromJustUnderADay) {
  Boot();
  OpenPanel();
  EXPECT_EQ(reward().currentIndex, 0);
  EXPECT_TRUE(reward().IsRewardAvailable());
  EXPECT_EQ(reward().claimTxt->text, "CLAIM");
  EXPECT_EQ(reward().dailyRewardItemControls[0]->rewardDayTxt->text, "DAY 1");
  EXPECT_EQ(reward().dailyRewardItemControls[3]->rewardDayTxt->text, "DAY 4");
  EXPECT_FALSE(store.GetString("TIME_DAY_1", "").empty()) << "the first show stores DAY_1's time";

  const int32_t before = hub().CoinManager().TotalCoins();
  Click("claimBtn");
  // The stored total is right within the press itself, while the running total is compared a
  // second later, once the count has finished. Ending the application during the count therefore
  // loses no coins.
  EXPECT_EQ(hub().CoinManager().StoredTotalCoins(), before + Coins(0)) << "stored when earned";
  EXPECT_EQ(store.GetInt("CLAIMED_DAY_1", 0), 1);
  rt->Frame(k60);
  EXPECT_EQ(reward().currentIndex, 1);
  EXPECT_FALSE(reward().IsRewardAvailable());
  const std::string first = reward().claimTxt->text;
  // Both texts fit a wait just under a day: 86399.98 s leaves a remainder of 59.98, shown as 60,
  // and a remainder below 59.5 is shown as 59.
  EXPECT_TRUE(first == "23:59:60" || first == "23:59:59") << first;
  EXPECT_FALSE(reward().claimBtn->interactable);
  EXPECT_EQ(reward().nextRewardCoinTxt->text, std::to_string(Coins(1)));
  Seconds(1);
  EXPECT_EQ(hub().CoinManager().TotalCoins(), before + Coins(0));
  EXPECT_TRUE(reward().dailyRewardItemControls[0]->claimedPanel->activeSelf());
  // TryClick is called directly because the refusal is the expected result, and Click would report
  // it as a failure.
  EXPECT_EQ(ui->TryClick("claimBtn"), platform::ui::UiSystem::ClickResult::NotInteractable);
}

TEST_F(DailyRewardTest, TheWaitCountsFromTheStoredTimeAndFollowsTheClockBothWays) {
  Boot();
  OpenPanel();
  Claim();
  // Moved back an hour: the wait is longer than a day.
  SetClockBy(-3600);
  // The wait is now 86400 + 3600 = 90000 s, less the short time since the claim, so the hours read
  // 24 and are not cut off at a day.
  rt->Frame(k60);
  EXPECT_EQ(reward().claimTxt->text.substr(0, 3), "24:");
  // Forward by a day and the hour: claimable, and it stays so however long the player waits.
  SetClockBy(3600 + 86400);
  rt->Frame(k60);
  EXPECT_TRUE(reward().IsRewardAvailable());
  // Five further days go by without a claim. The same day stays current: missed days are neither
  // skipped nor lost.
  SetClockBy(5 * 86400);
  rt->Frame(k60);
  EXPECT_TRUE(reward().IsRewardAvailable());
  EXPECT_EQ(reward().currentIndex, 1);
}

TEST_F(DailyRewardTest, ClosingKeepsTheDayAndANewLoadWorksItOutFromTheStore) {
  Boot();
  OpenPanel();
  Claim();
  Click("rewardCloseBtn");
  // No frame has run since the press, so hiding the panel and putting it back at its starting
  // place, x = 700, happen in the press itself.
  EXPECT_FALSE(reward().gameObject().activeSelf());
  EXPECT_EQ(reward().dailyRewardPanelTrans->anchoredPosition.x, 700);
  Seconds(1.5);
  EXPECT_EQ(home().rewardBtnTrans->anchoredPosition.y, 150) << "the bottom row came back";
  Click("rewardBtnTrans");
  Seconds(1.5);
  EXPECT_EQ(reward().currentIndex, 1);

  Reenter();
  // With no current day kept in memory, the index seen after the next opening can only come from
  // the claimed flags and times in the store.
  EXPECT_EQ(reward().currentIndex, -1) << "a new load starts from no current day";
  SetClockBy(86400);
  OpenPanel();
  EXPECT_EQ(reward().currentIndex, 1);
  EXPECT_TRUE(reward().IsRewardAvailable()) << "DAY 2, a day after DAY 1 was claimed";
}

TEST_F(DailyRewardTest, TheNinthClaimPaysAndStartsTheRowAgainClaimableAtOnce) {
  Boot();
  OpenPanel();
  // Kept up by hand from the table, so a day that pays twice or not at all shows in the final
  // total.
  int32_t expected = hub().CoinManager().TotalCoins();
  for (int day = 0; day < 9; ++day) {
    ASSERT_TRUE(reward().IsRewardAvailable()) << "day " << day + 1;
    ASSERT_EQ(reward().currentIndex, day);
    Claim();
    expected += Coins(day);
    // Runs after the ninth claim as well, which leaves the clock a full day past it when the loop
    // ends.
    SetClockBy(86400);
    rt->Frame(k60);
  }
  EXPECT_EQ(hub().CoinManager().TotalCoins(), expected);
  EXPECT_EQ(reward().currentIndex, 0);
  // Starting again has to clear both the claimed state of each cell and the panel drawn over it.
  for (const auto& cell : reward().dailyRewardItemControls) {
    EXPECT_FALSE(cell->IsClaimed());
    EXPECT_FALSE(cell->claimedPanel->activeSelf());
  }
  // Takes back the extra day added by the loop's last pass. If DAY 1 had been given a normal wait,
  // it would show up here.
  SetClockBy(-86400);  // straight after the ninth claim
  rt->Frame(k60);
  EXPECT_TRUE(reward().IsRewardAvailable());
}

TEST_F(DailyRewardTest, AStoredTimeThatDoesNotParseCountsAsClaimableAndIsRepaired) {
  // With DAY_1 marked as claimed, DAY_2 is the current day, so its unreadable time is the one the
  // panel has to deal with.
  store.SetInt("CLAIMED_DAY_1", 1);
  store.SetString("TIME_DAY_1", "2026:12:24:9:0:0");
  store.SetString("TIME_DAY_2", "yesterday");
  // Has to exist before the start, so that a warning logged while loading or opening the panel is
  // caught.
  platform::ScopedLogCapture log;
  Boot();
  OpenPanel();
  EXPECT_EQ(reward().currentIndex, 1);
  EXPECT_TRUE(reward().IsRewardAvailable());
  const std::string repaired = store.GetString("TIME_DAY_2", "");
  EXPECT_TRUE(platform::ParseColonText(repaired)) << repaired;
  EXPECT_TRUE(log.Contains("'TIME_DAY_2' holds 'yesterday'")) << log.Text();
  // The later frames work from the repaired text. Had the repair written the present moment, the
  // day would be waiting again by now.
  Frames(2);
  EXPECT_TRUE(reward().IsRewardAvailable()) << "still claimable after the repair";
}

TEST_F(DailyRewardTest, FreeCoinsShowOnlyWithAVideoAndWhileTheOfferIsOpen) {
  Boot("never");
  OpenPanel();
  EXPECT_FALSE(reward().freeCoinsBtn->activeSelf());
  // A second start on the same store: the consent answer is kept, so the question does not come up
  // again, and the statics begin afresh.
  Boot("always");
  OpenPanel();
  EXPECT_TRUE(reward().freeCoinsBtn->activeSelf());
  // The offer flag is static and shared by the whole process. The button follows it in both
  // directions, one frame after a change.
  MediationAdController::vrValue = false;
  rt->Frame(k60);
  EXPECT_FALSE(reward().freeCoinsBtn->activeSelf());
  MediationAdController::vrValue = true;
  rt->Frame(k60);
  Click("freeCoinsBtn");
  // The button is gone before another frame runs, so a second press cannot ask for the same video
  // twice.
  EXPECT_FALSE(reward().freeCoinsBtn->activeSelf());
  EXPECT_EQ(MediationAdController::showVR, 1) << "counted against the limit";
}

}  // namespace
}  // namespace hometest
