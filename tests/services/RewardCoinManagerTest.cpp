/*
 * Drives coin rewards and removals frame by frame through a started hub and compares two views of
 * one balance: the stored integer, which holds the outcome from the request on, and TotalCoins,
 * which waits out the delay and then counts toward it. Requests go through rewards(), plain
 * changes through coins(), and both may overlap on the same balance. A starting balance goes into
 * the store before the hub starts; requests are made between frames, and enough frames follow for
 * delay and count to finish. Collected coins are counted the same way but stay out of the store.
 */
#include "services/RewardCoinManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "ServicesFixture.h"

namespace servicestest {
namespace {

// Requests made between frames; a delay of 0.2 s ends in the 12th frame after the request.
constexpr int kDelayFrames = 12;

class RewardTest : public ServicesTest {
 protected:
  // The balance is stored before StartHub so that the hub finds it there. A repeated call builds a
  // new runtime and hub on the same store, which lets one test run several cases.
  void StartWithBalance(int balance) {
    store.SetInt("TOTALCOINS", balance);
    StartHub();
  }
  /// TotalCoins as the screens read it after each of `n` frames.
  std::vector<int> ShownTotals(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      rt->Frame(kFrame);
      shown.push_back(coins().TotalCoins());
    }
    return shown;
  }
  std::vector<int> ShownCollected(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      rt->Frame(kFrame);
      shown.push_back(coins().CollectedCoins());
    }
    return shown;
  }
  int SoundsPlayed() { return sound().soundSource->oneShotsStarted(); }
};

struct CountCase {
  int start;
  int amount;  // negative: RemoveTotalCoins
  std::vector<int> steps;
};

class TotalCountTest : public RewardTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TotalCountTest, CountsFrameByFrameAfterItsDelayAndEndsExactly) {
  const CountCase c = GetParam();
  StartWithBalance(c.start);
  const int before = SoundsPlayed();
  if (c.amount >= 0) {
    rewards().RewardTotalCoins(c.amount, 0.2f);
  } else {
    rewards().RemoveTotalCoins(0.2f, -c.amount);
  }
  EXPECT_EQ(SoundsPlayed(), before + 1) << "the sound plays at the request";
  EXPECT_EQ(sound().soundSource->lastOneShot(), sound().rewarded.AudioClip());
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), c.start + c.amount) << "the store holds the outcome from the request on";

  // Covers 11 waiting frames, 30 counting steps and 5 frames more, 46 in all; the extra ones show
  // that the balance stays put after the count.
  const std::vector<int> shown = ShownTotals(kDelayFrames - 1 + 30 + 5);
  // The 12th frame belongs to the steps, not to the wait, hence 11 copies of the start. For 100 +
  // 37 the first step has x = 1/30, so (2 - x) x = 0.0656 and 37 x 0.0656 = 2.4 gives 102; the
  // later resize fills the tail with the outcome, 137.
  std::vector<int> expected(kDelayFrames - 1, c.start);
  expected.insert(expected.end(), c.steps.begin(), c.steps.end());
  expected.resize(shown.size(), c.start + c.amount);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), c.start + c.amount);
  EXPECT_EQ(coins().HeldTotalCoins(), 0);
  EXPECT_EQ(rt->tasks().RunningCount(), 0) << "the count has ended";
}

// Values of (2 - x) x over 0.5 s at 60 frames per second, single precision, truncated toward zero.
INSTANTIATE_TEST_SUITE_P(
    Counts, TotalCountTest,
    ::testing::Values(CountCase{100, 37, {102, 104, 107, 109, 111, 113, 115, 117, 118, 120, 122, 123, 125, 126, 127,
                                          128, 130, 131, 132, 132, 133, 134, 134, 135, 135, 136, 136, 136, 136, 137}},
                      CountCase{500, -500, {467, 435, 405, 375, 347, 320, 293, 268, 244, 222, 200, 179, 160, 142, 125,
                                            108, 93,  79,  67,  55,  44,  35,  27,  19,  13,  8,   4,   2,   0,   0}},
                      CountCase{100, 0, std::vector<int>(30, 100)}));

TEST_F(RewardTest, AnAmountOfZeroStillPlaysAndStoresTheBalance) {
  StartHub();  // no balance stored yet: initialCoins
  const int before = SoundsPlayed();
  rewards().RewardTotalCoins(0, 0.3f);
  EXPECT_EQ(SoundsPlayed(), before + 1);
  EXPECT_TRUE(store.HasKey("TOTALCOINS"));
  EXPECT_EQ(ShownTotals(60), std::vector<int>(60, 0));
}

