#pragma once
// The game's persistent key-value store: integer or string values under string keys, in one SQLite file.
// Every read is served from a copy loaded at open, so reading a key every frame costs a map lookup and
// no allocation; writes change that copy and are written to the file by Save().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Result.h"

struct sqlite3;

namespace platform {

class PreferenceStore {
 public:
  using Value = std::variant<int32_t, std::string>;

  /// Opens or creates the file. Fails, leaving the file untouched, when it cannot be read as a store
  /// (not a database, corrupt pages, a foreign schema, rows of unknown type) or cannot be opened at all.
  static Result<PreferenceStore> TryOpen(const std::filesystem::path& file);

  /// Always gives a working store. A damaged file (anything but an SQLite database, also a file
  /// too short for its header, or a table the store cannot write by key) is moved aside next to
  /// itself (`<file>.damaged-YYYYMMDD-HHMMSS`, never replacing an earlier one), one warning names
  /// both paths, and the store starts empty in a fresh file. A good file that cannot be written (a
  /// read-only folder) is read, one warning says nothing will be saved, and the store works in
  /// memory. If no file can be used at all (a missing folder), the store starts empty in memory
  /// and an error is logged. Either way CanSave() is false and Save() reports the reason.
  static PreferenceStore Open(const std::filesystem::path& file);

  /// A store with no file, for tests and tools; Save() succeeds and writes nothing.
  static PreferenceStore InMemory();

  PreferenceStore(PreferenceStore&& other) noexcept;
  PreferenceStore& operator=(PreferenceStore&& other) noexcept;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  /// Writes pending changes (the game relies on the store writing itself at exit); a failure is logged.
  ~PreferenceStore();

  /// `def` when the key is absent or holds a string.
  int GetInt(std::string_view key, int def) const;
  /// `def` when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view def) const;
  /// True when the key holds a value of either type.
  bool HasKey(std::string_view key) const;

  /// Replaces the key's value (and type); written to the file by the next Save().
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);

  /// Writes every changed key in one transaction; durable on disk once it returns ok.
  Status Save();

  /// The steps of a Save() that writes to the file, for tools that check what reaches the disk.
  enum class SaveStep {
    Begin,      ///< about to write: All() now lists what the file will hold once committed
    Writing,    ///< every row written, the transaction not yet committed
    Committed,  ///< on disk
  };
  /// Called at each step of every Save() that writes; one listener, none by default.
  void SetSaveListener(std::function<void(SaveStep)> listener) { saveListener_ = std::move(listener); }
  /// False for a store that works in memory because its file cannot be written; the reason was
  /// logged once at opening, so savers need not repeat it.
  bool CanSave() const { return db_ != nullptr || saveFailure_.empty(); }
  /// True when some change has not been saved yet.
  bool HasUnsavedChanges() const { return dirtyCount_ > 0; }

  /// Every key and its value, sorted by key (the headless report lists them).
  std::vector<std::pair<std::string, Value>> All() const;

  /// The file the values came from; empty for a store that started empty in memory.
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Entry {
    Value value;
    bool dirty = false;
  };

  PreferenceStore() = default;
  template <class T>
  void Set(std::string_view key, T&& value);
  void Close();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::string saveFailure_;  // why Save() cannot write, for a store that fell back to memory
  std::map<std::string, Entry, std::less<>> entries_;  // transparent compare: lookups by string_view
  int dirtyCount_ = 0;
  std::function<void(SaveStep)> saveListener_;
};

}  // namespace platform
