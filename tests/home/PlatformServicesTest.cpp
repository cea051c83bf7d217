/*
 * Boots the home scene through its fixture and checks the consent popup and the leaderboard
 * button, then tests the score store and the game service without a scene. In the scene tests,
 * Boot or Reenter starts the scene, Seconds and Frames let delayed work happen, and Click acts on
 * a named button; the results are read from the ads, browser and games doubles. The store tests
 * work on a file in a temporary directory, so that closing and reopening shows what reached the
 * disk.
 */
#include <fstream>

#include "../support/TempDir.h"
#include "HomeFixture.h"
#include "platform/core/Log.h"
#include "services/PreferenceKey.h"

namespace hometest {
namespace {

using PlatformServicesTest = HomeTest;

// The object has to exist while the popup is hidden too, since the tests read its active state
// after it closes.
platform::GameObject& Popup(HomeViewController& home) { return *home.gameObject().Find("gdprPopup"); }

TEST_F(PlatformServicesTest, TheConsentQuestionComesBackUntilAnsweredAndNeverAfter) {
  Boot("always", /*answer=*/false);
  EXPECT_TRUE(Popup(home()).activeInHierarchy());
  EXPECT_EQ(ui->TryClick("playButtonTrans"), platform::ui::UiSystem::ClickResult::Covered) << "the popup covers the screen";
  Reenter();
  EXPECT_TRUE(Popup(home()).activeInHierarchy()) << "unanswered: asked at every start of the scene";
  Click("gdprLearnMoreBtn");
  ASSERT_EQ(browser->OpenedUrls().size(), 1u);
  EXPECT_EQ(browser->OpenedUrls()[0], PlatformServicesController::instance->privacyPolicyLink);
  EXPECT_TRUE(Popup(home()).activeInHierarchy()) << "learn more leaves the question open";
  Click("gdprNoBtn");
  EXPECT_FALSE(Popup(home()).activeInHierarchy());
  EXPECT_TRUE(ads->ConsentAnswered());
  EXPECT_FALSE(ads->ConsentGiven());
  // This boot relies on the answer saved by the No click, so the popup must stay closed and the
  // play button, covered before, can be clicked.
  Boot();
  EXPECT_FALSE(Popup(home()).activeInHierarchy()) << "answered in an earlier start";
  EXPECT_TRUE(ads->initialized());
  Click("playButtonTrans");
}

TEST_F(PlatformServicesTest, APostBeforeSignInIsLostAndTheButtonPostsTheSavedLevelThenOpensTheBoards) {
  // Stored before Boot, because the start posts whatever level is saved at that moment.
  store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, 9);
  Boot();
  EXPECT_FALSE(games->IsSignedIn()) << "signing in takes a moment";
  // Long enough for the start's own post but shorter than the sign-in, so the submission is
  // recorded with kept false.
  Seconds(0.5);
  ASSERT_EQ(games->Submissions().size(), 1u);
  EXPECT_EQ(games->Submissions()[0].score, 9);
  EXPECT_FALSE(games->Submissions()[0].kept) << "posted before the sign-in finished";
  Seconds(2);
  ASSERT_TRUE(games->IsSignedIn());
  Click("leaderBoardTrans");
  EXPECT_FALSE(games->IsShowingLeaderboards());
  // Real seconds: the post after 0.1, the boards after 0.2, so the post goes first.
  Frames(7);
  ASSERT_EQ(games->Submissions().size(), 2u);
  EXPECT_TRUE(games->Submissions()[1].kept);
  EXPECT_FALSE(games->IsShowingLeaderboards());
  // At 60 frames a second, 7 frames are about 0.117 s and 13 are about 0.217 s, which puts the two
  // checks on either side of the 0.2 s delay.
  Frames(6);
  EXPECT_TRUE(games->IsShowingLeaderboards());
  const nlohmann::json rows = State()["gameServices"]["rows"];
  bool ownMarked = false;
  for (const auto& row : rows)
    if (row["own"].get<bool>()) {
      ownMarked = true;
      EXPECT_EQ(row["score"], "9");
      EXPECT_EQ(row["player"], games->def().localPlayer);
    }
  EXPECT_TRUE(ownMarked) << rows.dump();
  EXPECT_GT(rows.size(), 3u) << "seeded rivals fill the board";
  EXPECT_EQ(ui->TryClick("playButtonTrans"), platform::ui::UiSystem::ClickResult::Covered);
  Click("leaderboardsCloseBtn");
  EXPECT_FALSE(games->IsShowingLeaderboards());
}

TEST_F(PlatformServicesTest, WithNoSavedLevelTheScorePostedIsZero) {
  Boot();
  Seconds(0.5);
  ASSERT_FALSE(games->Submissions().empty());
  EXPECT_EQ(games->Submissions()[0].score, 0) << "read before the backdrop stores its first level";
}

TEST_F(PlatformServicesTest, ASignedInPlayerIsNotAskedAgainAndTheLevelIsPostedAnyway) {
  Boot();
  Seconds(2);
  ASSERT_TRUE(games->IsSignedIn());
  Reenter();
  Seconds(0.5);
  // One post comes from Boot and one from Reenter. The second is kept after the same half second
  // that lost the first, because the sign-in outlives the scene.
  ASSERT_GE(games->Submissions().size(), 2u);
  EXPECT_TRUE(games->Submissions().back().kept);
  EXPECT_EQ(games->Submissions().back().score, 5);
}

TEST(LeaderboardStoreTest, KeepsEachPlayersBestOnDiskAndRanksTiesByName) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "leaderboards.db";
  {
    // The inner scope closes this store, so the reads below come from the file.
    auto store = platform::LeaderboardStore::Open(file);
    ASSERT_TRUE(store.Submit("B", "Cleo", 7));
    ASSERT_TRUE(store.Submit("B", "Abe", 7));
    ASSERT_TRUE(store.Submit("B", "Cleo", 3));  // lower: kept as 7
    ASSERT_TRUE(store.Submit("B", "Dora", 12));
    // If boards were mixed, this 100 would take first place on "B".
    ASSERT_TRUE(store.Submit("Other", "Abe", 100));
    // The name contains SQL syntax and must be stored as plain text.
    ASSERT_TRUE(store.Submit("B", "Robert'); DROP TABLE scores;--", 1));
  }
  auto store = platform::LeaderboardStore::Open(file);
  const auto top = store.Top("B", 3);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].player, "Dora");
  EXPECT_EQ(top[1].player, "Abe");
  EXPECT_EQ(top[1].score, 7);
  EXPECT_EQ(top[2].player, "Cleo");
  EXPECT_EQ(top[2].rank, 3);
  const auto odd = store.RowOf("B", "Robert'); DROP TABLE scores;--");
  ASSERT_TRUE(odd);
  // The rank counts the whole board, so it is 4 although Top was cut at three rows.
  EXPECT_EQ(odd->rank, 4);
  EXPECT_FALSE(store.RowOf("B", "Nobody"));
}

