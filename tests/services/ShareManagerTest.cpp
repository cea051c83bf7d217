/*
 * Calls the share methods and reads what they hand to a browser and a share sheet in recording
 * mode. StartSharing has to run before any share, since it creates the runtime that the two
 * devices are provided to. The tests then set the level, address or picture fields and compare the
 * recorded text or address literally. Screenshots are checked in a headless run, where none is
 * kept.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ServicesFixture.h"
#include "platform/device/Browser.h"
#include "platform/device/DataFolder.h"
#include "platform/device/ShareSheet.h"
#include "services/PreferenceKey.h"

using namespace servicestest;

namespace {

struct ShareManagerTest : ServicesTest {
  platform::Browser browser{platform::DeviceMode::Recording};
  platform::ShareSheet sheet{platform::DeviceMode::Recording};
  TempDir dir;
  void StartSharing() {
    StartHub();
    rt->Provide(&browser);
    rt->Provide(&sheet);
  }
  Tarquel::ShareManager& share() { return hub().ShareManager(); }
};

TEST_F(ShareManagerTest, NativeShareTellsTheSavedLevelAndAttachesNoPictureBeforeARunEnded) {
  // A picture from an earlier run lies in the data folder: it is not this run's.
  auto folder = platform::DataFolder::At(dir.path());
  ASSERT_TRUE(folder);
  std::ofstream(folder->Path("screenshot.png")) << "old";
  StartSharing();
  // With the folder provided, the old screenshot.png is within reach; the empty filePath below
  // shows that its mere presence is not enough to attach it.
  rt->Provide(&*folder);
  share().NativeShare();
  // The level is stored between the two shares, so the change from 0 to 12 in the text shows that
  // each share reads the store again.
  store.SetInt(Tarquel::PreferenceKey::SAVED_LEVEL_PPK, 12);
  share().appUrl = "https://store.example/dominoes";
  share().NativeShare();
  ASSERT_EQ(sheet.Shared().size(), 2u);
  EXPECT_EQ(sheet.Shared()[0].text, "I reached Level [0]Can you beat my score!!! ");
  EXPECT_EQ(sheet.Shared()[1].text, "I reached Level [12]Can you beat my score!!! https://store.example/dominoes");
  EXPECT_EQ(sheet.Shared()[1].subject, "Share With");
  EXPECT_TRUE(sheet.Shared()[1].filePath.empty());
  EXPECT_EQ(share().currentLevel, 12);
}

TEST_F(ShareManagerTest, WebSharesBuildTheirAddressesWithEveryValueEscaped) {
  StartSharing();
  share().TwitterShare();
  share().fbAppID = "";
  // These characters have a meaning in an address: unescaped, & would start another parameter and
  // # would cut off the rest as a fragment. They must arrive as %26 and %23.
  share().appUrl = "https://store.example/app?id=1&x=#top";
  share().FacebookShare();
  share().pictureUrl = "";
  share().FacebookShare();
  ASSERT_EQ(browser.OpenedUrls().size(), 3u);
  EXPECT_EQ(browser.OpenedUrls()[0],
            "https://microblog.example/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+&amp;lang=en");
  EXPECT_EQ(browser.OpenedUrls()[1],
            "https://social.example/dialog/feed?app_id=&link=https%3a%2f%2fstore.example%2fapp%3fid%3d1%26x%3d%23top"
            "&picture=https%3a%2f%2fpictures.example%2fshare.png&caption=Check+out+My+New+Score%3a+"
            "&description=Enjoy+Fun%2c+free+games%21+Challenge+yourself+or+share+with+friends."
            "+Fun+and+easy+to+use+games.");
  EXPECT_EQ(browser.OpenedUrls()[2].find("&picture="), std::string::npos);
}

TEST_F(ShareManagerTest, HeadlessRunsKeepNoPicture) {
  StartSharing();
  share().CreateScreenshot();
  // Two frames give a capture put off to a later frame the time to happen.
  Frames(2);
  EXPECT_TRUE(share().ScreenshotPath().empty());
}

}  // namespace
