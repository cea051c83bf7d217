#pragma once
// The local game-services platform's leaderboards, in one SQLite file of their own: the best score
// of each player on each named board. Reads are served from a copy loaded at open; every submission
// that raises a score is written through at once (a leaderboard post is never left for later).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

struct sqlite3;

namespace platform {

struct LeaderboardRow {
  int rank = 0;  ///< 1 for the best; players with equal scores share no rank (ties by name)
  std::string player;
  int64_t score = 0;
};

class LeaderboardStore {
 public:
  /// Always gives a working store. A damaged file (not a database, corrupt pages, a foreign schema)
  /// is moved aside next to itself as the preference store does, with one warning naming both
  /// paths, and the boards start empty in a fresh file. A file that cannot be used at all leaves the
  /// boards in memory only, with an error logged.
  static LeaderboardStore Open(const std::filesystem::path& file);
  /// Boards with no file, for tests.
  static LeaderboardStore InMemory();

  LeaderboardStore(LeaderboardStore&& other) noexcept;
  LeaderboardStore& operator=(LeaderboardStore&& other) noexcept;
  LeaderboardStore(const LeaderboardStore&) = delete;
  LeaderboardStore& operator=(const LeaderboardStore&) = delete;
  ~LeaderboardStore();

  /// Keeps the higher of `player`'s stored score and `score` on `board`, written to the file at
  /// once when it changes. A failed write is returned (the score stays in memory for this run).
  Status Submit(std::string_view board, std::string_view player, int64_t score);

  /// The board's best `limit` rows, best first; equal scores are ordered by player name.
  std::vector<LeaderboardRow> Top(std::string_view board, size_t limit) const;
  /// `player`'s row on `board` with its rank, or none when the player has no score there.
  std::optional<LeaderboardRow> RowOf(std::string_view board, std::string_view player) const;
  /// True when the board has at least one score.
  bool HasScores(std::string_view board) const;

  /// The file in use; empty for a memory-only store.
  const std::filesystem::path& File() const { return file_; }

 private:
  LeaderboardStore() = default;
  void Close();
  std::vector<LeaderboardRow> Ranked(std::string_view board) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // (board, player) -> best score
  std::map<std::pair<std::string, std::string>, int64_t, std::less<>> scores_;
};

}  // namespace platform
