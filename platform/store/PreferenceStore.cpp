#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "platform/store/DamagedFile.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTable = "preferences";
constexpr const char* kTypeInteger = "integer";
constexpr const char* kTypeText = "text";

// WAL with synchronous=FULL syncs the log at every commit, so a committed Save() survives a crash
// or power loss. (The default rollback journal with FULL does not sync the journal's unlink, which is
// the commit point, and a power cut could bring the journal back and roll the commit away.)
constexpr const char* kCreateTable =
    "CREATE TABLE preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('integer', 'text')),"
    " value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// The SQLite siblings of a database file; they belong to it and move with it.

enum class Outcome { Ok, Damaged, Unusable };

struct LoadResult {
  Outcome outcome = Outcome::Ok;
  std::string reason;  // what went wrong, without the file name
};

bool IsDamageCode(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

LoadResult Fail(sqlite3* db, int code) {
  return {IsDamageCode(code) ? Outcome::Damaged : Outcome::Unusable,
          db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : code_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_;
};

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a statement to its end, handing each row to `row`; a false from `row` stops with `rowFailure`.
template <class RowFn>
LoadResult Query(sqlite3* db, const char* sql, RowFn&& row) {
  Statement stmt(db, sql);
  if (stmt.code() != SQLITE_OK) return Fail(db, stmt.code());
  for (;;) {
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) return Fail(db, rc);
    LoadResult r = row(stmt.get());
    if (r.outcome != Outcome::Ok) return r;
  }
}

LoadResult Exec(sqlite3* db, const char* sql) {
  return Query(db, sql, [](sqlite3_stmt*) { return LoadResult{}; });
}

LoadResult CheckSchema(sqlite3* db, bool& tableExists) {
  tableExists = false;
  std::vector<std::string> otherTables;
  LoadResult r = Query(db, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* s) {
    std::string name = ColumnText(s, 0);
    if (name == kTable) tableExists = true;
    else otherTables.push_back(std::move(name));
    return LoadResult{};
  });
  if (r.outcome != Outcome::Ok) return r;
  if (!tableExists) {
    // An empty database is a store not yet written; one holding something else is not ours.
    if (!otherTables.empty()) return {Outcome::Damaged, "no preferences table (holds table '" + otherTables[0] + "')"};
    return {};
  }
  std::vector<std::string> columns;
  r = Query(db, "PRAGMA table_info(preferences)", [&](sqlite3_stmt* s) {
    columns.push_back(ColumnText(s, 1));
    return LoadResult{};
  });
  if (r.outcome != Outcome::Ok) return r;
  if (columns != std::vector<std::string>{"key", "type", "value"}) {
    std::string list;
    for (const std::string& c : columns) list += (list.empty() ? "" : ", ") + c;
    return {Outcome::Damaged, "preferences table has columns (" + list + "), expected (key, type, value)"};
  }
  // Every save is this statement; a table it cannot run on (no unique key to update by) is not ours,
  // and taking it would lose every save of the session. Preparing it writes nothing.
  if (Statement upsert(db, kUpsert); upsert.code() != SQLITE_OK)
    return {Outcome::Damaged, std::string("preferences table cannot be written to: ") + sqlite3_errmsg(db)};
  // Nor is a table of the right columns declared otherwise (a key compared without case updates
  // another key's row), or one with triggers or indexes of its own that change or refuse writes.
  // The store has always created its table with the same statement, which SQLite keeps verbatim.
  std::string sql;
  int extras = 0;
  r = Query(db, "SELECT type, sql FROM sqlite_master WHERE tbl_name = 'preferences'", [&](sqlite3_stmt* s) {
    const std::string type = ColumnText(s, 0);
    if (type == "table") sql = ColumnText(s, 1);
    else if (type == "trigger" || (type == "index" && sqlite3_column_type(s, 1) != SQLITE_NULL)) ++extras;
    return LoadResult{};
  });
  if (r.outcome != Outcome::Ok) return r;
  if (sql != kCreateTable) return {Outcome::Damaged, "preferences table is declared as '" + sql + "', not as the store declares it"};
  if (extras > 0) return {Outcome::Damaged, "preferences table has triggers or indexes the store did not make"};
  return {};
}