TEST_F(RewardTest, AChangeDuringTheDelayIsCountedFrom) {
  StartWithBalance(100);
  rewards().RewardTotalCoins(37, 0.2f);
  Frames(5);
  coins().AddTotalCoins(5);
  EXPECT_EQ(coins().TotalCoins(), 105);
  // Five frames of the delay have passed, so index 5 is frame 11 after the request and index 6 is
  // frame 12. The step there is 105 + 37 x 0.0656 = 107.4, shown as 107: the count takes its start
  // when the delay ends, not at the request.
  const std::vector<int> shown = ShownTotals(kDelayFrames - 5 + 30);
  EXPECT_EQ(shown[kDelayFrames - 7], 105) << "last frame of the delay";
  EXPECT_EQ(shown[kDelayFrames - 6], 107) << "first step, from 105";
  EXPECT_EQ(shown.back(), 142);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), 142);
}

TEST_F(RewardTest, OverlappingCountsAndChangesDuringACountKeepEveryCoin) {
  StartWithBalance(100);
  rewards().RewardTotalCoins(50, 0.0f);
  Frames(10);
  rewards().RewardTotalCoins(30, 0.0f);  // while the first one counts
  Frames(3);
  coins().AddTotalCoins(7);  // a plain payment while both count
  rewards().RemoveTotalCoins(0.1f, 20);
  std::vector<int> shown = ShownTotals(60);
  // A count that wrote a target fixed at its start would lose the 7 coins paid while it ran. The
  // sum of 167 needs each count to add its own share to whatever the balance is by then.
  EXPECT_EQ(shown.back(), 100 + 50 + 30 + 7 - 20);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), 167);
  EXPECT_EQ(coins().HeldTotalCoins(), 0);
}

TEST_F(RewardTest, TwoUpCountsOnOneBalanceRiseSteadilyToTheirSum) {
  StartWithBalance(100);
  rewards().RewardTotalCoins(50, 0.0f);
  Frames(10);
  const int mid = coins().TotalCoins();
  rewards().RewardTotalCoins(30, 0.0f);
  EXPECT_EQ(coins().TotalCoins(), mid) << "a new count does not jump the shown balance";
  const std::vector<int> shown = ShownTotals(45);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]) << "frame " << i;
  EXPECT_EQ(shown.back(), 180);
}

TEST_F(RewardTest, CollectedCoinsCountUpAndDownToZeroWithoutTouchingTheStore) {
  StartHub();
  coins().SetCollectedCoins(10);
  const auto stored = store.All();
  const int before = SoundsPlayed();
  rewards().RewardCollectedCoins(20, 0.0f);
  EXPECT_EQ(SoundsPlayed(), before + 1);
  // With no delay the first frame already shows the first step, so 30 frames finish the count and
  // the 31st is spare.
  std::vector<int> up = ShownCollected(31);
  EXPECT_EQ(up.front(), 11);  // 10 + 20 x 0.0656, truncated
  EXPECT_EQ(up.back(), 30);

  rewards().RemoveCollectedCoins(0.0f);
  EXPECT_EQ(SoundsPlayed(), before + 1) << "counting the run's coins down plays no sound";
  std::vector<int> down = ShownCollected(31);
  EXPECT_EQ(down.front(), 28);  // 30 - 30 x 0.0656 = 28.03
  for (size_t i = 1; i < down.size(); ++i) EXPECT_LE(down[i], down[i - 1]);
  EXPECT_EQ(down.back(), 0);
  EXPECT_EQ(store.All(), stored);
}

TEST_F(RewardTest, CountingCollectedCoinsDownAlsoTakesThoseOfARunningDoubling) {
  StartHub();
  coins().SetCollectedCoins(40);
  rewards().RewardCollectedCoins(40, 0.0f);
  Frames(10);
  // Ten of the doubling's 30 steps are done here. The removal must also take the coins still to be
  // counted, or they would show up after the balance had reached zero.
  rewards().RemoveCollectedCoins(0.1f);
  Frames(60);
  EXPECT_EQ(coins().CollectedCoins(), 0);
  EXPECT_EQ(coins().StoredCollectedCoins(), 0);
}

// A balance set from outside (the command line, an old store) may sit at the limits of 32 bits;
// every change and every counted step stops there.
struct LimitCase {
  const char* name;
  int start;
  int amount;  // negative: RemoveTotalCoins
  // Given outright, because start + amount can overflow int, as INT_MAX - 10 + 100 does.
  int end;
};

