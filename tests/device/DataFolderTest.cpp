/*
 * Checks that DataFolder creates its root folder, joins file names to it and reports an error when
 * the path is taken by a file. Each test works in its own temporary folder, removed afterwards.
 */
#include "platform/device/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "app/GameIdentity.h"  // the game's folder names: saved progress must stay where it was

namespace platform {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "datafolder-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real folder name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(DataFolderTest, GivenFolderIsCreatedAndJoined) {
  // Neither level exists yet, so At must create the parent as well.
  const fs::path folder = dir_ / "nested" / "data";
  Result<DataFolder> data = DataFolder::At(folder);
  ASSERT_TRUE(data) << data.error().message;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(data->Path("screenshot.png"), folder / "screenshot.png");
  EXPECT_EQ(data->Path("prefs.db").parent_path(), folder);
  // A trailing separator (as the platform gives it) does not double up.
  EXPECT_EQ(DataFolder::At(folder.string() + "/")->Path("a.txt"), folder / "a.txt");
}

TEST_F(DataFolderTest, AFileInTheWayIsAnError) {
  const fs::path file = dir_ / "occupied";
  std::ofstream(file) << "x";
  Result<DataFolder> data = DataFolder::At(file);
  ASSERT_FALSE(data);
  EXPECT_NE(data.error().message.find(file.string()), std::string::npos);
}

TEST_F(DataFolderTest, DefaultIsTheGamesFolderUnderTheUserDataHome) {
  const char* previous = getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  Result<DataFolder> data = DataFolder::Default(app::kDataOrganization, app::kDataApplication);
  // The variable is put back before the first assertion, since a failing ASSERT leaves the
  // function and would pass the changed value on to later tests.
  if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(data) << data.error().message;
  // These names are written out instead of taken from the constants, so changing a constant fails
  // here.
  EXPECT_EQ(data->Root(), dir_ / "Tarquel" / "Dominoes");
  EXPECT_TRUE(fs::is_directory(data->Root()));
}

}  // namespace
}  // namespace platform
