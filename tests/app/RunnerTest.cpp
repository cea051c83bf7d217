/*
 * Runs the built executable through a shell and judges it by exit code, by printed text and by the
 * JSON report it writes. The fixture gives each test its own temporary folder for scripts, reports
 * and the preference store, so a second run in the same test sees what the first one saved. Script
 * parsing is also checked in-process, by calling the parser directly and reading its events or
 * error message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

#include "app/Options.h"
#include "platform/store/PreferenceStore.h"
#include "app/Script.h"

namespace fs = std::filesystem;

namespace {

// exitCode is -1 when the process did not exit by itself, such as after a signal, so a crash can't
// pass for the 0 or 2 the tests expect.
struct RunResult {
  int exitCode;
  std::string output;
};

// Runs the real executable, as every check from outside does.
RunResult RunGame(const std::string& args) {
  // The shell splits args at spaces, so a path containing one would break into several arguments.
  // Standard error is folded in because the tests look for messages without caring which stream
  // carried them.
  const std::string command = std::string(DOMINOES_EXE) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  // Reached only after the read loop has seen end of file; pclose then waits for the child and
  // returns its wait status, which still has to be unpacked.
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

struct RunnerTest : ::testing::Test {
  // The process id and test name keep tests that run side by side out of each other's folders. The
  // name is available here because the fixture is constructed while its test is already current.
  fs::path dir = fs::temp_directory_path() / ("runner-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game is started with the path.
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    // A missing or malformed report makes parse throw, which fails the test.
    return nlohmann::json::parse(in);
  }
};

TEST_F(RunnerTest, ReportsFrameTimesSceneStoreAndStateAfterAScript) {
  // One press, one move and one release: the report should count a single press and release, and
  // the last held position should be the move's (100, 200), not the press's (270, 300).
  const fs::path script = Write("s.json", R"([
    {"frame": 10, "pointer": "down", "x": 270, "y": 300},
    {"frame": 12, "pointer": "move", "x": 100, "y": 200},
    {"frame": 20, "pointer": "up"}])");
  const RunResult run = RunGame("--headless --scene Demo --frames 120 --seed 7 --data-dir " + dir.string() +
                          " --set-pref TOTALCOINS=250 --set-pref NAME=abc --set-pref NEG=-3 --script " + script.string() +
                          " --report " + (dir / "r.json").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const nlohmann::json r = ReadJson(dir / "r.json");
  EXPECT_EQ(r["frame"], 120);
  // 120 frames at a fixed 1/60 s step make 2.0 s, however long the run really took.
  EXPECT_NEAR(r["time"].get<double>(), 2.0, 1e-9);
  EXPECT_NEAR(r["realTime"].get<double>(), 2.0, 1e-9);
  EXPECT_EQ(r["scene"], "Demo");
  EXPECT_EQ(r["prefs"]["TOTALCOINS"], 250);
  EXPECT_EQ(r["prefs"]["NAME"], "abc");
  EXPECT_EQ(r["prefs"]["NEG"], -3);
  EXPECT_EQ(r["state"]["demo"]["presses"], 1);
  EXPECT_EQ(r["state"]["demo"]["releases"], 1);
  EXPECT_EQ(r["state"]["demo"]["lastHeld"], nlohmann::json::array({100.0, 200.0}));
  EXPECT_EQ(r["state"]["demo"]["seconds"], 1);
  EXPECT_TRUE(fs::exists(dir / "prefs.db")) << "the store lives in the data folder";

  // The store written by the first run is there for the next one.
  const RunResult again = RunGame("--headless --scene Demo --frames 1 --data-dir " + dir.string() + " --report " +
                            (dir / "r2.json").string());
  ASSERT_EQ(again.exitCode, 0) << again.output;
  // This run passes no --set-pref, so 250 can only have come from the saved store.
  EXPECT_EQ(ReadJson(dir / "r2.json")["prefs"]["TOTALCOINS"], 250);
}

TEST_F(RunnerTest, BadInputIsNamedAndExitsWithTwo) {
  // The first event is valid and the second has an unknown field, so the expected "event 1" also
  // pins that events are counted from zero.
  const fs::path bad = Write("bad.json", R"([{"frame": 3, "pointer": "down", "x": 1, "y": 2}, {"frame": 4, "wave": 1}])");
  struct Case {
    std::string args;
    std::string expected;
  };
  const Case cases[] = {{"--bogus", "unknown option '--bogus'"},
                        {"--frames many", "--frames"},
                        {"--screen 540by960", "--screen"},
                        {"--headless --scene Nowhere --frames 1", "Nowhere"},
                        {"--headless --frames 1 --script " + bad.string(), "event 1"},
                        {"--headless --frames 1 --ads sometimes", "--ads"}};
  for (const Case& c : cases) {
    const RunResult run = RunGame(c.args + " --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.args << "\n" << run.output;
  }
}

// Keys and values of any bytes (a damaged file, --set-pref from a shell) stay in the store from run
// to run: every run writes its report with them, escaped, and goes on.
TEST_F(RunnerTest, AStoreOfAnyBytesIsReportedEscapedRunAfterRun) {
  {
    // The inner block destroys this store before the game opens the same file.
    platform::PreferenceStore store = platform::PreferenceStore::Open(dir / "prefs.db");
    // None of these are valid UTF-8: 0xFF and 0xFE never occur in it, 0xC3 needs a continuation
    // byte where "(" stands, and the 0x80 below continues nothing. JSON text must be UTF-8, so
    // they can't be written raw.
    store.SetString("\xff\xfe", "\xc3(");
    store.SetInt("ok\x80", 7);
    store.SetString("TIME_DAY_1", "plain");
    ASSERT_TRUE(store.Save());
  }
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const RunResult r = RunGame("--headless --scene Demo --frames 2 --data-dir " + dir.string() + " --report " +
                                (dir / "r.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json prefs = ReadJson(dir / "r.json")["prefs"];
    // After parsing, the key is plain text: a backslash, then xFF, and so on.
    EXPECT_EQ(prefs["\\xFF\\xFE"], "\\xC3(");
    EXPECT_EQ(prefs["ok\\x80"], 7);
    EXPECT_EQ(prefs["TIME_DAY_1"], "plain");
  }
  // Printed to standard output as well.
  const RunResult printed = RunGame("--headless --scene Demo --frames 1 --data-dir " + dir.string());
  ASSERT_EQ(printed.exitCode, 0) << printed.output;
  // The raw JSON is searched here, where each backslash is itself escaped; two in the output take
  // four in this literal.
  EXPECT_NE(printed.output.find("\\\\xFF\\\\xFE"), std::string::npos) << printed.output;
}

TEST_F(RunnerTest, HelpListsEveryOption) {
  const RunResult run = RunGame("--help");
  ASSERT_EQ(run.exitCode, 0);
  for (const char* option : {"--headless", "--scene", "--frames", "--seed", "--data-dir", "--set-pref", "--screen",
                             "--script", "--report", "--screenshot", "--ads", "--version"})
    EXPECT_NE(run.output.find(option), std::string::npos) << option;
  // Searching backwards from position 0 can match only there, so this tests that the output starts
  // with the text.
  EXPECT_EQ(RunGame("--version").output.rfind("dominoes ", 0), 0u);
}

TEST(ScriptTest, EventsAreSortedByFrameAndCheckedField) {
  // Frames are given as 5, 2, 3 and must come out as 2, 3, 5: the pointer release first, the click
  // last.
  auto ok = app::ParseScript(R"([{"frame": 5, "click": "playButtonTrans"}, {"frame": 2, "pointer": "up"},
                                 {"frame": 3, "key": "back"}])", "s");
  ASSERT_TRUE(ok) << ok.error().message;
  ASSERT_EQ(ok->size(), 3u);
  EXPECT_EQ((*ok)[0].kind, app::ScriptEvent::Kind::PointerUp);
  EXPECT_EQ((*ok)[2].name, "playButtonTrans");
  // Each text breaks one rule, and the fragment shows which check refused it. 1e39 and -1e300 are
  // valid JSON numbers but exceed what a float can hold, about 3.4e38.
  const std::pair<const char*, const char*> bad[] = {
      {R"([{"pointer": "down", "x": 1, "y": 1}])", "event 0: needs \"frame\""},
      {R"([{"frame": 1, "pointer": "hover", "x": 1, "y": 1}])", "unknown pointer event 'hover'"},
      {R"([{"frame": 1, "pointer": "down"}])", "needs numbers"},
      {R"([{"frame": 1, "click": "a", "pointer": "up"}])", "exactly one"},
      {R"([{"frame": 1, "pointer": "up", "speed": 2}])", "unknown field \"speed\""},
      {R"({"frame": 1})", "expected a list"},
      {R"([{"frame": 1, "pointer": "down", "x": 1e39, "y": 1}])", "must lie within"},
      {R"([{"frame": 1, "pointer": "move", "x": 0, "y": -1e300}])", "must lie within"}};
  for (auto [text, expected] : bad) {
    auto r = app::ParseScript(text, "s");
    ASSERT_FALSE(r) << text;
    EXPECT_NE(r.error().message.find(expected), std::string::npos) << r.error().message;
  }
}

}  // namespace
