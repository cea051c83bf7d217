// Kill test: the game played by the bot is killed outright (SIGKILL) again and again, at random
// moments and inside the store's writes, and restarted on the same data folder. After each kill
// the store must open undamaged and hold exactly a state the run had saved: the last one it
// completed, or the one it was writing when it died. Nothing earned before the last completed
// save may be gone. The child also reports every frame that ended with coins, a level or a chosen
// character in memory but not on disk (what a player earns must be on disk when it is earned).
//
//   dominoes_kill_test [--runs N] [--seed S] [--dir DIR] [--keep]
//
// The child side (--child) is this program too; its journal tells the parent what was saved.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Report.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"
#include "services/CoinManager.h"
#include "services/PreferenceKey.h"
#include "tools/bot/BotGame.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---- The child: plays, and journals every save and every earning left unsaved ------------------

void Append(int fd, const std::string& line) {
  const std::string text = line + "\n";
  // One write per line: a kill leaves whole lines (the kernel keeps what was written).
  (void)!write(fd, text.data(), text.size());
}

// Returns only when the start fails: 3 if the game does not boot, 4 if the journal cannot be
// opened. After that the frame loop has no exit, and the run lasts until the parent kills it.
int RunChild(const fs::path& dir, uint64_t seed, const fs::path& journal, bool slowSaves) {
  platform::SetLogSink([](platform::LogLevel level, std::string_view m) {
    if (level >= platform::LogLevel::Warning) std::fprintf(stderr, "child: %.*s\n", static_cast<int>(m.size()), m.data());
  });
  // The parent numbers its seeds in sequence, so three runs in a row cover all three fills: seeds
  // 1001, 1002 and 1003 give "never", "always" and "delay:1".
  const char* fills[] = {"always", "delay:1", "never"};
  bot::BotGame game({dir, seed, fills[seed % 3]});
  if (platform::Status s = game.Boot(); !s) {
    std::fprintf(stderr, "child: %s\n", s.error().message.c_str());
    return 3;
  }
  const int fd = open(journal.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return 4;
  platform::PreferenceStore& store = game.store();
  // The state before any journaled save. It stands as save number 0, and the parent expects it on
  // disk if no later save completed. The "open" line also starts the parent's kill timer.
  json saved = app::PrefsReport(store);
  Append(fd, "open " + saved.dump());
  int save = 0;
  store.SetSaveListener([&](platform::PreferenceStore::SaveStep step) {
    switch (step) {
      case platform::PreferenceStore::SaveStep::Begin:
        // The full state goes into the journal before the write starts, so whatever a kill leaves
        // on disk already has its record there. Numbers start at 1, since 0 means the opening
        // state.
        ++save;
        Append(fd, "begin " + std::to_string(save) + " " + app::PrefsReport(store).dump());
        break;
      case platform::PreferenceStore::SaveStep::Writing:
        Append(fd, "writing " + std::to_string(save));
        // Holds the transaction open a moment, so that a kill aimed at a write lands inside it.
        if (slowSaves) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        break;
      case platform::PreferenceStore::SaveStep::Committed:
        // A kill can fall between the commit and this line. The parent therefore also accepts
        // states that were begun but never marked done.
        Append(fd, "done " + std::to_string(save));
        saved = app::PrefsReport(store);
        break;
    }
  });
  // What the player earns or chooses; a level counts when it rises above the saved (or assumed) one.
  auto savedInt = [&](const char* key, int absent) { return saved.contains(key) && saved[key].is_number() ? saved[key].get<int>() : absent; };
  // The last value journaled for each key. Coins left at 5 unsaved for ten frames give one line,
  // and a change to 6 gives another.
  std::map<std::string, int> reported;
  for (;;) {
    game.Frame();
    // Taken after the whole frame, so an earning that is saved later in the same frame does not
    // count as unsaved.
    const json now = app::PrefsReport(store);
    auto memInt = [&](const char* key, int absent) { return now.contains(key) && now[key].is_number() ? now[key].get<int>() : absent; };
    struct Earned {
      const char* key;
      bool unsaved;
      int value;
    };
    // Coins and character count on any difference, a decrease included, and a key absent on both
    // sides compares equal as null. The level counts only when it rises, with 1 assumed when
    // absent, so a fresh store at level 1 reports nothing.
    const Earned checks[] = {
        {Tarquel::CoinManager::PPK_TOTALCOINS, now.value(Tarquel::CoinManager::PPK_TOTALCOINS, json()) != saved.value(Tarquel::CoinManager::PPK_TOTALCOINS, json()),
         memInt(Tarquel::CoinManager::PPK_TOTALCOINS, 0)},
        {Tarquel::PreferenceKey::SAVED_LEVEL_PPK,
         memInt(Tarquel::PreferenceKey::SAVED_LEVEL_PPK, 1) > savedInt(Tarquel::PreferenceKey::SAVED_LEVEL_PPK, 1),
         memInt(Tarquel::PreferenceKey::SAVED_LEVEL_PPK, 1)},
        {Tarquel::PreferenceKey::SELECTED_CHARACTER_PPK,
         now.value(Tarquel::PreferenceKey::SELECTED_CHARACTER_PPK, json()) != saved.value(Tarquel::PreferenceKey::SELECTED_CHARACTER_PPK, json()),
         memInt(Tarquel::PreferenceKey::SELECTED_CHARACTER_PPK, 0)},
    };
    for (const Earned& e : checks) {
      if (!e.unsaved) continue;
      auto it = reported.find(e.key);
      if (it != reported.end() && it->second == e.value) continue;
      reported[e.key] = e.value;
      Append(fd, "unsaved " + std::to_string(game.stats().frames) + " " + e.key + " " + std::to_string(e.value));
    }
    // Totals so far, not increments: the parent keeps the last line alone, and a kill loses at
    // most the counts since the previous multiple of 30 frames.
    if (game.stats().frames % 30 == 0) {
      const bot::BotStats& s = game.stats();
      Append(fd, "stats " + json{{"frames", s.frames}, {"levels", s.levelsCompleted}, {"gameOvers", s.gameOvers},
                                 {"launches", s.launches}, {"clicks", s.clicks}, {"videos", s.videosWatched},
                                 {"scenes", s.sceneChanges}}.dump());
    }
  }
}

// ---- The parent: kills, restarts and checks ----------------------------------------------------

struct Journal {
  json open;
  // States by save number, each as it was about to be written.
  std::map<int, json> begun;
  int lastDone = 0;
  // Highest save that reached its write step. When it is above lastDone, the child died between
  // that step and the "done" line.
  int writing = 0;
  int unsaved = 0;
  std::vector<std::string> unsavedLines;
  json stats;
};

// Rebuilds the child's history from its lines. A missing file gives an empty Journal, and JSON
// that does not parse becomes a discarded value instead of throwing.
Journal ReadJournal(const fs::path& file) {
  Journal j;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    std::string rest;
    std::getline(words, rest);
    // Extracting the first word leaves the separating space at the head of the rest.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (kind == "open") {
      j.open = json::parse(rest, nullptr, false);
    } else if (kind == "begin") {
      // "begin 3 {...}" splits at the first space into save number 3 and its state.
      const size_t space = rest.find(' ');
      j.begun[std::stoi(rest.substr(0, space))] = json::parse(rest.substr(space + 1), nullptr, false);
    } else if (kind == "writing") {
      j.writing = std::max(j.writing, std::stoi(rest));
    } else if (kind == "done") {
      j.lastDone = std::max(j.lastDone, std::stoi(rest));
    } else if (kind == "unsaved") {
      ++j.unsaved;
      j.unsavedLines.push_back(rest);
    } else if (kind == "stats") {
      j.stats = json::parse(rest, nullptr, false);
    }
  }
  return j;
}

