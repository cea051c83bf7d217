// The preference store takes any file: rows of any key, type and value under our schema or a
// foreign one, or any bytes at all. Properties: opening never fails as a whole; a store that opened
// on its file saves, and what it saved reads back the same; the report lists every key whatever
// its bytes.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Report.h"
#include "platform/store/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool empty() const { return at >= size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Bytes(size_t n) {
    n = std::min(n, size - std::min(at, size));
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  }
  int64_t Int() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | Byte();
    return static_cast<int64_t>(v);
  }
};

// Table shapes the store may meet: its own, and foreign ones that must be set aside, not used.
const char* const kSchemas[] = {
    ("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN ('integer', "
     "'text')), value NOT NULL)"),
    "CREATE TABLE preferences (key TEXT, type TEXT, value)",
    "CREATE TABLE preferences (key TEXT NOT NULL, type TEXT, value, UNIQUE (key, type))",
    "CREATE TABLE preferences (key TEXT PRIMARY KEY, type TEXT, value, extra)",
    "CREATE TABLE preferences (key BLOB UNIQUE, type, value)",
    "CREATE TABLE other (key TEXT PRIMARY KEY, type TEXT, value)",
};
const char* const kTypes[] = {"integer", "text", "real", "", "INTEGER"};

void WriteRows(Reader& in, const fs::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, kSchemas[in.Byte() % std::size(kSchemas)], nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                     nullptr);
  while (insert != nullptr && !in.empty()) {
    const uint8_t kind = in.Byte();
    const std::string key = in.Bytes(in.Byte() % 24);
    if (kind & 0x80) {
      sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    } else {
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_text(insert, 2, kTypes[(kind >> 4) % std::size(kTypes)], -1, SQLITE_STATIC);
    switch (kind % 6) {
      case 0: sqlite3_bind_int64(insert, 3, in.Int()); break;
      case 1: sqlite3_bind_int(insert, 3, static_cast<int>(in.Int())); break;
      case 2: {
        const std::string text = in.Bytes(in.Byte() % 40);
        sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
      }
      case 3: sqlite3_bind_double(insert, 3, static_cast<double>(in.Int()) / 7.0); break;
      case 4: {
        const std::string blob = in.Bytes(in.Byte() % 16);
        sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
      }
      default: sqlite3_bind_null(insert, 3); break;
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

void Clean(const fs::path& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzzing::SilenceLog(), true);
  (void)quiet;
  const fs::path dir = fuzzing::ScratchDir() / "store";
  fs::create_directories(dir);
  Clean(dir);
  const fs::path file = dir / "prefs.db";
  Reader in{data, size};
  // The first byte chooses rows under a schema, or the rest of the input as the file itself.
  if (in.Byte() % 4 == 0) {
    const std::string bytes = in.Bytes(size);
    fuzzing::WriteInput("store/prefs.db", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } else {
    WriteRows(in, file);
  }

  {
    platform::PreferenceStore store = platform::PreferenceStore::Open(file);
    (void)app::ReportText(app::PrefsReport(store));
    if (!store.CanSave()) return 0;  // its file cannot be written: nothing to read back
    // Every key again with a changed value of the other type, and a key of the input's own bytes.
    std::vector<std::pair<std::string, platform::PreferenceStore::Value>> all = store.All();
    for (const auto& [key, value] : all) {
      if (std::holds_alternative<int32_t>(value)) store.SetString(key, key);
      else store.SetInt(key, static_cast<int>(key.size()));
    }
    store.SetString(std::string(fuzzing::AsText(data, std::min<size_t>(size, 12))), "\xff\xfe");
    if (platform::Status saved = store.Save(); !saved)
      fuzzing::Fail("a store opened on its file cannot save: " + saved.error().message);
    auto again = platform::PreferenceStore::TryOpen(file);
    if (!again) fuzzing::Fail("a saved store does not open again: " + again.error().message);
    if (again->All() != store.All()) fuzzing::Fail("a saved store reads back different values");
  }
  Clean(dir);
  return 0;
}
