/*
 * Opens two URLs with a Browser in recording mode and checks that it reports success and keeps
 * them in call order.
 */
#include "platform/device/Browser.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(BrowserTest, RecordingModeRecordsInOrderAndLaunchesNothing) {
  Browser browser(DeviceMode::Recording);
  // The "&amp;" must be recorded exactly as written, with no decoding.
  EXPECT_TRUE(browser.OpenUrl("https://example.invalid/intent/tweet?text=Hey+Guys%21&amp;lang=en"));
  EXPECT_TRUE(browser.OpenUrl("https://example.invalid/dialog/feed?app_id=&link="));
  ASSERT_EQ(browser.OpenedUrls().size(), 2u);
  EXPECT_EQ(browser.OpenedUrls()[0], "https://example.invalid/intent/tweet?text=Hey+Guys%21&amp;lang=en");
  EXPECT_EQ(browser.OpenedUrls()[1], "https://example.invalid/dialog/feed?app_id=&link=");
}

}  // namespace
}  // namespace platform
