// The environment panel on the home screen, with the authored themes (GREEN free, the others 500):
// the play button opens it, the first showing stores the flags, purchases follow the balance in the
// next frame, and choosing a theme starts the level dressed in it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../support/TestHost.h"
#include "SelectionFixture.h"
#include "gameplay/PoolManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace selectiontest {
namespace {

using Result = platform::ui::UiSystem::ClickResult;

class EnvironmentTest : public SelectionTest {
 protected:
  /// Home, then the play button; runs until the panel's list has slid in.
  void OpenPanel(int balance) {
    Boot();
    store.SetInt(CoinManager::PPK_TOTALCOINS, balance);
    Enter("Home");
    Frames(70);  // the home screen's buttons have come in
    ASSERT_EQ(Click("playButtonTrans"), Result::Clicked);
    Frames(90);  // opened after 0.6 s, slid in over 0.75 s
  }
};

TEST_F(EnvironmentTest, ThePlayButtonOpensThePanelAfterItsExitAnimation) {
  Boot();
  Enter("Home");
  Frames(70);
  EXPECT_FALSE(panel().gameObject().activeSelf());
  ASSERT_EQ(Click("playButtonTrans"), Result::Clicked);
  Frames(35);  // 0.58 s: the last wait (0.6 s in all) has not ended
  EXPECT_FALSE(panel().gameObject().activeSelf());
  Frames(2);
  ASSERT_TRUE(panel().gameObject().activeSelf());
  EXPECT_FLOAT_EQ(home().playButtonTrans->localScale().x, 0.0f);
  EXPECT_NEAR(panel().itemsScrollViewTrans->anchoredPosition.y, 1200.0f, 60.0f) << "sliding from 1200";
  Frames(46);
  EXPECT_NEAR(panel().itemsScrollViewTrans->anchoredPosition.y, 0.0f, 0.01f) << "in place after 0.75 s";
}

TEST_F(EnvironmentTest, FirstShowingStoresTheFlagsAndCoversWhatTheBalanceCannotBuy) {
  OpenPanel(499);
  EXPECT_EQ(store.GetInt("GREEN", -1), 1);
  for (const char* theme : {"BLUE", "GRAY", "YELLOW", "RED"}) {
    EXPECT_EQ(store.GetInt(theme, -1), 0) << theme;
    const nlohmann::json cell = PanelCell(theme);
    EXPECT_TRUE(cell["locked"]);
    EXPECT_EQ(cell["lockPanelPlace"], 2) << "last: over the unlock button";
    EXPECT_EQ(Shown(std::string("unlockPriceTxt_") + theme), "500");
    EXPECT_EQ(Click(std::string("unlockBtn_") + theme), Result::Covered);
    EXPECT_EQ(Click(std::string("environmentSelectBtn_") + theme), Result::Covered);
  }
  EXPECT_FALSE(PanelCell("GREEN")["lockPanelShown"]);
  // One more coin: every button can be pressed from the next frame on.
  coins().AddTotalCoins(1);
  Frames(1);
  for (const char* theme : {"BLUE", "GRAY", "YELLOW", "RED"}) {
    EXPECT_EQ(PanelCell(theme)["lockPanelPlace"], 1) << theme;
    EXPECT_EQ(Click(std::string("environmentSelectBtn_") + theme), Result::Covered) << "still over the select control";
  }
}

TEST_F(EnvironmentTest, AStoredValueOtherThanOneStaysLockedAndIsNeverRewritten) {
  store.SetInt("GREEN", 0);
  store.SetInt("RED", 2);
  OpenPanel(10000);
  EXPECT_EQ(store.GetInt("GREEN", -1), 0) << "free, yet the stored value stands";
  EXPECT_EQ(store.GetInt("RED", -1), 2);
  EXPECT_TRUE(PanelCell("GREEN")["locked"]);
  EXPECT_TRUE(PanelCell("RED")["lockPanelShown"]);
  EXPECT_EQ(Click("environmentSelectBtn_RED"), Result::Covered);
}

TEST_F(EnvironmentTest, BuyingOneThemeCoversTheOthersThatAreNoLongerAffordable) {
  OpenPanel(700);
  EXPECT_EQ(PanelCell("BLUE")["lockPanelPlace"], 1);
  ASSERT_EQ(Click("unlockBtn_BLUE"), Result::Clicked);
  // Spent and owned in the click's frame, on disk at once.
  EXPECT_EQ(store.GetInt(CoinManager::PPK_TOTALCOINS, -1), 200);
  EXPECT_EQ(store.GetInt("BLUE", -1), 1);
  EXPECT_FALSE(PanelCell("BLUE")["lockPanelShown"]);
  EXPECT_FALSE(PanelCell("BLUE")["unlockBtnShown"]);
  // Within the same frame the other buttons are still uncovered: the handler refuses them.
  ASSERT_EQ(Click("unlockBtn_GRAY"), Result::Clicked);
  EXPECT_EQ(store.GetInt("GRAY", -1), 0);
  EXPECT_EQ(coins().StoredTotalCoins(), 200);
  Frames(1);
  for (const char* theme : {"GRAY", "YELLOW", "RED"}) EXPECT_EQ(PanelCell(theme)["lockPanelPlace"], 2) << theme;
  EXPECT_EQ(Click("unlockBtn_YELLOW"), Result::Covered);
}

TEST_F(EnvironmentTest, TwoThemesBoughtInARowSpendBothPrices) {
  OpenPanel(1000);
  ASSERT_EQ(Click("unlockBtn_GRAY"), Result::Clicked);
  Frames(1);
  ASSERT_EQ(Click("unlockBtn_RED"), Result::Clicked);
  EXPECT_EQ(store.GetInt(CoinManager::PPK_TOTALCOINS, -1), 0);
  EXPECT_EQ(store.GetInt("GRAY", -1), 1);
  EXPECT_EQ(store.GetInt("RED", -1), 1);
  Frames(1);
  EXPECT_EQ(PanelCell("BLUE")["lockPanelPlace"], 2);
}

TEST_F(EnvironmentTest, ChoosingAThemeStartsTheLevelDressedInIt) {
  store.SetInt("YELLOW", 1);
  OpenPanel(0);
  // The home scene's start has stored its first level; the choice itself stores nothing.
  const int savedLevel = store.GetInt("TARQUEL_SAVED_LEVEL", -1);
  ASSERT_EQ(Click("environmentSelectBtn_YELLOW"), Result::Clicked);
  EXPECT_EQ(IngameManager::EnvironmentType(), YELLOW);
  EXPECT_EQ(store.GetInt("TARQUEL_SAVED_LEVEL", -1), savedLevel) << "the choice is not stored";
  Frames(11);
  EXPECT_EQ(rt->scenes().ActiveSceneName(), "Home") << "0.2 s before the load";
  for (int i = 0; i < 300 && rt->scenes().ActiveSceneName() != "Ingame"; ++i) Frames(1);
  ASSERT_EQ(rt->scenes().ActiveSceneName(), "Ingame");
  Frames(1);
  EXPECT_EQ(pools().GetGroundTopMaterial()->name(), "GroundTop_YELLOW");
}

TEST_F(EnvironmentTest, ClosingBringsTheHomeButtonsBackAndTheNextShowingSlidesInAgain) {
  OpenPanel(0);
  ASSERT_EQ(Click("closeEnvironmentViewBtn"), Result::Clicked);
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_FLOAT_EQ(panel().itemsScrollViewTrans->anchoredPosition.y, 1200.0f);
  Frames(40);
  EXPECT_NEAR(home().playButtonTrans->localScale().x, 1.0f, 1e-3f);
  ASSERT_EQ(Click("playButtonTrans"), Result::Clicked);
  Frames(37);
  ASSERT_TRUE(panel().gameObject().activeSelf());
  EXPECT_GT(panel().itemsScrollViewTrans->anchoredPosition.y, 1100.0f);
  EXPECT_EQ(panel().environmentItemControls.size(), 5u) << "gathered once";
}

// A purchase survives a kill right after the click: the child buys a theme on a store file, reports,
// and waits to be killed; the file then holds the spent coins and the ownership.
TEST(EnvironmentPurchase, SurvivesAKillRightAfterTheClick) {
  testsupport::TempDir dir;
  const std::filesystem::path file = dir.path() / "prefs.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    platform::PreferenceStore prefs = platform::PreferenceStore::Open(file);
    prefs.SetInt(CoinManager::PPK_TOTALCOINS, 500);
    if (!prefs.Save()) _exit(10);
    // The game as a player has it: the home screen, its play button, the panel's unlock button.
    auto host = testsupport::MakeTestHost(prefs);
    if (!host || !host->Start("Home")) _exit(11);
    for (int i = 0; i < 70; ++i) host->Step();
    if (host->ui().TryClick("playButtonTrans") != Result::Clicked) _exit(12);
    for (int i = 0; i < 90; ++i) host->Step();
    if (host->ui().TryClick("unlockBtn_BLUE") != Result::Clicked) _exit(13);
    const char done = 1;
    if (write(fds[1], &done, 1) != 1) _exit(14);
    for (;;) pause();
  }
  close(fds[1]);
  char done = 0;
  const ssize_t got = read(fds[0], &done, 1);
  close(fds[0]);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1) << "the child ended early, status " << status;
  auto reopened = platform::PreferenceStore::TryOpen(file);
  ASSERT_TRUE(reopened) << reopened.error().message;
  EXPECT_EQ(reopened->GetInt(CoinManager::PPK_TOTALCOINS, -1), 0);
  EXPECT_EQ(reopened->GetInt("BLUE", -1), 1);
}

}  // namespace
}  // namespace selectiontest
