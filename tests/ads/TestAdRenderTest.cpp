// Draws the test ads over a bright game screen in a hidden window: the shade darkens every part
// of the game, the panels sit in the middle. With DOMINOES_SCREENSHOT_DIR set, the pictures are
// saved for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <epoxy/gl.h>
#include <optional>

#include "platform/ads/AdMediationService.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/core/Runtime.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace platform;

namespace {

// Compares pixels of three frames: the bare game screen, an interstitial and a running video. The
// first frame proves the sheet is really bright, without which the dark corners in the other two
// would prove nothing.
TEST(TestAdRenderTest, TheShadeCoversTheGameAndThePanelsShowInTheMiddle) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display (run under xvfb-run)";
  WindowDef def;
  def.width = 360;
  def.height = 640;
  def.visible = false;
  def.vsync = false;
  auto window = Window::Create(def);
  if (!window) GTEST_SKIP() << window.error().message;
  // Captures and viewport use the drawable size, which can differ from the requested 360 by 640 on
  // a scaled display.
  const glm::ivec2 pixels = (*window)->drawableSize();

  PreferenceStore store = PreferenceStore::InMemory();
  // Declared before the runtime so that it is destroyed after it, but filled later because its
  // constructor needs the runtime's clock.
  std::optional<AdMediationService> ads;
  Runtime rt;
  ui::UiSystem system(rt);
  rt.Provide(&system);
  ads.emplace(store, rt.time(), AdFill{});
  rt.Provide(&*ads);
  rt.input().SetScreenSize(pixels);
  ASSERT_TRUE(system.InitGraphics());
  ASSERT_TRUE(CreateTestAdOverlay(rt.persistentScene()));
  // A white game screen woken after the overlay.
  GameObject& game = rt.activeScene().CreateObject("Interface");
  game.AddComponent<ui::Canvas>();
  GameObject& sheet = rt.activeScene().CreateObject("sheet", &game);
  auto& r = sheet.AddComponent<ui::RectTransform>();
  // Anchors at opposite corners with a zero size delta stretch the sheet over its whole parent.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  r.fullScreen = true;
  sheet.AddComponent<ui::Image>();
  ads->Initialize();

  auto draw = [&](const char* name) {
    // The frame runs first so the interface is up to date before it is drawn. Clearing to black
    // then means that any bright pixel was drawn by the interface.
    rt.Frame(1.0 / 60.0);
    glViewport(0, 0, pixels.x, pixels.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    system.Render(pixels);
    platform::Image shot = CaptureFramebuffer(0, pixels);
    if (const char* dir = std::getenv("DOMINOES_SCREENSHOT_DIR")) {
      EXPECT_TRUE(WritePng(shot, std::string(dir) + "/" + name + ".png"));
    }
    return shot;
  };
  // Pixel at a fraction of the window, y up.
  auto at = [&](const platform::Image& img, float fx, float fy) {
    // Image rows run from the top, so the height is flipped. In a 360 by 640 picture, (0.05, 0.05)
    // reads column 17, row 607, near the bottom left.
    return glm::ivec3(img.At(static_cast<int>(fx * (img.width - 1)), static_cast<int>((1 - fy) * (img.height - 1))));
  };

  const platform::Image before = draw("test_ad_none");
  EXPECT_GT(at(before, 0.05f, 0.05f).r, 240) << "the game's white sheet shows while no ad does";

  ads->ShowInterstitial();
  const platform::Image interstitial = draw("test_ad_interstitial");
  EXPECT_LT(at(interstitial, 0.05f, 0.05f).r, 40) << "the shade darkens the game in the corners";
  // A point below the centre, inside the panel. Orange is tested by its balance, red well above
  // green and blue low, so small changes of shade still pass.
  const glm::ivec3 panel = at(interstitial, 0.5f, 0.3f);
  EXPECT_GT(panel.r, 160) << "the deep orange panel fills the middle";
  EXPECT_GT(panel.r - panel.g, 80);
  EXPECT_LT(panel.b, 120);
  ads->Close();

  ads->ShowRewardedVideo(nullptr);
  // One second of the five-second video, so the picture is taken while the countdown is still
  // running. The null callback is enough here because no outcome is checked.
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60.0);
  const platform::Image video = draw("test_ad_video");
  EXPECT_LT(at(video, 0.95f, 0.05f).r, 40);
  const glm::ivec3 screen = at(video, 0.3f, 0.62f);
  EXPECT_GT(screen.b, screen.r) << "the blue video picture sits above the countdown";
  // Graphics resources are released while the window and its GL context still exist; the window,
  // declared first among these objects, is destroyed last.
  system.ShutdownGraphics();
}

}  // namespace
