/*
 * Tests the preference store through real files: most tests write through one store object and
 * read the result back through another opened on the same path, so what is compared is what
 * reached the disk. The fixture gives each test its own temporary folder, and a parameterised
 * suite built on it runs one scenario over a table of unusable files. There TryOpen has to report
 * an error and leave the file alone, while Open moves it aside and starts empty. Two tests fork a
 * child, one to lose write access and one to be killed, and learn its outcome through a pipe.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as an empty string, not as an error, so comparing two reads
  // means something only when the file is known to exist.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // bytes are in the file on return.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file directly, to build files the store did not write.
void RawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // The message is copied and the handle closed before the result is asserted, because a failing
  // ASSERT_EQ returns at once and would skip both clean-ups.
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A saved store of a few pages, closed so that everything is in the main file.
void WriteValidStore(const fs::path& file) {
  PreferenceStore store = PreferenceStore::Open(file);
  // Fifty values of 60 characters are about 3 kB of payload before keys and overhead. CorruptPages
  // depends on the resulting file being longer than 8192 bytes, so shrinking this data can break
  // that case.
  for (int i = 0; i < 50; ++i) store.SetString("key" + std::to_string(i), std::string(60, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the pattern holds the
    // real folder name only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "prefs.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Counts database copies only. The -wal and -shm endings are SQLite's side files; without the
  // filter one damaged store could be counted up to three times. Directory order is unspecified,
  // so a caller that compares several copies has to sort.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
        found.push_back(e.path());
      }
    }
    return found;
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(PreferenceStoreTest, BothTypesRoundTripThroughTheFile) {
  struct Case {
    std::string key;
    PreferenceStore::Value value;
  };
  // The s suffix keeps a literal's full length, so "with\0nul" stays 8 characters instead of
  // ending at the nul. Zero and the empty string are here because they are the values most easily
  // mistaken for a missing entry.
  const std::vector<Case> cases = {
      {"TOTALCOINS", 0},
      {"negative", -250},
      {"max", INT_MAX},
      {"min", INT_MIN},
      {"TIME_DAY_3", "2024:5:9:7:5:3"s},
      {"empty", ""s},
      {"utf8 é ✓", "héllo wörld ✓"s},
      {"with\0nul"s, "value\0with nul"s},
      {std::string(2000, 'k'), std::string(100000, 'v')},
  };
  {
    PreferenceStore store = PreferenceStore::Open(file_);
    for (const Case& c : cases) {
      if (const int32_t* i = std::get_if<int32_t>(&c.value)) store.SetInt(c.key, *i);
      else store.SetString(c.key, std::get<std::string>(c.value));
    }
    ASSERT_TRUE(store.Save());
  }
  Result<PreferenceStore> reopened = PreferenceStore::TryOpen(file_);
  ASSERT_TRUE(reopened) << reopened.error().message;
  for (const Case& c : cases) {
    // One key is 2000 characters long, so the trace shows just its start.
    SCOPED_TRACE(c.key.substr(0, 20));
    ASSERT_TRUE(reopened->HasKey(c.key));
    // The defaults 12345 and "default" differ from the stored values, so a lookup that fell back
    // to its default could not pass.
    if (const int32_t* i = std::get_if<int32_t>(&c.value)) EXPECT_EQ(reopened->GetInt(c.key, 12345), *i);
    else EXPECT_EQ(reopened->GetString(c.key, "default"), std::get<std::string>(c.value));
  }
  // The size check catches what the lookups cannot: extra rows in the file.
  EXPECT_EQ(reopened->All().size(), cases.size());
}

TEST_F(PreferenceStoreTest, DefaultsPresenceAndTypeMismatch) {
  PreferenceStore store = PreferenceStore::Open(file_);
  EXPECT_FALSE(store.HasKey("SOUND_KEY"));
  EXPECT_EQ(store.GetInt("SOUND_KEY", 1), 1);
  EXPECT_EQ(store.GetString("TIME_DAY_1", ""), "");

  store.SetInt("SOUND_KEY", 0);
  store.SetString("TIME_DAY_1", "2024:1:1:0:0:0");
  EXPECT_TRUE(store.HasKey("SOUND_KEY"));
  // The stored 0 has to win over the default 1: zero is a value, not a sign of absence.
  EXPECT_EQ(store.GetInt("SOUND_KEY", 1), 0);
  // A key holding the other type reads as absent for that type, but is present.
  EXPECT_EQ(store.GetString("SOUND_KEY", "none"), "none");
  EXPECT_EQ(store.GetInt("TIME_DAY_1", -7), -7);
  EXPECT_FALSE(store.HasKey("sound_key"));  // keys are case-sensitive

  // Writing the other type replaces the value and its type, also on disk.
  store.SetString("SOUND_KEY", "loud");
  ASSERT_TRUE(store.Save());
  PreferenceStore reopened = PreferenceStore::Open(file_);
  EXPECT_EQ(reopened.GetString("SOUND_KEY", ""), "loud");
  EXPECT_EQ(reopened.GetInt("SOUND_KEY", 9), 9);
}

TEST_F(PreferenceStoreTest, HostileKeysAndValuesAreStoredVerbatim) {
  // The strings try to close an SQL literal, look like SQLite parameter markers (?1, :key, @p) or
  // hold LIKE wildcards. Each is used once as a key and once as a value, since the two could be
  // handled differently.
  const std::vector<std::string> hostile = {
      "'); DROP TABLE preferences; --", "a'b", "\"quoted\"", "?1", ":key", "@p", "%_", "\\", "x' OR '1'='1",
  };
  {
    PreferenceStore store = PreferenceStore::Open(file_);
    for (size_t i = 0; i < hostile.size(); ++i) {
      store.SetInt(hostile[i], static_cast<int>(i));
      store.SetString("value " + std::to_string(i), hostile[i]);
    }
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened = PreferenceStore::Open(file_);
  // Nine strings give 18 entries. A smaller count would mean that two keys were merged.
  ASSERT_EQ(reopened.All().size(), 2 * hostile.size());
  for (size_t i = 0; i < hostile.size(); ++i) {
    EXPECT_EQ(reopened.GetInt(hostile[i], -1), static_cast<int>(i)) << hostile[i];
    EXPECT_EQ(reopened.GetString("value " + std::to_string(i), ""), hostile[i]);
  }
}

TEST_F(PreferenceStoreTest, WritesReachTheFileOnlyWhenSaved) {
  PreferenceStore store = PreferenceStore::Open(file_);
  store.SetInt("TARQUEL_SAVED_LEVEL", 3);
  EXPECT_TRUE(store.HasUnsavedChanges());
  // The second store is opened on the same path while the first still holds its change, so it can
  // see only what the file contains.
  EXPECT_FALSE(PreferenceStore::TryOpen(file_)->HasKey("TARQUEL_SAVED_LEVEL"));

  ASSERT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(PreferenceStore::TryOpen(file_)->GetInt("TARQUEL_SAVED_LEVEL", 0), 3);

  // Writing the value it already holds leaves nothing to save.
  store.SetInt("TARQUEL_SAVED_LEVEL", 3);
  EXPECT_FALSE(store.HasUnsavedChanges());

  // Destruction writes what is pending (the store's own writing at exit).
  store.SetInt("TARQUEL_SAVED_LEVEL", 4);
  { PreferenceStore moved = std::move(store); }
  // The moved-to object took over the pending change and wrote it when its block ended. This is
  // why 4 is in the file without a call to Save().
  EXPECT_EQ(PreferenceStore::TryOpen(file_)->GetInt("TARQUEL_SAVED_LEVEL", 0), 4);
}

TEST_F(PreferenceStoreTest, AllIsSortedByKey) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.SetInt("b", 2);
  store.SetString("a", "one");
  store.SetInt("C", 3);
  const auto all = store.All();
  ASSERT_EQ(all.size(), 3u);
  // The order is by byte value, not alphabetical: 'C' is 67 and 'a' is 97, so the keys inserted as
  // b, a, C come back as C, a, b.
  EXPECT_EQ(all[0].first, "C");
  EXPECT_EQ(all[1].first, "a");
  EXPECT_EQ(std::get<std::string>(all[1].second), "one");
  EXPECT_EQ(all[2].first, "b");
  EXPECT_EQ(std::get<int32_t>(all[2].second), 2);
  EXPECT_TRUE(store.Save());  // memory-only stores accept a save
}

// Each case makes the file at `file` unusable as a store in its own way.
struct Damage {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything; the path is all
  // they get.
  void (*make)(const fs::path& file);
};

class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Damage> {};

const Damage kDamages[] = {
    {"NotADatabase", [](const fs::path& f) { WriteBytes(f, "TOTALCOINS=500\nthis is not a database\n"); }},
    {"CorruptPages",
     [](const fs::path& f) {
       WriteValidStore(f);
       std::string bytes = ReadBytes(f);
       // The loop below overwrites bytes 4096 to 8191, so the file must reach past them.
       ASSERT_GT(bytes.size(), 8192u);
       // The first 4096 bytes stay intact, so the file still begins with a valid database header
       // and the damage shows only when the table itself is read.
       for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5);  // the table's root page
       WriteBytes(f, bytes);
     }},
    {"ForeignSchema", [](const fs::path& f) { RawSql(f, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"WrongColumns", [](const fs::path& f) { RawSql(f, "CREATE TABLE preferences (k TEXT, v TEXT)"); }},
    // Saving updates by key: a table without a unique key would take the rows and fail every save.
    {"NoUniqueKey",
     [](const fs::path& f) {
       RawSql(f, "CREATE TABLE preferences (key TEXT, type TEXT, value);"
                 "INSERT INTO preferences VALUES ('TOTALCOINS', 'integer', 500)");
     }},
    {"KeyUniqueOnlyWithType",
     [](const fs::path& f) { RawSql(f, "CREATE TABLE preferences (key TEXT, type TEXT, value, UNIQUE (key, type))"); }},
    // Writes to "a" would update the row of "A", and every key read back as another's.
    {"KeyWithoutCase",
     [](const fs::path& f) {
       RawSql(f, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, type TEXT NOT NULL, value);"
                 "INSERT INTO preferences VALUES ('A', 'integer', 1)");
     }},
    {"Trigger",
     [](const fs::path& f) {
       // The table definition is the same as in BlobKey, so the trigger alone is what makes this
       // file unusable: a single update would delete all the rows.
       RawSql(f, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK (type IN ('integer', 'text')), value NOT NULL);"
                 "CREATE TRIGGER t AFTER UPDATE ON preferences BEGIN DELETE FROM preferences; END");
     }},
    // A blob key reads as its bytes but a save writes a text key beside it (found by fuzzing).
    {"BlobKey",
     [](const fs::path& f) {
       RawSql(f, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
                 " type TEXT NOT NULL CHECK (type IN ('integer', 'text')), value NOT NULL);"
                 "INSERT INTO preferences VALUES (x'', 'text', 'old')");
     }},
    // Shorter than a database header: SQLite alone would take it for an empty database.
    {"OneByte", [](const fs::path& f) { WriteBytes(f, "x"); }},
    {"HalfAHeader", [](const fs::path& f) { WriteBytes(f, "SQLite for"); }},
    {"UnknownValueType",
     [](const fs::path& f) {
       // This table has no CHECK on type; with one, SQLite would refuse the 'real' row and the
       // case could not be built.
       RawSql(f, "CREATE TABLE preferences (key TEXT PRIMARY KEY, type TEXT, value);"
                 "INSERT INTO preferences VALUES ('TOTALCOINS', 'real', 1.5)");
     }},
};

TEST_P(DamagedFileTest, IsMovedAsideAndTheStoreStartsFresh) {
  GetParam().make(file_);
  // An ASSERT inside make() returns only from that helper or lambda, so the test has to stop
  // itself here when the file could not be prepared.
  ASSERT_FALSE(HasFailure());
  const std::string original = ReadBytes(file_);

  // TryOpen has to be tested before Open, because Open moves the file away and leaves nothing
  // damaged at this path.
  Result<PreferenceStore> strict = PreferenceStore::TryOpen(file_);
  ASSERT_FALSE(strict);
  EXPECT_NE(strict.error().message.find(file_.string()), std::string::npos) << strict.error().message;
  EXPECT_TRUE(DamagedCopies().empty()) << "TryOpen must leave the file alone";

  // The capture starts after TryOpen, so the lines counted below come from Open alone.
  ScopedLogCapture log;
  PreferenceStore store = PreferenceStore::Open(file_);
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1u) << log.Text();
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files, as EXPECT_EQ
  // would.
  EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the player's old file is kept as it was";
  EXPECT_TRUE(log.Contains(file_.string()));
  EXPECT_TRUE(log.Contains(copies[0].string()));
  EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text();

  EXPECT_TRUE(store.All().empty());
  // Several of the damaged files mention TOTALCOINS with 500 or 1.5. Getting the default 77 shows
  // that nothing was salvaged from them.
  EXPECT_EQ(store.GetInt("TOTALCOINS", 77), 77);
  store.SetInt("TOTALCOINS", 10);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore::TryOpen(file_)->GetInt("TOTALCOINS", 0), 10);
}

// The last argument names each case after its damage, so a failure reads as NotADatabase or
// Trigger rather than as an index.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, RepeatedDamageNeverReplacesAnEarlierCopy) {
  ScopedLogCapture log;
  WriteBytes(file_, "first damaged file");
  { PreferenceStore store = PreferenceStore::Open(file_); }
  WriteBytes(file_, "second damaged file");  // within the same second: same timestamp
  { PreferenceStore store = PreferenceStore::Open(file_); }
  std::vector<std::string> contents;
  for (const fs::path& p : DamagedCopies()) contents.push_back(ReadBytes(p));
  // Sorted because the copies are found in directory order, which need not be the order in which
  // they were made.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST_F(PreferenceStoreTest, UnopenableFileFallsBackToMemoryAndSaveReportsIt) {
  // It is the parent folder that is missing. A missing file in an existing folder is just a new
  // store, as the other tests show.
  const fs::path missingFolder = dir_ / "no-such-folder" / "prefs.db";
  ScopedLogCapture log;
  PreferenceStore store = PreferenceStore::Open(missingFolder);
  EXPECT_TRUE(log.Contains(missingFolder.string())) << log.Text();
  store.SetInt("TOTALCOINS", 5);
  EXPECT_EQ(store.GetInt("TOTALCOINS", 0), 5);
  // The value can be read back from memory, but Save() has to fail and name the path, so the
  // caller learns that nothing was kept.
  const Status saved = store.Save();
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find(missingFolder.string()), std::string::npos);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAStoreNotYetWritten) {
  WriteBytes(file_, "");  // a run killed while creating its store
  ScopedLogCapture log;
  PreferenceStore store = PreferenceStore::Open(file_);
  // Zero bytes is the one short length that is accepted; the OneByte and HalfAHeader cases count
  // as damage.
  EXPECT_TRUE(DamagedCopies().empty());
  EXPECT_TRUE(log.Text().empty()) << log.Text();
  store.SetInt("TOTALCOINS", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore::TryOpen(file_)->GetInt("TOTALCOINS", 0), 3);
}

// A good store in a folder the game may not write (run as an ordinary user: root writes anywhere)
// is read, said once to be unsaved, and left exactly as it was.
TEST_F(PreferenceStoreTest, AGoodStoreInAReadOnlyFolderIsReadAndNeverWritten) {
  {
    PreferenceStore seed = PreferenceStore::Open(file_);
    seed.SetInt("TOTALCOINS", 420);
    seed.SetInt("TARQUEL_SAVED_LEVEL", 9);
    seed.SetString("TIME_DAY_1", "2024:5:9:7:5:3");
    ASSERT_TRUE(seed.Save());
  }
  const std::string before = ReadBytes(file_);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Read and search rights remain, so the file can still be found and opened, but without write
  // permission nothing can be created or renamed in the folder.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  // The rights are dropped in a child process, so that this one keeps what it needs to restore the
  // folder and delete it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(result[0]);
    // Root ignores permission bits, so a root run gives up all three user ids first. An ordinary
    // user skips the call; exit code 3 makes the status check in the parent fail.
    if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) _exit(3);
    std::string report;
    {
      ScopedLogCapture log;
      PreferenceStore store = PreferenceStore::Open(file_);
      report += std::to_string(store.GetInt("TOTALCOINS", -1)) + " " + std::to_string(store.GetInt("TARQUEL_SAVED_LEVEL", -1)) +
                " " + store.GetString("TIME_DAY_1", "-") + " " + (store.CanSave() ? "saves" : "unsaved");
      store.SetInt("TOTALCOINS", 5);
      report += store.Save() ? " saved" : " refused";
      // Counted after both Open and the refused Save, so lines=1 also shows that the refusal did
      // not log a second time.
      report += " lines=" + std::to_string(std::count(log.Text().begin(), log.Text().end(), '\n'));
      report += log.Contains(file_.string()) ? " named" : " unnamed";
    }
    (void)!write(result[1], report.data(), report.size());
    // _exit skips the rest of the test runner in the child, including TearDown, which would act on
    // the parent's folder.
    _exit(0);
  }
  // The read loop ends only when no write end is open. If the parent kept its own, it would wait
  // forever.
  close(result[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(result[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Restored before the next assertion can leave the test, because TearDown has to delete the file
  // from this folder.
  fs::permissions(dir_, fs::perms::owner_all);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not run as an ordinary user";
  // The values are read normally, the store knows it cannot save, the attempt is refused, and the
  // single log line names the file.
  EXPECT_EQ(report, "420 9 2024:5:9:7:5:3 unsaved refused lines=1 named");
  EXPECT_TRUE(ReadBytes(file_) == before) << "the file is left as it was";
  EXPECT_TRUE(DamagedCopies().empty());
}

// A saved write survives the process being killed outright; an unsaved one is gone.
TEST_F(PreferenceStoreTest, SavedWriteSurvivesSigkill) {
  { PreferenceStore seed = PreferenceStore::Open(file_); seed.SetInt("TARQUEL_CURRENT_CHARACTER", 1); ASSERT_TRUE(seed.Save()); }

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    PreferenceStore store = PreferenceStore::Open(file_);
    store.SetInt("TARQUEL_CURRENT_CHARACTER", 4);
    store.SetString("TIME_DAY_2", "2024:5:9:7:5:3");
    // The result is kept here but sent only after the two unsaved writes below, so the parent
    // cannot kill the child before they are pending.
    const char status = store.Save() ? 'S' : 'F';
    store.SetInt("TARQUEL_CURRENT_CHARACTER", 5);  // set, never saved
    store.SetInt("UNSAVED", 1);
    (void)!write(ready[1], &status, 1);
    for (;;) pause();  // wait for the kill; never returns into the test runner
  }
  // With this copy closed, a child that dies early makes the read below return 0 and fail instead
  // of blocking.
  close(ready[1]);
  char status = 0;
  ASSERT_EQ(read(ready[0], &status, 1), 1);
  close(ready[0]);
  // SIGKILL cannot be caught, so no destructor runs in the child and the pending 5 has no way to
  // reach the file.
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int waitStatus = 0;
  ASSERT_EQ(waitpid(child, &waitStatus, 0), child);
  ASSERT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL);
  // Checked only after the child has been killed and reaped, so a failed Save() does not leave it
  // paused in the background.
  ASSERT_EQ(status, 'S') << "the child's Save() failed";

  Result<PreferenceStore> after = PreferenceStore::TryOpen(file_);
  ASSERT_TRUE(after) << after.error().message;
  // 4 is the saved value; 1 would mean the save was lost, and 5 that an unsaved write got through.
  EXPECT_EQ(after->GetInt("TARQUEL_CURRENT_CHARACTER", -1), 4);
  EXPECT_EQ(after->GetString("TIME_DAY_2", ""), "2024:5:9:7:5:3");
  EXPECT_FALSE(after->HasKey("UNSAVED"));
}

}  // namespace
}  // namespace platform
