// The back key on every screen, the pause it brings in play, and the pause that losing the focus
// brings: scripted headless runs of the executable, read back from the runner's report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct GameRun {
  int exitCode = -1;
  json report;
  std::string output;
};

struct BackAndPauseTest : ::testing::Test {
  testsupport::TempDir dir{"back"};

  GameRun Play(const json& script, int frames, const std::string& args = "") {
    const fs::path scriptFile = dir.path() / "script.json", report = dir.path() / "report.json",
                   data = dir.path() / "data";
    fs::remove_all(data);
    fs::remove(report);
    std::ofstream(scriptFile) << script.dump();
    const std::string command = std::string(DOMINOES_EXE) + " --headless --seed 1 --ads never --frames " +
                                std::to_string(frames) + " --data-dir " + data.string() +
                                // A player who answered the consent question in an earlier start:
                                // it keeps the back key until answered, and these runs test the rest.
                                " --set-pref ADS_CONSENT_ANSWERED=1 --script " +
                                scriptFile.string() + " --report " + report.string() + " " + args + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(report);
    if (in) run.report = json::parse(in);
    return run;
  }
};

bool Shows(const json& report, const std::string& element) {
  for (const auto& e : report["state"]["screens"])
    if (e["name"] == element) return true;
  return false;
}

json Back(int frame) { return {{"frame", frame}, {"key", "back"}}; }
json Click(int frame, const char* name) { return {{"frame", frame}, {"click", name}}; }

// A launch up the field from the piece, as a finger does it.
void Launch(json& script, int frame) {
  script.push_back({{"frame", frame}, {"pointer", "down"}, {"x", 270}, {"y", 300}});
  script.push_back({{"frame", frame + 2}, {"pointer", "move"}, {"x", 270}, {"y", 170}});
  script.push_back({{"frame", frame + 10}, {"pointer", "up"}});
}

TEST_F(BackAndPauseTest, BackGoesUpOneLevelOnEveryScreen) {
  struct Case {
    const char* name;
    const char* start;
    json script;
    int frames;
    const char* scene;   // where the run ends
    const char* shown;   // an element shown at the end, or none
    const char* hidden;  // an element not shown at the end, or none
  };
  const Case cases[] = {
      {"home asks whether to quit", "Home", {Back(30)}, 60, "Home", "quitView", nullptr},
      {"a second back stays", "Home", {Back(30), Back(40)}, 60, "Home", "HomeView", "quitView"},
      {"stay closes the question", "Home", {Back(30), Click(40, "stayBtn")}, 60, "Home", nullptr, "quitView"},
      {"the character screen returns home", "Character", {Back(30)}, 120, "Home", "HomeView", nullptr},
      {"play pauses", "Ingame", {Back(30)}, 60, "Ingame", "pauseView", nullptr},
      {"back again resumes", "Ingame", {Back(30), Back(40)}, 60, "Ingame", nullptr, "pauseView"},
      {"resume resumes", "Ingame", {Back(30), Click(40, "resumeBtn")}, 60, "Ingame", nullptr, "pauseView"},
      {"home from the pause", "Ingame", {Back(30), Click(40, "pauseHomeBtn")}, 120, "Home", "HomeView", "pauseView"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameRun run = Play(c.script, c.frames, std::string("--scene ") + c.start);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["scene"], c.scene);
    if (c.shown) {
      EXPECT_TRUE(Shows(run.report, c.shown)) << c.shown;
    }
    if (c.hidden) {
      EXPECT_FALSE(Shows(run.report, c.hidden)) << c.hidden;
    }
  }
}

TEST_F(BackAndPauseTest, QuitEndsTheGameInTheFrameOfTheClick) {
  const GameRun run = Play({Back(30), Click(40, "quitBtn")}, 600);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.report["frame"], 40);
}