TEST(LeaderboardStoreTest, ADamagedFileIsSetAsideAndTheBoardsStartAfresh) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "leaderboards.db";
  // The temporary stream closes at the end of the statement, so the text is on disk before Open
  // reads it.
  std::ofstream(file) << "this is not a database, it is a note about leaderboards";
  platform::ScopedLogCapture log;
  auto store = platform::LeaderboardStore::Open(file);
  EXPECT_TRUE(log.Contains("is damaged")) << log.Text();
  EXPECT_FALSE(store.HasScores("TheLastLevel"));
  EXPECT_TRUE(store.Submit("TheLastLevel", "You", 4));
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    aside += e.path().filename().string().rfind("leaderboards.db.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(platform::LeaderboardStore::Open(file).Top("TheLastLevel", 5).size(), 1u) << "the fresh file works";
}

TEST(GameServicesTest, RivalsAreSeededOnlyIntoAnEmptyBoardAndUnknownBoardsRefuseScores) {
  platform::Time time;
  platform::GameServicesDef def;
  // With no delay, SignIn completes at once and the clock need not advance.
  def.signInSeconds = 0;
  def.leaderboards = {{"TheLastLevel", "Levels"}};
  def.seededRivals = {{"Ann", 4}, {"Ben", 2}};
  auto store = platform::LeaderboardStore::InMemory();
  ASSERT_TRUE(store.Submit("TheLastLevel", "Zed", 1));
  platform::GameServicesService service(std::move(store), time, def);
  EXPECT_EQ(service.leaderboards().Top("TheLastLevel", 10).size(), 1u) << "a board with scores is left alone";
  service.SignIn();
  ASSERT_TRUE(service.IsSignedIn());
  service.SubmitScore("Elsewhere", 3);
  // The player is signed in here, so the refusal comes from the unknown board.
  EXPECT_FALSE(service.Submissions().back().kept);
  service.SubmitScore("TheLastLevel", 3);
  EXPECT_TRUE(service.Submissions().back().kept);

  platform::GameServicesService fresh(platform::LeaderboardStore::InMemory(), time, def);
  EXPECT_EQ(fresh.leaderboards().Top("TheLastLevel", 10).size(), 2u);
}

}  // namespace
}  // namespace hometest