// SQLite takes a file shorter than its header for an empty database and would write a new one over
// it; any file with bytes in it must start as a database does to be read as one.
LoadResult CheckHeader(const fs::path& file) {
  constexpr char kMagic[] = "SQLite format 3";  // and its NUL: 16 bytes
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};  // absent (a new store) or unreadable: the open says which
  char head[sizeof kMagic] = {};
  in.read(head, sizeof head);
  const std::streamsize got = in.gcount();
  if (got == 0) return {};  // empty: a store not yet written
  if (got < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0)
    return {Outcome::Damaged, got < static_cast<std::streamsize>(sizeof head)
                                  ? "not a database (" + std::to_string(got) + " bytes, shorter than a header)"
                                  : std::string("not a database (no SQLite header)")};
  return {};
}

using Values = std::map<std::string, PreferenceStore::Value, std::less<>>;

// The rows of the preferences table; a row of a type the store does not write makes the file damaged.
LoadResult ReadRows(sqlite3* db, Values& values) {
  return Query(db, "SELECT key, type, value FROM preferences", [&](sqlite3_stmt* s) -> LoadResult {
    // Keys are written as text; a blob key reads as the same bytes but never matches a written one.
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return {Outcome::Damaged, "a key that is not text"};
    std::string key = ColumnText(s, 0);
    const std::string type = ColumnText(s, 1);
    const int storage = sqlite3_column_type(s, 2);
    if (type == kTypeInteger && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(s, 2);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        values.emplace(std::move(key), static_cast<int32_t>(v));
        return {};
      }
    } else if (type == kTypeText && storage == SQLITE_TEXT) {
      values.emplace(std::move(key), ColumnText(s, 2));
      return {};
    }
    return {Outcome::Damaged, "key '" + key + "' holds a value of type '" + type + "' that is not a 32-bit integer or text"};
  });
}

// Checks and reads an open connection up to the rows; nothing here writes.
LoadResult CheckAndRead(sqlite3* db, bool& tableExists, Values& values) {
  // Corrupt pages may sit where a plain read of the table never looks; the file is small, check it all.
  // A file that is not a database at all fails here, on reading its header.
  std::string check;
  LoadResult r = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) {
    if (check.empty()) check = ColumnText(s, 0);
    return LoadResult{};
  });
  if (r.outcome != Outcome::Ok) return r;
  if (check != "ok") return {Outcome::Damaged, "integrity check failed: " + check};
  if (r = CheckSchema(db, tableExists); r.outcome != Outcome::Ok) return r;
  if (tableExists) r = ReadRows(db, values);
  if (r.outcome != Outcome::Ok) values.clear();
  return r;
}

// Reads a good store that cannot be written (a read-only folder or file) without writing anything.
// A write-ahead log left by a killed run is read when SQLite can share it read-only; when it cannot
// even make its shared-memory index, the main file alone is read.
LoadResult LoadReadOnly(const fs::path& file, Values& values) {
  // A file name as a URI path: the characters a URI gives meaning to are escaped.
  std::string path;
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      path += '%';
      path += kHex[static_cast<unsigned char>(c) >> 4];
      path += kHex[static_cast<unsigned char>(c) & 0xF];
    } else {
      path += c;
    }
  }
  const std::string uris[] = {"file:" + path, "file:" + path + "?immutable=1"};
  LoadResult r;
  for (const std::string& uri : uris) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (code != SQLITE_OK) {
      r = Fail(db, code);
    } else {
      sqlite3_extended_result_codes(db, 1);
      bool tableExists = false;
      values.clear();
      r = CheckAndRead(db, tableExists, values);
    }
    sqlite3_close_v2(db);
    if (r.outcome == Outcome::Ok) return r;
  }
  values.clear();
  return r;
}

