// The game in a real window under X: focus taken away through SDL's own event queue while a level
// is played, checked from outside while the game still runs (the store on disk) and after it ends
// (the clock); the fullscreen key, remembered by the next run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <glm/vec2.hpp>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "../support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0'; }

struct Game {
  pid_t pid = -1;
  fs::path log;
};

Game Start(const std::vector<std::string>& args, const fs::path& log) {
  std::vector<std::string> all = {DOMINOES_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  Game g;
  g.log = log;
  if (posix_spawn(&g.pid, DOMINOES_EXE, &files, nullptr, argv.data(), environ) != 0) g.pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return g;
}

// Waits at most `seconds` for the game to end; kills it after that.
int Wait(const Game& g, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (waitpid(g.pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(g.pid, SIGKILL);
      waitpid(g.pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Log(const Game& g) {
  std::ifstream in(g.log);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The integer under `key` as another process reads the store's file; nullopt while absent.
std::optional<int> OnDisk(const fs::path& db, const char* key) {
  sqlite3* handle = nullptr;
  std::optional<int> value;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT value FROM preferences WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
      if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int(q, 0);
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(handle);
  return value;
}

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return in ? json::parse(in, nullptr, false) : json();
}

glm::ivec2 PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(WindowTest, LosingTheFocusStopsTheClockAndSavesTheStoreWhileTheGameRuns) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display";
  testsupport::TempDir dir("window-focus");
  const fs::path script = dir.path() / "script.json", report = dir.path() / "report.json",
                 data = dir.path() / "data";
  // A launch, then the focus goes away in frame 50 as the system's event would bring it.
  std::ofstream(script) << R"([
    {"frame": 30, "pointer": "down", "x": 270, "y": 300},
    {"frame": 32, "pointer": "move", "x": 270, "y": 170},
    {"frame": 40, "pointer": "up"},
    {"frame": 50, "window": "focusLost"}])";
  const Game game = Start({"--scene", "Ingame", "--frames", "100000", "--data-dir", data.string(), "--set-pref",
                           "MARK=5", "--script", script.string(), "--report", report.string()},
                          dir.path() / "log.txt");
  ASSERT_GT(game.pid, 0);

  // The mark was set in memory at start; it reaches the file only when the store is saved.
  std::optional<int> mark;
  for (int i = 0; i < 600 && !mark; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mark = OnDisk(data / "prefs.db", "MARK");
    ASSERT_EQ(waitpid(game.pid, nullptr, WNOHANG), 0) << "the game ended early:\n" << Log(game);
  }
  ASSERT_EQ(mark, 5) << "the store was not saved while the game ran in the background\n" << Log(game);
  // Let the background frames run a while, then end the game as the desktop does (SIGTERM is
  // SDL's quit event).
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  kill(game.pid, SIGTERM);
  ASSERT_EQ(Wait(game, 30), 0) << Log(game);

  const json r = ReadJson(report);
  ASSERT_TRUE(r.is_object()) << Log(game);
  EXPECT_GT(r["frame"].get<int>(), 52) << "frames went on in the background, at the low cap";
  // The event pushed in frame 50 is taken from SDL's queue at the start of frame 51.
  EXPECT_NEAR(r["time"].get<double>(), 51.0 / 60.0, 1e-6) << "the game's clock stopped with the focus";
  EXPECT_EQ(r["state"]["pause"]["paused"], true);
  EXPECT_EQ(r["state"]["pause"]["background"], true);
  EXPECT_EQ(r["state"]["pause"]["masterVolume"], 0.0);
}

TEST(WindowTest, TheFullscreenKeyFillsTheScreenAndTheNextRunRemembersIt) {
  if (!HasDisplay()) GTEST_SKIP() << "needs an X display";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_DisplayMode desktop{};
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (desktop.w == 540 && desktop.h == 960) GTEST_SKIP() << "the screen is the window's own size";

  testsupport::TempDir dir("window-fullscreen");
  const fs::path script = dir.path() / "script.json", data = dir.path() / "data";
  std::ofstream(script) << R"([{"frame": 5, "window": "fullscreen"}])";
  const Game toggled = Start({"--frames", "30", "--data-dir", data.string(), "--script", script.string(),
                              "--screenshot", (dir.path() / "full.png").string()},
                             dir.path() / "log1.txt");
  ASSERT_EQ(Wait(toggled, 60), 0) << Log(toggled);
  EXPECT_EQ(PngSize(dir.path() / "full.png"), glm::ivec2(desktop.w, desktop.h)) << Log(toggled);
  EXPECT_EQ(OnDisk(data / "prefs.db", "TARQUEL_FULLSCREEN"), 1);

  const Game next = Start({"--frames", "10", "--data-dir", data.string(), "--screenshot",
                           (dir.path() / "next.png").string()},
                          dir.path() / "log2.txt");
  ASSERT_EQ(Wait(next, 60), 0) << Log(next);
  EXPECT_EQ(PngSize(dir.path() / "next.png"), glm::ivec2(desktop.w, desktop.h)) << "starts filling the screen";

  // F11 again: back to the window of the size asked for.
  const Game back = Start({"--frames", "30", "--data-dir", data.string(), "--script", script.string(), "--screen",
                           "600x800", "--screenshot", (dir.path() / "window.png").string()},
                          dir.path() / "log3.txt");
  ASSERT_EQ(Wait(back, 60), 0) << Log(back);
  EXPECT_EQ(PngSize(dir.path() / "window.png"), glm::ivec2(600, 800)) << Log(back);
  EXPECT_EQ(OnDisk(data / "prefs.db", "TARQUEL_FULLSCREEN"), 0);
}

}  // namespace
