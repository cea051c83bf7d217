// Where the game finds its data: beside an installed executable, through the build folder's note,
// and a clear message naming both places when neither holds it.
#include <gtest/gtest.h>

#include <fstream>

#include "../support/TempDir.h"
#include "app/ContentLocation.h"

namespace fs = std::filesystem;

namespace {

struct ContentLocationTest : ::testing::Test {
  testsupport::TempDir dir{"content-location"};
  // The lookup asks that a content folder holds levels.json, and an empty object in it is enough
  // for these tests.
  fs::path Content(const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "levels.json") << "{}";
    return folder;
  }
};

TEST_F(ContentLocationTest, AnInstalledPrefixIsFoundFromItsExecutableWhereverItIsMoved) {
  const fs::path prefix = dir.path() / "moved" / "prefix";
  const fs::path data = prefix / "share/games/tarquel-dominoes";
  Content(data / "content");
  // Fonts are made here but sounds are not, and both paths are still expected back: the sounds
  // folder is named without having to exist.
  fs::create_directories(data / "fonts");
  fs::create_directories(prefix / "games");
  auto at = app::FindDataLocation(prefix / "games");
  ASSERT_TRUE(at) << at.error().message;
  EXPECT_EQ(at->content, data / "content");
  EXPECT_EQ(at->sounds, data / "sounds");
  EXPECT_EQ(at->fonts, data / "fonts");
}

TEST_F(ContentLocationTest, TheBuildFolderIsFoundThroughItsNote) {
  const fs::path content = Content(dir.path() / "source/content");
  const fs::path build = dir.path() / "build";
  fs::create_directories(build);
  // The pieces join up to an object with content and sounds but no fonts, so fonts come back empty
  // below. The sounds path is passed on as written, though nothing here makes such a folder.
  std::ofstream(build / app::kBuildTreeNote) << R"({"content": ")" << content.string() << R"(", "sounds": "/s"})";
  auto at = app::FindDataLocation(build);
  ASSERT_TRUE(at) << at.error().message;
  EXPECT_EQ(at->content, content);
  EXPECT_EQ(at->sounds, "/s");
  EXPECT_TRUE(at->fonts.empty()) << "the system's fonts";
}

TEST_F(ContentLocationTest, MissingOrBrokenDataIsNamed) {
  const fs::path empty = dir.path() / "empty";
  fs::create_directories(empty);
  // This lookup has to come before the loop, while the folder has no note yet; later a note is
  // there and the messages are about what that note says.
  auto none = app::FindDataLocation(empty);
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message.find("share/games/tarquel-dominoes/content"), std::string::npos) << none.error().message;
  EXPECT_NE(none.error().message.find(app::kBuildTreeNote), std::string::npos);

  struct Case {
    const char* note;
    const char* says;
  } cases[] = {{"{\"content\": ", "not a JSON object"},
               {"{\"content\": 5}", "'content' must be a folder name"},
               {"{\"content\": \"/nowhere\"}", "holds no levels.json"}};
  for (const Case& c : cases) {
    // The unnamed stream closes at the end of the statement, so the note is written out before the
    // lookup, and each write replaces the one before.
    std::ofstream(empty / app::kBuildTreeNote) << c.note;
    auto bad = app::FindDataLocation(empty);
    ASSERT_FALSE(bad) << c.note;
    EXPECT_NE(bad.error().message.find(c.says), std::string::npos) << bad.error().message;
  }
}

TEST(ContentLocation, TheRunningTestFindsItsOwnFolder) {
  auto folder = app::ExecutableFolder();
  ASSERT_TRUE(folder) << folder.error().message;
  EXPECT_TRUE(fs::exists(*folder / "app_tests"));
}

}  // namespace
