// The game played for real: scripted headless runs of the executable, from the home screen's play
// button (or straight into "Ingame") to a cleared pack, a revive bought with a watched video, a
// final game over and a completed level, read back from the runner's report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// A launch up the field from the piece (which the aim anchors at wherever the finger goes down):
// pull the finger down the screen, `side` pixels to the right to send the piece up and to the left,
// and let go. `pull` is in pixels below the press.
nlohmann::json Launch(int frame, int pull, int side = 0) {
  return nlohmann::json::array({{{"frame", frame}, {"pointer", "down"}, {"x", 270}, {"y", 300}},
                                {{"frame", frame + 2}, {"pointer", "move"}, {"x", 270 + side}, {"y", 300 - pull}},
                                {{"frame", frame + 10}, {"pointer", "up"}}});
}

// From the home screen: play at frame 60; the in-game scene is running by frame 80.
constexpr int kPlayClick = 60;
constexpr int kFirstLaunch = 120;
// Frames from the play click until the environment panel has opened and slid in (0.6 s + 0.75 s).
constexpr int kPanelFrames = 90;
// A pull that sends the piece up and a little to the left, through the first tiles of either pack
// of level 1 (the solver finds that launch clearing both at every force the level draws), and one
// too weak to reach any tile: the piece rests at once and the fall check ends the run a second later.
constexpr int kGoodPull = 150;
constexpr int kGoodSide = 48;
constexpr int kWeakPull = 15;

struct PlayedGameTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("played-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the executable headless with `script` for `frames` frames; returns its report.
  nlohmann::json Play(const nlohmann::json& script, int frames, const std::string& args) {
    const fs::path scriptFile = dir / "script.json", report = dir / "report.json", data = dir / "data";
    fs::remove_all(data);
    fs::remove(report);
    std::ofstream(scriptFile) << script.dump();
    const std::string command = std::string(DOMINOES_EXE) + " --headless --seed 1 --frames " + std::to_string(frames) +
                                " --data-dir " + data.string() + " --script " + scriptFile.string() + " --report " +
                                report.string() + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    std::ifstream in(report);
    if (!in) {
      ADD_FAILURE() << "no report\n" << output;
      return nlohmann::json::object();
    }
    return nlohmann::json::parse(in);
  }
  /// Play on the home screen, then the GREEN theme once the environment panel has slid in; the
  /// events follow, kPanelFrames later than written, as do the run's frames in Play.
  static nlohmann::json FromHome(nlohmann::json events) {
    nlohmann::json script = nlohmann::json::array({{{"frame", kPlayClick}, {"click", "playButtonTrans"}},
                                                   {{"frame", kPlayClick + kPanelFrames}, {"click", "environmentSelectBtn_GREEN"}}});
    for (auto& e : events) {
      e["frame"] = e["frame"].get<int>() + kPanelFrames;
      script.push_back(e);
    }
    return script;
  }
};

TEST_F(PlayedGameTest, ALaunchFromTheHomeScreenClearsTheFirstPackOfLevelOne) {
  const nlohmann::json r = Play(FromHome(Launch(kFirstLaunch, kGoodPull, kGoodSide)), 450 + kPanelFrames, "--ads never");
  EXPECT_EQ(r["scene"], "Ingame");
  EXPECT_EQ(r["state"]["level"], 1);
  EXPECT_GE(r["state"]["currentSolvedDominoPack"].get<int>(), 1);
  EXPECT_EQ(r["state"]["ingameState"], "Ingame_Playing");
}

TEST_F(PlayedGameTest, AFailedRunIsRevivedOnlyByAVideoWatchedToTheEnd) {
  struct Case {
    const char* name;
    int closeAt;  // the video appears about frame 285 and counts down 300 frames
    bool revived;
  };
  const Case cases[] = {{"watched to the end", 640, true}, {"closed early", 400, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json events = Launch(kFirstLaunch, kWeakPull);
    events.push_back({{"frame", 270}, {"click", "reviveBtnTrans"}});
    events.push_back({{"frame", c.closeAt}, {"click", "testVideoCloseBtn"}});
    const nlohmann::json r = Play(FromHome(events), 660 + kPanelFrames, "--ads always");
    EXPECT_EQ(r["state"]["isRevived"], c.revived);
    // Unrevived, the revive screen's countdown may or may not have run out by the end.
    EXPECT_EQ(r["state"]["ingameState"] == "Ingame_Playing", c.revived) << r["state"]["ingameState"];
  }
}

TEST_F(PlayedGameTest, WithoutAVideoAFailedRunIsOver) {
  const nlohmann::json r = Play(FromHome(Launch(kFirstLaunch, kWeakPull)), 300 + kPanelFrames, "--ads never");
  EXPECT_EQ(r["state"]["ingameState"], "Ingame_GameOver");
  EXPECT_EQ(r["state"]["isRevived"], false);
  EXPECT_EQ(r["state"]["playerState"], "Player_Died");
}

TEST_F(PlayedGameTest, CompletingALevelRaisesTheSavedLevelByOne) {
  // Straight into "Ingame", so nothing but the session reads or writes the saved level. Level 1
  // has two packs; each is cleared by one good launch, the second once the piece is back (the
  // first pack, a long hairpin for this seed, rests and the next is in well before frame 600).
  nlohmann::json events = Launch(30, kGoodPull, kGoodSide);
  for (auto& e : Launch(600, kGoodPull, kGoodSide)) events.push_back(e);
  const nlohmann::json r = Play(events, 1000, "--scene Ingame --ads never --set-pref TARQUEL_SAVED_LEVEL=1");
  EXPECT_EQ(r["state"]["level"], 1);
  EXPECT_EQ(r["state"]["ingameState"], "Ingame_CompletedLevel");
  EXPECT_EQ(r["state"]["currentSolvedDominoPack"], r["state"]["totalDominoPack"]);
  EXPECT_EQ(r["prefs"]["TARQUEL_SAVED_LEVEL"], 2);
}

}  // namespace
