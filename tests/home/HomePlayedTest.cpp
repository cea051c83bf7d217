// The home scene played for real through the executable, as every check from outside drives it:
// scripted headless runs sharing one data folder, one start of the application each.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include "../support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the real executable in separate processes, so nothing but the data folder carries over from
// one run to the next. What a later run finds was therefore written to disk by an earlier one.
struct HomePlayedTest : ::testing::Test {
  testsupport::TempDir dir{"home-played"};
  // Numbers the script and report files, so a run that writes no report cannot be mistaken for the
  // one before it.
  int runs = 0;

  /// One start: `script` is a JSON list of events (may be empty); returns the report.
  nlohmann::json Run(const std::string& script, int frames, const std::string& extra = "") {
    const std::string n = std::to_string(++runs);
    const fs::path scriptFile = dir.path() / ("s" + n + ".json");
    const fs::path report = dir.path() / ("r" + n + ".json");
    std::ofstream(scriptFile) << (script.empty() ? "[]" : script);
    // The data folder is the same for each run of a test, and error output is merged into the pipe
    // so that a failure message can show it.
    const std::string command = std::string(DOMINOES_EXE) + " --headless --frames " + std::to_string(frames) +
                                " --data-dir " + (dir.path() / "data").string() + " --script " + scriptFile.string() +
                                " --report " + report.string() + " " + extra + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    // The output has been read to its end by now; waiting first could block both sides once the
    // pipe was full. The result is a wait status, which is why it is unpacked before it is
    // compared with 0.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << output;
    std::ifstream in(report);
    // A missing report gives an empty object, and text that does not parse gives a discarded value
    // instead of an exception at this point. The exit status above has its own check.
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in, nullptr, false);
  }
};

// The panel is reachable once the bottom row has risen; its claim button once the panel slid in.
constexpr const char* kClaim = R"([{"frame": 40, "click": "rewardBtnTrans"}, {"frame": 120, "click": "claimBtn"}])";

TEST_F(HomePlayedTest, ConsentIsAskedUntilAnsweredAndTheDailyRewardCountsFromTheStoredTime) {
  // Five frames with an empty script leave the question unanswered, so the next start has to ask
  // it again.
  nlohmann::json r = Run("", 5, "--clock 2026:12:24:10:0:0");
  EXPECT_TRUE(r["state"]["consent"]["popupShown"].get<bool>());

  r = Run(R"([{"frame": 2, "click": "gdprYesBtn"}, {"frame": 40, "click": "rewardBtnTrans"},
              {"frame": 120, "click": "claimBtn"}])",
          180, "--clock 2026:12:24:10:0:0");
  EXPECT_FALSE(r["state"]["consent"]["popupShown"].get<bool>());
  EXPECT_EQ(r["prefs"]["TOTALCOINS"], 50) << "DAY 1's coins";
  EXPECT_EQ(r["state"]["dailyReward"]["currentIndex"], 1);
  EXPECT_FALSE(r["state"]["dailyReward"]["IsRewardAvailable"].get<bool>());
  const std::string countdown = r["state"]["dailyReward"]["claimText"];
  EXPECT_EQ(countdown.substr(0, 6), "23:59:") << countdown;
  // Stored by the claim a little after 10:00:00. The next run reuses its time of day:
  // "2026:12:24:" is 11 characters long, so substr(11) turns "2026:12:24:10:0:2" into "10:0:2",
  // which is then put behind the previous day's date.
  const std::string day2 = r["prefs"]["TIME_DAY_2"];
  EXPECT_EQ(day2.rfind("2026:12:24:10:0:", 0), 0u) << day2;

  // Next start: no question, ads at once. The same moment, with DAY 2's stored time moved back
  // a day, finds DAY 2 claimable.
  r = Run(R"([{"frame": 40, "click": "rewardBtnTrans"}])", 130,
          "--clock 2026:12:24:10:0:0 --set-pref TIME_DAY_2=2026:12:23:" + day2.substr(11));
  EXPECT_FALSE(r["state"]["consent"]["popupShown"].get<bool>());
  EXPECT_TRUE(r["state"]["consent"]["adsInitialized"].get<bool>());
  EXPECT_EQ(r["state"]["dailyReward"]["currentIndex"], 1);
  EXPECT_TRUE(r["state"]["dailyReward"]["IsRewardAvailable"].get<bool>());
  EXPECT_EQ(r["state"]["dailyReward"]["claimText"], "CLAIM");
}

TEST_F(HomePlayedTest, NineClaimsOnNineDaysStartTheRowAgain) {
  // Saying no is an answer too. It gets the popup out of the way, so the claim script can press
  // the home buttons in the later starts.
  Run(R"([{"frame": 2, "click": "gdprNoBtn"}])", 3, "--clock 2026:12:1:10:0:0");
  int coins = 0;
  for (int day = 1; day <= 9; ++day) {
    // Each start is dated one day after the last and claims at the same frame, so a full day has
    // passed since the stored time when the press comes.
    const nlohmann::json r = Run(kClaim, 130, "--clock 2026:12:" + std::to_string(day) + ":10:0:0");
    // A press that claims nothing leaves the total as it was, so this names the day that failed
    // instead of leaving it to the sum at the end.
    ASSERT_GT(r["prefs"]["TOTALCOINS"].get<int>(), coins) << "day " << day;
    coins = r["prefs"]["TOTALCOINS"].get<int>();
    if (day == 9) {
      EXPECT_EQ(r["state"]["dailyReward"]["currentIndex"], 0);
      EXPECT_EQ(r["state"]["dailyReward"]["claimText"], "CLAIM") << "DAY 1 again, at once";
      for (const auto& claimed : r["state"]["dailyReward"]["claimed"]) EXPECT_FALSE(claimed.get<bool>());
    }
  }
  // The nine days come to 1750 coins. An exact total also rules out a day paid twice.
  EXPECT_EQ(coins, 50 + 75 + 100 + 125 + 150 + 200 + 250 + 300 + 500);
}

TEST_F(HomePlayedTest, SoundOffSurvivesARestartAndTheLeaderboardShowsThePostedLevel) {
  nlohmann::json r = Run(R"([{"frame": 2, "click": "gdprYesBtn"}, {"frame": 70, "click": "settingBtnTrans"},
                              {"frame": 130, "click": "soundOnBtn"}])",
                         140);
  // The next run passes no sound setting, so the "off" face it shows has to come from this stored
  // 0.
  EXPECT_EQ(r["prefs"]["SOUND_KEY"], 0);
  EXPECT_EQ(r["state"]["home"]["soundFace"], "off");
  EXPECT_EQ(r["state"]["home"]["settingButtonTurn"], -1);

  // Sets the saved level to 12 from outside, so a posted score of 12 can be traced to the stored
  // level.
  r = Run(R"([{"frame": 120, "click": "leaderBoardTrans"}])", 150, "--set-pref TARQUEL_SAVED_LEVEL=12");
  EXPECT_EQ(r["state"]["home"]["soundFace"], "off");
  const nlohmann::json& games = r["state"]["gameServices"];
  EXPECT_TRUE(games["leaderboardsOpen"].get<bool>());
  EXPECT_EQ(games["lastSubmittedScore"], 12);
  EXPECT_TRUE(games["submissions"].back()["kept"].get<bool>());
  // The submitted score is a number but the score in a row is text, hence the comparison with
  // "12". The player's own row must carry it; another player's row with that score does not count.
  bool own = false;
  for (const auto& row : games["rows"]) own = own || (row["own"].get<bool>() && row["score"] == "12");
  EXPECT_TRUE(own) << games.dump();
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "leaderboards.db"));
}

}  // namespace