TEST_F(RewardTest, CountsStopAtTheLimitsOfTheBalance) {
  const LimitCase cases[] = {
      {"a claim of the largest amount", 0, INT_MAX, INT_MAX},
      {"a claim onto the largest balance", INT_MAX - 10, 100, INT_MAX},
      {"the largest claim onto the largest balance", INT_MAX, INT_MAX, INT_MAX},
      {"a purchase below the smallest balance", INT_MIN + 5, -100, INT_MIN},
      {"the largest purchase from the smallest balance", INT_MIN, -INT_MAX, INT_MIN},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithBalance(c.start);
    if (c.amount >= 0) {
      rewards().RewardTotalCoins(c.amount, 0.0f);
    } else {
      // The amount is negated here, so the table goes no lower than -INT_MAX: INT_MIN has no
      // positive counterpart in int.
      rewards().RemoveTotalCoins(0.0f, -c.amount);
    }
    EXPECT_EQ(store.GetInt("TOTALCOINS", 0), c.end);
    const std::vector<int> shown = ShownTotals(40);
    // The steps on the way must stay between start and end too: a step that wrapped around would
    // leave that range even if the last value were right.
    for (int value : shown) {
      EXPECT_GE(value, std::min(c.start, c.end));
      EXPECT_LE(value, std::max(c.start, c.end));
    }
    EXPECT_EQ(shown.back(), c.end);
    EXPECT_EQ(coins().HeldTotalCoins(), 0);
  }
  StartWithBalance(INT_MAX);
  coins().AddTotalCoins(1);
  EXPECT_EQ(coins().TotalCoins(), INT_MAX);
  coins().SetTotalCoins(INT_MIN);
  coins().RemoveTotalCoins(1);
  EXPECT_EQ(coins().TotalCoins(), INT_MIN);
  coins().SetCollectedCoins(INT_MAX);
  coins().AddCollectedCoins(1);
  rewards().RewardCollectedCoins(INT_MAX, 0.0f);
  Frames(40);
  EXPECT_EQ(coins().CollectedCoins(), INT_MAX);
}

// A new run starts from zero even while the last run's doubling still counts.
TEST_F(RewardTest, ANewRunDropsTheCountOfTheLastRunsCoins) {
  StartHub();
  coins().SetCollectedCoins(40);
  rewards().RewardCollectedCoins(40, 0.2f);
  // The delay ends in frame 12, so 3 frames stop inside it and 20 frames stop after the ninth
  // step. Each round leaves a fresh request behind for the next one.
  for (int framesBeforeTheNewRun : {3, kDelayFrames + 8}) {  // in the delay, and while counting
    SCOPED_TRACE(framesBeforeTheNewRun);
    Frames(framesBeforeTheNewRun);
    coins().ResetCollectedCoins();
    EXPECT_EQ(ShownCollected(45), std::vector<int>(45, 0));
    EXPECT_EQ(coins().StoredCollectedCoins(), 0);
    coins().SetCollectedCoins(40);
    rewards().RewardCollectedCoins(40, 0.2f);
  }
}

TEST_F(RewardTest, ACountAskedForBeforeASceneLoadFinishesInTheNextScene) {
  StartWithBalance(100);
  rewards().RewardTotalCoins(37, 0.2f);
  // Three steps have been taken by frame 14; the remaining 27 fall after the load and fit into the
  // 40 frames that follow.
  Frames(14);
  rt->scenes().LoadScene("Ingame");
  Frames(40);
  EXPECT_EQ(rt->scenes().ActiveSceneName(), "Ingame");
  EXPECT_EQ(coins().TotalCoins(), 137);
}

TEST_F(RewardTest, TheRequestReachesTheDiskAtTheEndOfItsFrame) {
  TempDir dir;
  // The store is replaced before StartWithBalance, as that call writes the balance and hands the
  // store to the runtime.
  store = platform::PreferenceStore::Open(dir.path() / "prefs.db");
  StartWithBalance(100);
  rewards().RewardTotalCoins(37, 0.2f);
  store.SetInt("CLAIMED_DAY_1", 1);  // what a caller stores in the same step goes with it
  rt->Frame(kFrame);
  EXPECT_FALSE(store.HasUnsavedChanges());
  auto other = platform::PreferenceStore::TryOpen(dir.path() / "prefs.db");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->GetInt("TOTALCOINS", 0), 137);
  EXPECT_EQ(other->GetInt("CLAIMED_DAY_1", 0), 1);
  EXPECT_EQ(coins().TotalCoins(), 100) << "the screens still wait for the count";
}

}  // namespace
}  // namespace servicestest
