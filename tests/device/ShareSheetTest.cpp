/*
 * Shares a series of requests through a ShareSheet in recording mode and checks what it kept. A
 * path is attached only if it names an existing regular file, while subject and text go through in
 * every case.
 */
#include "platform/device/ShareSheet.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ShareSheetTest, FileIsAttachedOnlyWhenItExists) {
  std::string pattern = (fs::temp_directory_path() / "share-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const fs::path screenshot = dir / "screenshot.png";
  // The content does not have to be a real image, since only the file's existence matters here.
  std::ofstream(screenshot) << "png";

  struct Case {
    std::string path;
    std::string attached;
  };
  const Case cases[] = {
      {"", ""},
      {(dir / "missing.png").string(), ""},
      {dir.string(), ""},  // a folder is not a file to share
      {screenshot.string(), screenshot.string()},
  };
  ShareSheet sheet(DeviceMode::Recording);
  for (const Case& c : cases) {
    ShareRequest request;
    request.AddFile(c.path);
    request.SetSubject("Share With");
    request.SetText("I reached Level [12]Can you beat my score!!! ");
    sheet.Share(request);
  }
  // The folder goes before the checks, so a failing one leaves nothing on disk. The recorded paths
  // must still be there once the file is gone.
  fs::remove_all(dir);

  // A request without a file is still shared, so the counts match and index i pairs each record
  // with its case.
  ASSERT_EQ(sheet.Shared().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(sheet.Shared()[i].filePath, cases[i].attached);
    EXPECT_EQ(sheet.Shared()[i].subject, "Share With");
    EXPECT_EQ(sheet.Shared()[i].text, "I reached Level [12]Can you beat my score!!! ");
  }
}

}  // namespace
}  // namespace platform