// Reads the file afresh on every call, so the parent can poll it while the child is still
// appending.
int CountLines(const fs::path& file, const std::string& prefix) {
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) ++n;
  return n;
}

int IntOf(const json& state, const char* key) { return state.contains(key) && state[key].is_number() ? state[key].get<int>() : 0; }

}  // namespace

int main(int argc, char** argv) {
  int runs = 20;
  uint64_t seed = 1;
  fs::path dir;
  bool keep = false, child = false, slow = false;
  fs::path journalArg;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--runs") runs = std::atoi(next().c_str());
    else if (a == "--seed") seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (a == "--dir") dir = next();
    else if (a == "--keep") keep = true;
    else if (a == "--child") child = true;
    else if (a == "--journal") journalArg = next();
    else if (a == "--slow-saves") slow = true;
    else {
      std::fprintf(stderr, "usage: dominoes_kill_test [--runs N] [--seed S] [--dir DIR] [--keep]\n");
      return 2;
    }
  }
  // The child branches off before any of the parent's folder setup, and uses the folder and
  // journal path it was handed.
  if (child) return RunChild(dir, seed, journalArg, slow);

  const bool madeDir = dir.empty();
  if (madeDir) {
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the folder really made.
    std::string pattern = (fs::temp_directory_path() / "dominoes-kill-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    dir = pattern;
  }
  fs::create_directories(dir);
  // One seed repeats the planned delays and target writes, though the exact instant of a kill
  // still depends on scheduling.
  std::mt19937_64 rng(seed);
  int atRandom = 0, inWrites = 0, damaged = 0, notSaved = 0, lostLevels = 0, lostCoins = 0, unsaved = 0;
  int levels = 0, saves = 0;
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  for (int run = 1; run <= runs; ++run) {
    const fs::path journal = dir / ("journal-" + std::to_string(run) + ".txt");
    // The child appends, so a journal left in a reused --dir would show an "open" line at once and
    // mix old saves with new ones.
    fs::remove(journal);
    const bool aimAtWrite = run % 2 == 0;
    const std::string childSeed = std::to_string(seed * 1000 + static_cast<uint64_t>(run));
    const pid_t pid = fork();
    if (pid == 0) {
      std::vector<std::string> args = {self, "--child", "--dir", dir.string(), "--seed", childSeed, "--journal", journal.string()};
      if (aimAtWrite) args.push_back("--slow-saves");
      // The pointers refer into the strings of `args`, which must stay unchanged until execv. The
      // list has to end with a null pointer.
      std::vector<char*> cargs;
      for (auto& s : args) cargs.push_back(s.data());
      cargs.push_back(nullptr);
      execv(self.c_str(), cargs.data());
      // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
      // the parent, which then sees a child that ended by itself.
      _exit(127);
    }
    // Kill a random while after the child has opened the store, or in the middle of its m-th write.
    const auto start = std::chrono::steady_clock::now();
    // Both figures are drawn in every run, though each run uses just one, so the random sequence
    // advances equally for both kinds.
    const double after = std::uniform_real_distribution<double>(0.05, 2.5)(rng);
    const int targetWrite = std::uniform_int_distribution<int>(1, 4)(rng);
    bool opened = false, exited = false;
    auto openedAt = start;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      int status = 0;
      // This also reaps the child. `exited` then prevents a kill on a process id that may already
      // belong to another process.
      if (waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        std::fprintf(stderr, "run %d: the child ended by itself (status %d)\n", run, status);
        break;
      }
      const auto now = std::chrono::steady_clock::now();
      // The delay counts from here and not from the fork, so a slow boot does not use it up.
      if (!opened && CountLines(journal, "open ") > 0) {
        opened = true;
        openedAt = now;
      }
      if (std::chrono::duration<double>(now - start).count() > 60) break;  // a stuck child is killed too
      if (!opened) continue;
      if (aimAtWrite) {
        // Polling about every millisecond, against the 20 ms pause after the "writing" line,
        // usually catches the transaction still open.
        if (CountLines(journal, "writing ") >= targetWrite) break;
        // A run that makes too few writes to reach its target is killed after 20 seconds of play.
        if (std::chrono::duration<double>(now - openedAt).count() > 20) break;
      } else if (std::chrono::duration<double>(now - openedAt).count() >= after) {
        break;
      }
    }
    if (!exited) {
      kill(pid, SIGKILL);
      // Waits until the process is really gone, so neither the journal nor the store can change
      // while they are checked.
      waitpid(pid, nullptr, 0);
    }
    const Journal j = ReadJournal(journal);
    // With writing 3 and lastDone 2 the kill counts as inside a write. An aimed kill that came
    // after its "done" line is counted with the random ones.
    const bool landedInWrite = aimAtWrite && j.writing > j.lastDone;
    (landedInWrite ? inWrites : atRandom) += 1;
    auto disk = platform::PreferenceStore::TryOpen(dir / "prefs.db");
    if (!disk) {
      ++damaged;
      std::fprintf(stderr, "run %d: the store does not open: %s\n", run, disk.error().message.c_str());
      continue;
    }
    const json onDisk = app::PrefsReport(*disk);
    // A save's "begin" line comes before its "done" line, so the lookup finds the state.
    const json& lastSaved = j.lastDone == 0 ? j.open : j.begun.at(j.lastDone);
    bool matches = false;
    int lastBegun = j.begun.empty() ? 0 : j.begun.rbegin()->first;
    // With lastDone 2 and save 3 begun, the disk may hold state 2 or 3. State 1 would mean that a
    // completed save was lost. With no saves at all, only the opening state is accepted.
    for (int k = j.lastDone; k <= lastBegun && !matches; ++k)
      matches = (k == 0 ? j.open : j.begun.at(k)) == onDisk;
    if (!matches) {
      ++notSaved;
      // Only a drop below the last completed save is a loss. A higher figure that matches no saved
      // state adds to notSaved alone.
      lostLevels += std::max(0, IntOf(lastSaved, Tarquel::PreferenceKey::SAVED_LEVEL_PPK) -
                                    IntOf(onDisk, Tarquel::PreferenceKey::SAVED_LEVEL_PPK));
      lostCoins += std::max(0, IntOf(lastSaved, Tarquel::CoinManager::PPK_TOTALCOINS) -
                                   IntOf(onDisk, Tarquel::CoinManager::PPK_TOTALCOINS));
      std::fprintf(stderr, "run %d: on disk %s\n  last saved %s\n", run, onDisk.dump().c_str(), lastSaved.dump().c_str());
    }
    unsaved += j.unsaved;
    for (const std::string& line : j.unsavedLines) std::fprintf(stderr, "run %d: unsaved at the end of its frame: %s\n", run, line.c_str());
    // A child killed before its first "stats" line leaves this null, which counts as no levels.
    levels += j.stats.is_object() ? j.stats.value("levels", 0) : 0;
    saves += j.lastDone;
    std::printf("run %3d: killed %s after %d saves (%s), %s levels and %d coins on disk\n", run,
                landedInWrite ? "inside a write" : "at a random moment", j.lastDone, matches ? "a saved state" : "NOT A SAVED STATE",
                std::to_string(IntOf(onDisk, Tarquel::PreferenceKey::SAVED_LEVEL_PPK)).c_str(),
                IntOf(onDisk, Tarquel::CoinManager::PPK_TOTALCOINS));
    std::fflush(stdout);
  }
  std::printf("kill test: %d runs, %d killed at random moments, %d inside store writes; %d saves, %d levels played;\n"
              "  damaged stores %d, states that were never saved %d, lost levels %d, lost coins %d, earnings left unsaved "
              "past their frame %d\n",
              runs, atRandom, inWrites, saves, levels, damaged, notSaved, lostLevels, lostCoins, unsaved);
  // Only a temporary folder made here is removed; one given with --dir stays, with its journals
  // and store.
  if (madeDir && !keep) fs::remove_all(dir);
  return damaged + notSaved + lostLevels + lostCoins + unsaved == 0 ? 0 : 1;
}
