// Draws through OpenGL in a hidden window: shapes, text and pictures land where the layout puts
// them, and the game's screens are captured at two window shapes for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <epoxy/gl.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "../support/TestHost.h"
#include "app/Host.h"
#include "platform/ads/AdMediationService.h"
#include "platform/store/PreferenceStore.h"
#include "screens/GameIcons.h"
#include "screens/ViewManager.h"
#include "../support/TempDir.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The GL driver and the desktop bus keep a few blocks for the life of the process; they are not
// ours to free, so the leak check looks away while the driver sets up (context, shaders) and shuts down.
template <class Fn>
auto WithoutDriverLeaks(Fn&& fn) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler driverAllocations;
#endif
  return fn();
}

struct UiRenderTest : ::testing::Test {
  std::unique_ptr<Window> window;
  glm::ivec2 pixels{0, 0};

  void TearDown() override {
    WithoutDriverLeaks([&] {
      window.reset();
      return 0;
    });
  }

  void Open(int w, int h) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
      GTEST_SKIP() << "no display (run under xvfb-run)";
    WindowDef def;
    def.width = w;
    def.height = h;
    def.visible = false;
    def.vsync = false;
    auto made = WithoutDriverLeaks([&] { return Window::Create(def); });
    if (!made) GTEST_SKIP() << made.error().message;
    window = std::move(made.value());
    pixels = window->drawableSize();
  }

  // The driver compiles its own variants of our shaders at the first draw.
  platform::Image Draw(ui::UiSystem& system) {
    return WithoutDriverLeaks([&] {
      glViewport(0, 0, pixels.x, pixels.y);
      glClearColor(0.23f, 0.17f, 0.57f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      system.Render(pixels);
      return CaptureFramebuffer(0, pixels);
    });
  }

  // Pixel at canvas-style coordinates (y up from the bottom).
  static glm::ivec3 At(const platform::Image& img, int x, int yUp) {
    return glm::ivec3(img.At(x, img.height - 1 - yUp));
  }

  static void Save(const platform::Image& img, const std::string& name) {
    const char* dir = std::getenv("DOMINOES_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    const Status s = WritePng(img, std::string(dir) + "/" + name + ".png");
    EXPECT_TRUE(s) << (s ? "" : s.error().message);
  }
};

TEST_F(UiRenderTest, ShapesTextAndPicturesLandWhereTheLayoutPutsThem) {
  Open(360, 640);  // half the reference size: 0.5 pixels per unit
  if (!window) return;
  Runtime rt;
  ui::UiSystem system(rt);
  rt.Provide(&system);
  rt.input().SetScreenSize(pixels);
  ASSERT_TRUE(WithoutDriverLeaks([&] { return system.InitGraphics(); }));
  GameObject& root = rt.activeScene().CreateObject("Interface");
  root.AddComponent<ui::Canvas>();
  auto add = [&](const char* name, Vector2 center, Vector2 size) -> GameObject& {
    GameObject& o = rt.activeScene().CreateObject(name, &root);
    auto& r = o.AddComponent<ui::RectTransform>();
    r.anchorMin = r.anchorMax = ui::Anchor::BottomLeft;
    r.anchoredPosition = center;
    r.sizeDelta = size;
    return o;
  };
  auto& panel = add("panel", {360, 900}, {400, 200}).AddComponent<ui::Image>();
  panel.color = {1, 0, 0, 1};
  panel.cornerRadius = 80;
  auto& star = add("star", {360, 500}, {200, 200}).AddComponent<ui::Image>();
  star.sprite = "star";
  star.color = {1, 1, 0, 1};
  auto& bar = add("bar", {360, 250}, {400, 40}).AddComponent<ui::Image>();
  bar.color = {0, 1, 0, 1};
  bar.fillMethod = ui::FillMethod::Horizontal;
  bar.fillAmount = 0.25f;
  auto& label = add("label", {360, 1150}, {600, 100}).AddComponent<ui::Text>();
  label.text = "WWWW";
  label.fontSize = 80;
  label.color = {1, 1, 1, 1};
  rt.Frame(kFrame);
  const platform::Image img = Draw(system);
  Save(img, "ui_primitives");

  EXPECT_EQ(At(img, 180, 450), glm::ivec3(255, 0, 0)) << "the panel's centre";
  EXPECT_EQ(At(img, 82, 401), glm::ivec3(59, 43, 145)) << "outside its rounded corner, the background shows";
  EXPECT_EQ(At(img, 180, 250), glm::ivec3(255, 255, 0)) << "the star's centre";
  EXPECT_EQ(At(img, 100, 330), glm::ivec3(59, 43, 145)) << "between the star's points";
  EXPECT_EQ(At(img, 95, 125), glm::ivec3(0, 255, 0)) << "inside the filled quarter of the bar";
  EXPECT_EQ(At(img, 200, 125), glm::ivec3(59, 43, 145)) << "past the fill";
  int white = 0;
  for (int x = 60; x < 300; ++x) white += At(img, x, 575) == glm::ivec3(255, 255, 255);
  EXPECT_GT(white, 20) << "the text's strokes cross its middle line";
  EXPECT_LT(white, 200) << "with gaps between them";
}

// A pure-coloured title keeps a dark rim on any background, in the display face when it is
// installed; without that face the game starts anyway, says so once, and draws in the bold face.
TEST_F(UiRenderTest, TitlesDrawWithTheirRimAndTheDisplayFaceMayBeMissing) {
  Open(360, 640);
  if (!window) return;
  testsupport::TempDir fonts;
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
    std::filesystem::copy_file(std::filesystem::path(DOMINOES_FONT_REGULAR_PATH).parent_path() / file,
                               fonts.path() / file);
  for (bool withDisplayFace : {true, false}) {
    SCOPED_TRACE(withDisplayFace ? "display face" : "no display face");
    Runtime rt;
    ui::UiSystem system(rt);
    rt.Provide(&system);
    rt.input().SetScreenSize(pixels);
    ScopedLogCapture log;
    ASSERT_TRUE(WithoutDriverLeaks([&] { return system.InitGraphics(withDisplayFace ? "" : fonts.path().string()); }));
    EXPECT_EQ(log.Contains("no display font"), !withDisplayFace) << log.Text();
    GameObject& root = rt.activeScene().CreateObject("Interface");
    root.AddComponent<ui::Canvas>();
    GameObject& o = rt.activeScene().CreateObject("title", &root);
    auto& r = o.AddComponent<ui::RectTransform>();
    r.anchorMin = r.anchorMax = ui::Anchor::BottomLeft;
    r.anchoredPosition = {360, 640};
    r.sizeDelta = {700, 300};
    auto& title = o.AddComponent<ui::Text>();
    title.text = "IOI";
    title.fontSize = 240;
    title.display = true;
    title.color = {0, 1, 0, 1};
    for (float outline : {0.0f, 14.0f}) {
      title.outline = outline;
      title.outlineColor = {0, 0, 0, 1};
      rt.Frame(kFrame);
      const platform::Image img = Draw(system);
      int green = 0, black = 0;
      for (int x = 0; x < pixels.x; ++x) {
        green += At(img, x, 320) == glm::ivec3(0, 255, 0);
        black += At(img, x, 320) == glm::ivec3(0, 0, 0);
      }
      EXPECT_GT(green, 20) << "the letters' fill, outline " << outline;
      if (outline > 0) EXPECT_GT(black, 8) << "a rim on both sides of every stroke";
      else EXPECT_EQ(black, 0) << "no rim asked for";
    }
  }
}

TEST_F(UiRenderTest, EveryPictureDrawsInItsCell) {
  Open(720, 720);
  if (!window) return;
  Runtime rt;
  ui::UiSystem system(rt);
  rt.Provide(&system);
  rt.input().SetScreenSize(pixels);
  Tarquel::RegisterGameIcons(rt);  // the engine's pictures and the game's, all in one sheet
  ASSERT_TRUE(WithoutDriverLeaks([&] { return system.InitGraphics(); }));
  GameObject& root = rt.activeScene().CreateObject("Interface");
  root.AddComponent<ui::Canvas>();
  const auto& names = ui::IconSet::Of(rt).Names();
  // A 6-column sheet of 100-unit cells (the canvas is 1280 units high here: 0.5625 px per unit).
  for (size_t i = 0; i < names.size(); ++i) {
    GameObject& o = rt.activeScene().CreateObject(names[i], &root);
    auto& r = o.AddComponent<ui::RectTransform>();
    r.anchorMin = r.anchorMax = ui::Anchor::TopLeft;
    r.anchoredPosition = {80.0f + 130.0f * (i % 6), -80.0f - 130.0f * (i / 6)};
    r.sizeDelta = {110, 110};
    auto& img = o.AddComponent<ui::Image>();
    img.sprite = names[i];
  }
  rt.Frame(kFrame);
  const platform::Image img = Draw(system);
  Save(img, "ui_pictures");
  const float s = pixels.y / 1280.0f;
  for (size_t i = 0; i < names.size(); ++i) {
    const int cx = static_cast<int>((80.0f + 130.0f * (i % 6)) * s);
    const int cy = static_cast<int>(pixels.y - (80.0f + 130.0f * (i / 6)) * s);
    int lit = 0, total = 0;
    for (int y = cy - 25; y <= cy + 25; ++y)
      for (int x = cx - 25; x <= cx + 25; ++x, ++total) lit += At(img, x, y) == glm::ivec3(255, 255, 255);
    EXPECT_GT(lit, total / 12) << names[i];
    EXPECT_LT(lit, total) << names[i];
  }
}

// Walks Home -> Character -> Home -> Ingame with scripted clicks, capturing each screen and the
// loading screen, and checks the play button's colour where the layout puts it.
void CaptureScreens(UiRenderTest& t, const std::string& tag, ui::UiSystem& system, Runtime& rt) {
  ASSERT_TRUE(WithoutDriverLeaks([&] { return system.InitGraphics(); }));
  bool loadingSeen = false;
  rt.render = [&](Runtime& r) {
    if (!loadingSeen && r.scenes().ActiveSceneName() == "Loading") {
      loadingSeen = true;
      t.Save(t.Draw(system), "screen_loading_" + tag);
    }
  };
  rt.StartScene("Home");
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rt.Frame(kFrame);
  };
  run(1.5);
  platform::Image home = t.Draw(system);
  t.Save(home, "screen_home_" + tag);
  EXPECT_EQ(system.lastDrawCalls(), 1) << "one batch for the whole screen";
  ::testing::Test::RecordProperty("home_quads", system.lastQuadCount());
  ui::RectTransform* play = system.FindActive("playButtonTrans");
  ASSERT_NE(play, nullptr);
  const Vector2 c = play->canvas()->CanvasToScreen(play->worldRect().center());
  const glm::ivec3 px = UiRenderTest::At(home, static_cast<int>(c.x), static_cast<int>(c.y) - 40);
  // A deep orange (white reads on it): red well above green, little blue.
  EXPECT_GT(px.r, 160) << "the play button is orange under its icon";
  EXPECT_GT(px.r - px.g, 80);
  EXPECT_LT(px.b, 120);

  ASSERT_TRUE(system.Click("characterBtnTrans"));
  run(1.5);
  EXPECT_TRUE(loadingSeen);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Character");
  t.Save(t.Draw(system), "screen_character_" + tag);
  ASSERT_TRUE(system.Click("backBtn"));
  run(1.5);
  // Play opens the environment panel, which needs the service hub these scenes lack; its theme
  // cells load "Ingame" as this does.
  Tarquel::ViewManager::Instance->LoadScene("Ingame", 0.2f);
  run(1.5);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Ingame");
  t.Save(t.Draw(system), "screen_ingame_" + tag);
  rt.render = nullptr;
}

// The game as the application composes it, on the test's window size.
void CaptureScreensOfTheGame(UiRenderTest& t, const std::string& tag) {
  PreferenceStore store = PreferenceStore::InMemory();
  // A player who answered the consent question in an earlier start: the home screen is free.
  store.SetInt(AdMediationService::kConsentAnsweredKey, 1);
  app::HostDef def;
  def.store = &store;
  def.ads = "never";
  def.screenWidth = t.pixels.x;
  def.screenHeight = t.pixels.y;
  auto host = testsupport::CreateHost(def);
  ASSERT_TRUE(host);
  CaptureScreens(t, tag, host->ui(), host->runtime());
}

TEST_F(UiRenderTest, ScreensPortrait) {
  Open(540, 960);
  if (!window) return;
  CaptureScreensOfTheGame(*this, "540x960");
}

TEST_F(UiRenderTest, ScreensLandscape) {
  Open(1280, 720);
  if (!window) return;
  CaptureScreensOfTheGame(*this, "1280x720");
}

}  // namespace
