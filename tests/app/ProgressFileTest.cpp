// Progress that moves between machines: the file round trip through the executable, and bad files
// that must change nothing at all, neither the store in memory nor its file on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "../support/TempDir.h"
#include "app/ProgressFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads the bytes as they are, so that two readings show any change. A file that cannot be opened
// gives an empty string.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the executable through the shell and returns its exit code, or -1 when it did not exit by
// itself, such as on a signal. Error output is merged into the text. The arguments are pasted in
// unquoted, so a path with a space would fall apart.
int RunGame(const std::string& args, std::string* output = nullptr) {
  FILE* pipe = popen((std::string(DOMINOES_EXE) + " " + args + " 2>&1").c_str(), "r");
  std::string text;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  const int status = pclose(pipe);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The preferences are read back by starting the game once more for no frames, so they come from
// what the earlier runs left in the data folder and not from the memory of a process.
json ReportPrefs(const fs::path& data, const fs::path& report) {
  EXPECT_EQ(RunGame("--headless --frames 0 --scene Demo --data-dir " + data.string() + " --report " + report.string()), 0);
  std::ifstream in(report);
  return json::parse(in)["prefs"];
}

TEST(ProgressFile, TheProgressOfOneMachineArrivesWholeOnAnother) {
  testsupport::TempDir dir("progress");
  const fs::path from = dir.path() / "from", to = dir.path() / "to", file = dir.path() / "progress.json";
  const std::string prefs =
      " --set-pref TOTALCOINS=1234 --set-pref TARQUEL_SAVED_LEVEL=17 --set-pref TARQUEL_CURRENT_CHARACTER=1"
      " --set-pref Pebble=1 --set-pref Cubby=1 --set-pref BLUE=1 --set-pref RED=0 --set-pref CLAIMED_DAY_1=1"
      " --set-pref TIME_DAY_1=2026:12:23:9:5:0 --set-pref TIME_DAY_2=2026:12:24:9:5:0 --set-pref MUSIC_KEY=0"
      " --reduced-motion on --colour-safe-tiles on";
  // Every step is a process of its own, so only the data folders and the exported file carry
  // anything over. The zero values, RED and MUSIC_KEY, matter: they must travel as stored values
  // and not be taken for missing ones.
  ASSERT_EQ(RunGame("--headless --frames 1 --scene Demo --data-dir " + from.string() + prefs), 0);
  std::string out;
  ASSERT_EQ(RunGame("--headless --data-dir " + from.string() + " --export-progress " + file.string(), &out), 0) << out;

  std::ifstream in(file);
  const json exported = json::parse(in);
  EXPECT_EQ(exported["version"], 1);
  EXPECT_EQ(exported["coins"], 1234);
  // Day 2 was given a time but no CLAIMED_DAY_2, so its entry has no claimed key.
  EXPECT_EQ(exported["dailyReward"]["DAY_2"], (json{{"time", "2026:12:24:9:5:0"}})) << "only what is stored";
  EXPECT_EQ(exported["switches"]["music"], false);

  // The other machine has played a little already: the file's keys replace its own.
  ASSERT_EQ(RunGame("--headless --frames 1 --scene Demo --data-dir " + to.string() + " --set-pref TOTALCOINS=5"), 0);
  ASSERT_EQ(RunGame("--headless --data-dir " + to.string() + " --import-progress " + file.string(), &out), 0) << out;
  json a = ReportPrefs(from, dir.path() / "a.json"), b = ReportPrefs(to, dir.path() / "b.json");
  // The sound service writes its switches at its start; the Demo scene has none, so both sides
  // hold exactly what was set and carried.
  EXPECT_EQ(a, b);
  // Equality alone would also hold if both sides had lost a key, so two values are checked
  // outright.
  EXPECT_EQ(b["TOTALCOINS"], 1234);
  EXPECT_EQ(b["TARQUEL_REDUCED_MOTION"], 1);
}

struct BadFileTest : ::testing::Test {
  testsupport::TempDir dir{"progress-bad"};
  // The two characters set the range of selectedCharacter to 0 to 1, so the 1 in the good file is
  // the highest allowed and the 2 of a bad case is refused.
  app::ProgressSchema schema{{"Pebble", "Cubby"}, 0};
  json good = {{"game", "tarquel-dominoes-progress"},
               {"version", 1},
               {"coins", 50},
               {"level", 3},
               {"selectedCharacter", 1},
               {"characters", {{"Pebble", true}, {"Cubby", false}}},
               {"themes", {{"GREEN", true}}},
               {"dailyReward", {{"DAY_3", {{"claimed", true}, {"time", "2026:1:2:3:4:5"}}}}},
               {"switches", {{"sound", false}}}};
};

TEST_F(BadFileTest, AGoodFileIsTakenWhole) {
  const fs::path db = dir.path() / "prefs.db", file = dir.path() / "p.json";
  std::ofstream(file) << good.dump();
  {
    // The inner block closes this store, so the values checked further down are read from the file
    // by a second one. No Save is called: the import has to write by itself.
    auto store = platform::PreferenceStore::Open(db);
    ASSERT_TRUE(app::ImportProgressFile(store, schema, file));
    EXPECT_FALSE(store.HasUnsavedChanges()) << "written in the import's own transaction";
  }
  auto store = platform::PreferenceStore::Open(db);
  // A default of -1 tells a missing key from a stored 0, which is what false becomes for Cubby and
  // the sound switch.
  EXPECT_EQ(store.GetInt("TOTALCOINS", -1), 50);
  EXPECT_EQ(store.GetInt("TARQUEL_CURRENT_CHARACTER", -1), 1);
  EXPECT_EQ(store.GetInt("Cubby", -1), 0);
  EXPECT_EQ(store.GetInt("CLAIMED_DAY_3", -1), 1);
  EXPECT_EQ(store.GetString("TIME_DAY_3", ""), "2026:1:2:3:4:5");
  EXPECT_EQ(store.GetInt("SOUND_KEY", -1), 0);
}

TEST_F(BadFileTest, EachBadFileChangesNothingAndSaysWhatIsWrong) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  // Works on a copy, so each case made with it differs from the good file by one change, and good
  // stays as it was for the next.
  auto with = [this](auto&& change) {
    json j = good;
    change(j);
    return j.dump();
  };
  const std::string text = good.dump();
  // Coins too many is 4294967296, which is 2 to the power 32: cut to 32 bits it would turn into 0
  // and look valid, so it has to be refused before it is narrowed.
  const Case cases[] = {
      {"truncated", text.substr(0, text.size() / 2), "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"wrong format", with([](json& j) { j["game"] = "other"; }), "game: must be"},
      {"wrong version", with([](json& j) { j["version"] = 2; }), "version: this game reads version 1, got 2"},
      {"no version", with([](json& j) { j.erase("version"); }), "version: missing"},
      {"coins as text", with([](json& j) { j["coins"] = "50"; }), "coins: must be a whole number"},
      {"coins as a fraction", with([](json& j) { j["coins"] = 5.5; }), "coins: must be a whole number"},
      {"coins too many", with([](json& j) { j["coins"] = 4294967296LL; }), "coins: must be a whole number"},
      {"negative coins", with([](json& j) { j["coins"] = -5; }), "coins: must be 0 or more, got -5"},
      {"level 0", with([](json& j) { j["level"] = 0; }), "level: must be 1 or more"},
      {"no such selected character", with([](json& j) { j["selectedCharacter"] = 2; }), "selectedCharacter: must be from 0 to 1"},
      {"owned as a number", with([](json& j) { j["characters"]["Cubby"] = 1; }), "characters.Cubby: must be true or false"},
      {"unknown character", with([](json& j) { j["characters"]["Zed"] = true; }), "characters.Zed: no such character"},
      {"unknown theme", with([](json& j) { j["themes"]["PINK"] = true; }), "themes.PINK: no such theme"},
      {"unknown key", with([](json& j) { j["gems"] = 3; }), "gems: unknown key"},
      {"unknown day", with([](json& j) { j["dailyReward"]["DAY_10"] = {{"claimed", true}, {"time", ""}}; }),
       "dailyReward.DAY_10: unknown key"},
      {"bad day time", with([](json& j) { j["dailyReward"]["DAY_3"]["time"] = "yesterday"; }), "dailyReward.DAY_3.time"},
      {"unknown switch", with([](json& j) { j["switches"]["vibration"] = true; }), "switches.vibration: unknown key"},
      {"switches as a list", with([](json& j) { j["switches"] = json::array(); }), "switches: must be an object"},
  };
  const fs::path db = dir.path() / "prefs.db";
  {
    auto store = platform::PreferenceStore::Open(db);
    // The good file has 50 coins, not 900. A case such as the unknown switch carries that valid 50
    // along with its fault, so an import that wrote keys as it went would change 900 to 50 and be
    // caught.
    store.SetInt("TOTALCOINS", 900);
    store.SetInt("Pebble", 1);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = Slurp(db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.path() / "bad.json";
    std::ofstream(file, std::ios::trunc) << c.text;
    auto store = platform::PreferenceStore::Open(db);
    const auto all = store.All();
    const platform::Status s = app::ImportProgressFile(store, schema, file);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message.find(c.says), std::string::npos) << s.error().message;
    EXPECT_NE(s.error().message.find("nothing was changed"), std::string::npos);
    EXPECT_EQ(store.All(), all);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(Slurp(db), before);
  }
}

TEST_F(BadFileTest, EveryFaultOfAFileIsNamedAtOnce) {
  json j = good;
  // One fault of each sort: a value out of range, an unknown key at the top and one inside a
  // section. All three have to appear in a single message, so checking must go on past the first.
  j["coins"] = -1;
  j["extra"] = true;
  j["themes"]["PINK"] = true;
  auto checked = app::CheckProgress(j, schema);
  ASSERT_FALSE(checked);
  for (const char* fault : {"coins: must be 0 or more", "extra: unknown key", "themes.PINK: no such theme"})
    EXPECT_NE(checked.error().message.find(fault), std::string::npos) << checked.error().message;
}

}  // namespace
