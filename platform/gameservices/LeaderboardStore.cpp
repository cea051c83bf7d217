/*
 * Keeps the best score of each player on each board in a map that answers every read, backed by a
 * SQLite table when the file is usable. Open fills the map through Load; a damaged file is moved
 * aside and Load runs once more on a fresh one. If that fails too, db_ stays null and the store
 * works from memory. Submit changes the map first, then writes the same row. Ranks are not stored:
 * Ranked works them out from the map for Top and RowOf.
 */
#include "platform/gameservices/LeaderboardStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/DamagedFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The primary key is also what the ON CONFLICT clause of kUpsert needs to find an existing row.
constexpr const char* kCreateTable =
    "CREATE TABLE scores ("
    " board TEXT NOT NULL,"
    " player TEXT NOT NULL,"
    " score INTEGER NOT NULL,"
    " PRIMARY KEY (board, player))";
// Only ever raises a score: the board keeps each player's best.
constexpr const char* kUpsert =
    "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (board, player) DO UPDATE SET score = max(score, excluded.score)";

// Damaged lets Open move the file aside; Unusable, such as a locked file or a denied open, leaves
// it in place.
enum class Outcome { Ok, Damaged, Unusable };

struct LoadResult {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

// Extended result codes carry the primary code in their low byte: 779 & 0xff is 11,
// SQLITE_CORRUPT.
bool IsDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The message is copied into the result here, since SQLite's own text does not outlive the
// connection. A null `db` means not even a handle could be allocated.
LoadResult Fail(sqlite3* db, int code) {
  return {IsDamageCode(code) ? Outcome::Damaged : Outcome::Unusable, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

// The text is fetched before its length because fetching may convert the value; a NULL column
// gives an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Calls `row` for each result row and stops at the first outcome other than Ok. The statement is
// finalized on every path, as an open one would keep the connection from closing fully.
template <class RowFn>
LoadResult Query(sqlite3* db, const char* sql, RowFn&& row) {
  sqlite3_stmt* stmt = nullptr;
  const int prepared = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (prepared != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Fail(db, prepared);
  }
  LoadResult result;
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      result = Fail(db, rc);
      break;
    }
    result = row(stmt);
    if (result.outcome != Outcome::Ok) break;
  }
  sqlite3_finalize(stmt);
  return result;
}

LoadResult Exec(sqlite3* db, const char* sql) {
  return Query(db, sql, [](sqlite3_stmt*) { return LoadResult{}; });
}

using Scores = std::map<std::pair<std::string, std::string>, int64_t, std::less<>>;

// Opens and reads `file`; on failure the connection is closed and the file left as it was (every
// step before the table is created only reads).
LoadResult Load(const fs::path& file, sqlite3*& dbOut, Scores& scores) {
  dbOut = nullptr;
  sqlite3* db = nullptr;
  // Opening rarely reads the content, so a file that is no database usually fails only at the
  // quick_check below.
  const int openCode = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Even a failed open can leave a handle to close. Clearing the scores drops rows read before the
  // failure, so a second Load starts empty.
  auto fail = [&](LoadResult r) {
    sqlite3_close_v2(db);
    scores.clear();
    return r;
  };
  if (openCode != SQLITE_OK) return fail(Fail(db, openCode));
  sqlite3_extended_result_codes(db, 1);
  // Waits up to a second for another connection's lock; after that the busy code counts as
  // Unusable, not as damage.
  sqlite3_busy_timeout(db, 1000);

  std::string check;
  // A sound file gives the single row "ok"; otherwise the rows describe problems, and the first
  // becomes the reason.
  LoadResult r = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
    if (check.empty()) check = ColumnText(s, 0);
    return LoadResult{};
  });
  if (r.outcome != Outcome::Ok) return fail(r);
  if (check != "ok") return fail({Outcome::Damaged, "integrity check failed: " + check});

  bool tableExists = false;
  std::string otherTable;
  r = Query(db, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* s) {
    const std::string name = ColumnText(s, 0);
    if (name == "scores") tableExists = true;
    else if (otherTable.empty()) otherTable = name;
    return LoadResult{};
  });
  if (r.outcome != Outcome::Ok) return fail(r);
  // A file with no tables at all, such as one just created, passes and gets its table below. Other
  // tables beside scores are tolerated.
  if (!tableExists && !otherTable.empty())
    return fail({Outcome::Damaged, "no scores table (holds table '" + otherTable + "')"});
  if (tableExists) {
    std::vector<std::string> columns;
    r = Query(db, "PRAGMA table_info(scores)", [&](sqlite3_stmt* s) {
      columns.push_back(ColumnText(s, 1));
      return LoadResult{};
    });
    if (r.outcome != Outcome::Ok) return fail(r);
    if (columns != std::vector<std::string>{"board", "player", "score"})
      return fail({Outcome::Damaged, "scores table has other columns than (board, player, score)"});
    r = Query(db, "SELECT board, player, score FROM scores", [&](sqlite3_stmt* s) -> LoadResult {
      // SQLite types values, not columns, so text can sit in an INTEGER column, and reading it as
      // an integer would quietly give a number such as 0.
      if (sqlite3_column_type(s, 2) != SQLITE_INTEGER)
        return {Outcome::Damaged, "a score of player '" + ColumnText(s, 1) + "' is not an integer"};
      scores[{ColumnText(s, 0), ColumnText(s, 1)}] = sqlite3_column_int64(s, 2);
      return {};
    });
    if (r.outcome != Outcome::Ok) return fail(r);
  }
  if (r = Exec(db, "PRAGMA synchronous = FULL"); r.outcome != Outcome::Ok) return fail(r);
  if (!tableExists) {
    if (r = Exec(db, kCreateTable); r.outcome != Outcome::Ok) return fail(r);
  }
  // Handed over only after every step has succeeded, so a failed Load leaves the caller's pointer
  // null.
  dbOut = db;
  return {};
}

}  // namespace