// Opens and reads `file`; on failure the connection is closed and the file untouched.
LoadResult Load(const fs::path& file, sqlite3*& dbOut, Values& values) {
  dbOut = nullptr;
  if (LoadResult header = CheckHeader(file); header.outcome != Outcome::Ok) return header;
  sqlite3* db = nullptr;
  const int openCode = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](LoadResult r) {
    sqlite3_close_v2(db);
    return r;
  };
  if (openCode != SQLITE_OK) return fail(Fail(db, openCode));
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 1000);

  // Everything up to the rows is read-only, so a file found damaged is moved aside exactly as it was.
  bool tableExists = false;
  LoadResult r = CheckAndRead(db, tableExists, values);
  if (r.outcome != Outcome::Ok) return fail(r);

  std::string mode;
  r = Query(db, "PRAGMA journal_mode = WAL", [&](sqlite3_stmt* s) {
    mode = ColumnText(s, 0);
    return LoadResult{};
  });
  if (r.outcome == Outcome::Ok && mode != "wal") r = {Outcome::Unusable, "cannot use write-ahead logging (mode '" + mode + "')"};
  if (r.outcome == Outcome::Ok) r = Exec(db, "PRAGMA synchronous = FULL");
  if (r.outcome == Outcome::Ok && !tableExists) r = Exec(db, kCreateTable);
  if (r.outcome != Outcome::Ok) {
    values.clear();
    return fail(r);
  }
  dbOut = db;
  return {};
}

}  // namespace

Result<PreferenceStore> PreferenceStore::TryOpen(const fs::path& file) {
  std::map<std::string, Value, std::less<>> values;
  sqlite3* db = nullptr;
  const LoadResult r = Load(file, db, values);
  if (r.outcome != Outcome::Ok) {
    return Error{"preferences file '" + file.string() + "': " + r.reason};
  }
  PreferenceStore store;
  store.file_ = file;
  store.db_ = db;
  for (auto& [key, value] : values) store.entries_.emplace(key, Entry{std::move(value), false});
  return store;
}

PreferenceStore PreferenceStore::Open(const fs::path& file) {
  std::map<std::string, Value, std::less<>> values;
  sqlite3* db = nullptr;
  LoadResult r = Load(file, db, values);
  std::string movedNote;
  if (r.outcome == Outcome::Damaged) {
    const fs::path aside = DamagedAsidePath(file);
    if (std::error_code ec = MoveDamagedAside(file, aside)) {
      PreferenceStore store;
      store.saveFailure_ = "preferences file '" + file.string() + "' is damaged (" + r.reason +
                           ") and could not be moved aside to '" + aside.string() + "': " + ec.message();
      LogError(store.saveFailure_ + "; preferences start from defaults and are kept in memory only");
      return store;
    }
    movedNote = "preferences file '" + file.string() + "' is damaged (" + r.reason + "); moved it to '" +
                aside.string() + "' and starting from defaults in a new file";
    r = Load(file, db, values);
  }
  if (r.outcome == Outcome::Unusable && movedNote.empty()) {
    // A good store that cannot be written (a read-only folder) is still the player's: play from it.
    if (LoadReadOnly(file, values).outcome == Outcome::Ok) {
      PreferenceStore store;
      store.file_ = file;
      store.saveFailure_ = "preferences file '" + file.string() + "' cannot be written (" + r.reason + ")";
      LogWarning(store.saveFailure_ + "; playing from its values, and nothing is saved in this session");
      for (auto& [key, value] : values) store.entries_.emplace(key, Entry{std::move(value), false});
      return store;
    }
  }
  if (r.outcome != Outcome::Ok) {
    PreferenceStore store;
    store.saveFailure_ = "preferences file '" + file.string() + "' cannot be used: " + r.reason;
    LogError((movedNote.empty() ? "" : movedNote + "; ") + store.saveFailure_ +
             "; preferences are kept in memory only");
    return store;
  }
  if (!movedNote.empty()) LogWarning(movedNote);
  PreferenceStore store;
  store.file_ = file;
  store.db_ = db;
  for (auto& [key, value] : values) store.entries_.emplace(key, Entry{std::move(value), false});
  return store;
}

PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(); }

PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept
    : file_(std::move(other.file_)),
      db_(std::exchange(other.db_, nullptr)),
      saveFailure_(std::move(other.saveFailure_)),
      entries_(std::move(other.entries_)),
      dirtyCount_(std::exchange(other.dirtyCount_, 0)),
      saveListener_(std::move(other.saveListener_)) {}

PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::move(other.file_);
    db_ = std::exchange(other.db_, nullptr);
    saveFailure_ = std::move(other.saveFailure_);
    entries_ = std::move(other.entries_);
    dirtyCount_ = std::exchange(other.dirtyCount_, 0);
    saveListener_ = std::move(other.saveListener_);
  }
  return *this;
}

PreferenceStore::~PreferenceStore() { Close(); }

void PreferenceStore::Close() {
  if (db_ && dirtyCount_ > 0) {
    if (Status s = Save(); !s) LogError("unsaved preferences lost: " + s.error().message);
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return def;
  const int32_t* v = std::get_if<int32_t>(&it->second.value);
  return v ? *v : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
  }
  return std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

template <class T>
void PreferenceStore::Set(std::string_view key, T&& value) {
  using Stored = std::conditional_t<std::is_same_v<std::decay_t<T>, int32_t>, int32_t, std::string>;
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), Entry{Value(std::in_place_type<Stored>, std::forward<T>(value)), true});
    ++dirtyCount_;
    return;
  }
  Entry& entry = it->second;
  // Screens store the coin balance every frame of an animation, mostly unchanged: don't rewrite those.
  if (const Stored* current = std::get_if<Stored>(&entry.value); current && *current == value) return;
  if (Stored* current = std::get_if<Stored>(&entry.value)) *current = std::forward<T>(value);  // reuses capacity
  else entry.value.template emplace<Stored>(std::forward<T>(value));
  if (!entry.dirty) {
    entry.dirty = true;
    ++dirtyCount_;
  }
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, static_cast<int32_t>(value)); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }

Status PreferenceStore::Save() {
  if (dirtyCount_ == 0) return {};
  if (!db_) {
    // Told once, when the store was opened; the caller may still want the reason.
    if (!saveFailure_.empty()) return Error{saveFailure_};
    for (auto& [key, entry] : entries_) entry.dirty = false;
    dirtyCount_ = 0;
    return {};
  }
  const std::string where = "preferences file '" + file_.string() + "'";
  auto step = [this](SaveStep s) {
    if (saveListener_) saveListener_(s);
  };
  step(SaveStep::Begin);
  if (LoadResult r = Exec(db_, "BEGIN IMMEDIATE"); r.outcome != Outcome::Ok) {
    return Error{where + ": cannot begin saving: " + r.reason};
  }
  auto rollback = [&](std::string message) {
    Exec(db_, "ROLLBACK");
    return Error{std::move(message)};
  };
  {
    Statement upsert(db_, kUpsert);
    if (upsert.code() != SQLITE_OK) return rollback(where + ": " + sqlite3_errmsg(db_));
    sqlite3_stmt* s = upsert.get();
    for (const auto& [key, entry] : entries_) {
      if (!entry.dirty) continue;
      // Keys and values are only ever bound, never spliced into the statement text.
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      if (const int32_t* i = std::get_if<int32_t>(&entry.value)) {
        sqlite3_bind_text(s, 2, kTypeInteger, -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 3, *i);
      } else {
        const std::string& text = std::get<std::string>(entry.value);
        sqlite3_bind_text(s, 2, kTypeText, -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
      const int rc = sqlite3_step(s);
      sqlite3_reset(s);
      if (rc != SQLITE_DONE) return rollback(where + ": cannot write key '" + key + "': " + sqlite3_errmsg(db_));
    }
  }
  step(SaveStep::Writing);
  if (LoadResult r = Exec(db_, "COMMIT"); r.outcome != Outcome::Ok) {
    return rollback(where + ": cannot commit: " + r.reason);
  }
  for (auto& [key, entry] : entries_) entry.dirty = false;
  dirtyCount_ = 0;
  step(SaveStep::Committed);
  return {};
}

std::vector<std::pair<std::string, PreferenceStore::Value>> PreferenceStore::All() const {
  std::vector<std::pair<std::string, Value>> all;
  all.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) all.emplace_back(key, entry.value);
  return all;
}

}  // namespace platform