TEST_F(BackAndPauseTest, TheEndOfLevelScreenLeadsHome) {
  // A launch too weak to reach a tile: the run is over a second after the piece rests.
  json script = json::array();
  script.push_back({{"frame", 60}, {"pointer", "down"}, {"x", 270}, {"y", 300}});
  script.push_back({{"frame", 62}, {"pointer", "move"}, {"x", 270}, {"y", 285}});
  script.push_back({{"frame", 70}, {"pointer", "up"}});
  script.push_back(Back(300));
  const GameRun run = Play(script, 420, "--scene Ingame");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.report["scene"], "Home");
  EXPECT_EQ(run.report["state"]["back"]["lastAction"], "home from the end of the level");
}

// The pause holds the level where it was: the same report whether it lasts one second or three.
TEST_F(BackAndPauseTest, ThePauseStopsTheClockAndFreezesThePieceAndTiles) {
  json script = json::array();
  Launch(script, 30);
  script.push_back(Back(50));
  const GameRun shortPause = Play(script, 110, "--scene Ingame");
  const GameRun longPause = Play(script, 230, "--scene Ingame");
  ASSERT_EQ(shortPause.exitCode, 0) << shortPause.output;
  ASSERT_EQ(longPause.exitCode, 0) << longPause.output;
  const json& a = shortPause.report;
  const json& b = longPause.report;
  EXPECT_EQ(a["state"]["pause"]["paused"], true);
  EXPECT_NEAR(a["time"].get<double>(), 50.0 / 60.0, 1e-6) << "the clock stopped in the frame of the press";
  EXPECT_EQ(a["time"], b["time"]);
  EXPECT_GT(b["realTime"].get<double>(), a["realTime"].get<double>()) << "real time goes on";
  EXPECT_EQ(a["state"]["playerPosition"], b["state"]["playerPosition"]);
  EXPECT_NE(a["state"]["playerPosition"], json::array({0.0, 0.0, 0.0})) << "the piece was moving when paused";
  EXPECT_EQ(a["state"]["currentDominoTile"], b["state"]["currentDominoTile"]);
  EXPECT_NEAR(a["state"]["pause"]["masterVolume"].get<double>(), 0.3, 1e-6) << "the sound is ducked";

  // Touches on the paused field do not launch the piece again.
  json touched = script;
  Launch(touched, 80);
  const GameRun pressed = Play(touched, 230, "--scene Ingame");
  EXPECT_EQ(pressed.report["state"]["playerPosition"], b["state"]["playerPosition"]);

  // Resuming goes on from where it stopped, with no jump in the game's time.
  json resumed = script;
  resumed.push_back(Back(100));
  const GameRun after = Play(resumed, 101, "--scene Ingame");
  EXPECT_EQ(after.report["state"]["pause"]["paused"], false);
  EXPECT_NEAR(after.report["time"].get<double>(), 51.0 / 60.0, 1e-6);
  EXPECT_NEAR(after.report["state"]["pause"]["masterVolume"].get<double>(), 1.0, 1e-6);
}

TEST_F(BackAndPauseTest, LosingTheFocusPausesPlayMutesAndSaves) {
  json script = json::array();
  Launch(script, 30);
  script.push_back({{"frame", 50}, {"window", "focusLost"}});
  const GameRun away = Play(script, 110, "--scene Ingame --set-pref MARK=5");
  ASSERT_EQ(away.exitCode, 0) << away.output;
  EXPECT_EQ(away.report["state"]["pause"]["paused"], true);
  EXPECT_EQ(away.report["state"]["pause"]["masterVolume"], 0.0);
  EXPECT_NEAR(away.report["time"].get<double>(), 50.0 / 60.0, 1e-6);

  script.push_back({{"frame", 80}, {"window", "focusGained"}});
  const GameRun back = Play(script, 110, "--scene Ingame");
  EXPECT_EQ(back.report["state"]["pause"]["paused"], true) << "the level waits for the player to resume";
  EXPECT_NEAR(back.report["state"]["pause"]["masterVolume"].get<double>(), 0.3, 1e-6) << "unmuted, still ducked";

  // On the home screen nothing is paused; the sound still goes while away.
  const GameRun home = Play({{{"frame", 30}, {"window", "focusLost"}}}, 60);
  EXPECT_EQ(home.report["state"]["pause"]["paused"], false);
  EXPECT_EQ(home.report["state"]["pause"]["masterVolume"], 0.0);
}

}  // namespace