LeaderboardStore LeaderboardStore::Open(const fs::path& file) {
  LeaderboardStore store;
  LoadResult r = Load(file, store.db_, store.scores_);
  std::string movedNote;
  if (r.outcome == Outcome::Damaged) {
    const fs::path aside = DamagedAsidePath(file);
    // Load has already closed its connection, so the file is no longer held open when it is moved.
    if (std::error_code ec = MoveDamagedAside(file, aside)) {
      LogError("leaderboard file '" + file.string() + "' is damaged (" + r.reason + ") and could not be moved aside to '" +
               aside.string() + "': " + ec.message() + "; leaderboards are kept in memory only");
      // file_ is still empty here, which is how File() reports a memory-only store.
      return store;
    }
    movedNote = "leaderboard file '" + file.string() + "' is damaged (" + r.reason + "); moved it to '" +
                aside.string() + "' and starting with empty leaderboards in a new file";
    // The second attempt is the last: any failure now, damage included, ends in memory only.
    r = Load(file, store.db_, store.scores_);
  }
  if (r.outcome != Outcome::Ok) {
    LogError((movedNote.empty() ? "" : movedNote + "; ") + "leaderboard file '" + file.string() +
             "' cannot be used: " + r.reason + "; leaderboards are kept in memory only");
    return store;
  }
  if (!movedNote.empty()) LogWarning(movedNote);
  store.file_ = file;
  return store;
}

LeaderboardStore LeaderboardStore::InMemory() { return LeaderboardStore(); }

// Taking the pointer and leaving null behind means just one of the two stores closes the
// connection.
LeaderboardStore::LeaderboardStore(LeaderboardStore&& other) noexcept
    : file_(std::move(other.file_)), db_(std::exchange(other.db_, nullptr)), scores_(std::move(other.scores_)) {}

LeaderboardStore& LeaderboardStore::operator=(LeaderboardStore&& other) noexcept {
  if (this != &other) {
    // The old connection must be closed before its pointer is overwritten; the self-assignment
    // test keeps this from closing the one to be kept.
    Close();
    file_ = std::move(other.file_);
    db_ = std::exchange(other.db_, nullptr);
    scores_ = std::move(other.scores_);
  }
  return *this;
}

LeaderboardStore::~LeaderboardStore() { Close(); }

void LeaderboardStore::Close() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

Status LeaderboardStore::Submit(std::string_view board, std::string_view player, int64_t score) {
  auto key = std::make_pair(std::string(board), std::string(player));
  auto it = scores_.find(key);
  // An equal or lower score succeeds without touching the file.
  if (it != scores_.end() && it->second >= score) return {};
  scores_[std::move(key)] = score;
  if (db_ == nullptr) return {};
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, kUpsert, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    // Names and scores are only ever bound, never spliced into the statement text.
    sqlite3_bind_text(stmt, 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
    // SQLITE_STATIC makes no copy, so the caller's text must stay alive until the statement is
    // finalized.
    sqlite3_bind_text(stmt, 2, player.data(), static_cast<int>(player.size()), SQLITE_STATIC);
    sqlite3_bind_int64(stmt, 3, score);
    rc = sqlite3_step(stmt);
  }
  sqlite3_finalize(stmt);
  // `rc` holds either the prepare error or the step result, and a finished insert reports
  // SQLITE_DONE, not SQLITE_OK.
  if (rc != SQLITE_DONE)
    return Error{"leaderboard file '" + file_.string() + "': cannot write the score of '" + std::string(player) +
                 "': " + sqlite3_errmsg(db_)};
  return {};
}

std::vector<LeaderboardRow> LeaderboardStore::Ranked(std::string_view board) const {
  std::vector<LeaderboardRow> rows;
  for (const auto& [key, score] : scores_)
    if (key.first == board) rows.push_back({0, key.second, score});
  // The map is ordered by name already; a stable sort keeps that order among equal scores.
  std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) { return a.score > b.score; });
  // With Ann 50, Bob 70 and Cid 50, Bob gets rank 1, Ann 2 and Cid 3.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
  return rows;
}

std::vector<LeaderboardRow> LeaderboardStore::Top(std::string_view board, size_t limit) const {
  std::vector<LeaderboardRow> rows = Ranked(board);
  if (rows.size() > limit) rows.resize(limit);
  return rows;
}

// A rank depends on the whole board, so the row is looked up in the ranked list, not directly in
// the map.
std::optional<LeaderboardRow> LeaderboardStore::RowOf(std::string_view board, std::string_view player) const {
  for (LeaderboardRow& row : Ranked(board))
    if (row.player == player) return std::move(row);
  return std::nullopt;
}

bool LeaderboardStore::HasScores(std::string_view board) const {
  for (const auto& [key, score] : scores_)
    if (key.first == board) return true;
  return false;
}

}  // namespace platform
