/*
 * Drives the four-screen interface through scene changes on simulated frames and checks which
 * screens are active, what the loading screen shows and where clicks lead. Expectations mostly
 * compare a snapshot taken by Screens() with a literal Shown4. Time passes only through rt.Frame
 * and Run, so each test runs the start scene for at least a frame before it looks at anything.
 * Changes are then started by a click, a direct load call or a simulated pointer, and more frames
 * carry them out.
 */
#include "ScreensFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "screens/SceneLoader.h"

namespace screenstest {
namespace {

using ScreenFlowTest = ScreensFixture;

// The literals in the tests fill these flags by position, and all four are bool, so a new order
// here must be matched in Screens() and in every expectation; the compiler would not notice.
struct Shown4 {
  bool loading, home, ingame, character;
  bool operator==(const Shown4&) const = default;
};

Shown4 Screens(ViewManager& v) {
  return {v.LoadingViewController()->gameObject().activeSelf(), v.HomeViewController()->gameObject().activeSelf(),
          v.IngameViewController()->gameObject().activeSelf(),
          v.CharacterViewController()->gameObject().activeSelf()};
}

// Turns everything on first, so a name that matches no screen shows as four untouched trues, while
// a match shows as three screens going off.
void ShowAll(ViewManager& v) {
  v.LoadingViewController()->gameObject().SetActive(true);
  v.HomeViewController()->gameObject().SetActive(true);
  v.IngameViewController()->gameObject().SetActive(true);
  v.CharacterViewController()->gameObject().SetActive(true);
}

TEST_F(ScreenFlowTest, TheStartSceneShowsTheHomeScreenAlone) {
  rt.Frame(kFrame);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Home");
  EXPECT_EQ(Screens(views()), (Shown4{false, true, false, false}));
  EXPECT_EQ(Shown("currentLevelTxt"), "LEVEL: 1");
}

TEST_F(ScreenFlowTest, EachSceneNameShowsItsScreenAndHidesTheOthers) {
  struct Case {
    const char* name;
    Shown4 after;
  };
  const Case cases[] = {
      {"Home", {false, true, false, false}},
      {"Ingame", {false, false, true, false}},
      {"Character", {false, false, false, true}},
      {"Loading", {true, false, false, false}},
      {"home", {true, true, true, true}},  // exact, case-sensitive
      {"Other", {true, true, true, true}},
      {"", {true, true, true, true}},
  };
  rt.Frame(kFrame);
  for (const Case& c : cases) {
    ShowAll(views());
    views().LoadingViewController()->SetLoadingAmount(0.1f);
    views().OnLoadingSceneDone(c.name);
    EXPECT_EQ(Screens(views()), c.after) << '"' << c.name << '"';
  }
  // Showing the loading screen half-fills its bar.
  views().LoadingViewController()->SetLoadingAmount(0.1f);
  // The bar was just set to 0.1, so the 0.5 checked below can only come from this call.
  views().OnLoadingSceneDone("Loading");
  EXPECT_FLOAT_EQ(views().LoadingViewController()->loadingSliderImg->fillAmount, 0.5f);
}

TEST_F(ScreenFlowTest, SecondInterfaceIsDestroyedOnCreationAndTheFirstSurvives) {
  rt.Frame(kFrame);
  ViewManager* first = ViewManager::Instance.get();
  GameObject* interface = &first->gameObject();
  ScopedLogCapture log;
  rt.scenes().LoadScene("Character");
  rt.Frame(kFrame);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Character");
  EXPECT_EQ(ViewManager::Instance.get(), first);
  EXPECT_TRUE(interface->IsAlive());
  EXPECT_EQ(rt.activeScene().Find("Interface"), nullptr) << "the scene's own copy is gone";
  int interfaces = 0;
  // Adds one for each root whose name matches. Two would mean the second copy also persisted, zero
  // that the first was lost.
  for (const auto& r : rt.persistentScene().roots()) interfaces += r->name() == "Interface";
  EXPECT_EQ(interfaces, 1);
  // Leaves out the first letter so that both "Error" and "error" are caught.
  EXPECT_FALSE(log.Contains("rror")) << log.Text();
  // The scene is already active after the previous frame, but its screen is checked one frame
  // later, once the scene has started.
  rt.Frame(kFrame);
  EXPECT_EQ(Screens(views()), (Shown4{false, false, false, true})) << "the survivor shows the new scene's screen";
}

// What one frame of loading looked like; the stream operator makes a failed comparison print
// readable values.
struct Seen {
  std::string scene, text;
  float bar;
  bool operator==(const Seen&) const = default;
  friend std::ostream& operator<<(std::ostream& o, const Seen& s) {
    return o << s.scene << " / " << s.text << " / " << s.bar;
  }
};

TEST_F(ScreenFlowTest, LoadingStartsAfterTheDelayThenCyclesTextAndFollowsTheLoad) {
  constexpr double kStep = 0.05;  // one loading step per frame
  Run(1.5);
  views().LoadingViewController()->SetLoadingAmount(0.1f);
  ASSERT_EQ(ui.TryClick("characterBtnTrans"), ui::UiSystem::ClickResult::Clicked);
  // Five steps of 0.05 s reach 0.25 s, and the single frame after them is the sixth, which
  // completes the 0.3 s delay.
  Run(0.25, kStep);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Home") << "not before 0.3 s";
  rt.Frame(kStep);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Loading");
  EXPECT_EQ(SceneLoader::targetScene, "Character");


  std::vector<Seen> seen;
  // Each sample is taken after its frame has ended, so the third one pairs the new scene's name
  // with the last text the loading step wrote.
  for (int i = 0; i < 3; ++i) {
    rt.Frame(kStep);
    const auto& view = *views().LoadingViewController();
    seen.push_back({rt.scenes().ActiveSceneName(), view.loadingTxt->text, view.loadingSliderImg->fillAmount});
  }
  // The first text shows with the half-full bar; each later step shows the load's progress.
  EXPECT_EQ(seen[0], (Seen{"Loading", "LOADING.", 0.5f}));
  EXPECT_EQ(seen[1], (Seen{"Loading", "LOADING..", 0.5f}));
  // The load completes at the end of this frame, after its last step drew.
  EXPECT_EQ(seen[2], (Seen{"Character", "LOADING...", 0.9f}));
  EXPECT_EQ(Screens(views()), (Shown4{true, false, false, false})) << "until the new scene starts";
  rt.Frame(kStep);
  EXPECT_EQ(Screens(views()), (Shown4{false, false, false, true}));
}

TEST_F(ScreenFlowTest, AnUnknownTargetLeadsHome) {
  rt.Frame(kFrame);
  ScopedLogCapture log;
  views().LoadScene("Nowhere", 0);
  Run(0.5);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Home");
  // The test begins in Home, so the scene name alone would also pass if nothing had happened; the
  // logged message shows that the load was tried.
  EXPECT_TRUE(log.Contains("no scene named 'Nowhere'"));
  EXPECT_EQ(Screens(views()), (Shown4{false, true, false, false}));
}

TEST_F(ScreenFlowTest, ScriptedClicksWalkHomeCharacterHomeIngame) {
  rt.Frame(kFrame);
  EXPECT_EQ(ui.TryClick("characterBtnTrans"), ui::UiSystem::ClickResult::Offscreen)
      << "still below the screen before it slides in";
  // Gives the buttons time to slide in, and shows that the refused click started no scene change.
  Run(1.5);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Home");

  struct Hop {
    const char* button;
    const char* scene;
  };
  const Hop road[] = {
      {"characterBtnTrans", "Character"},
      {"backBtn", "Home"},
  };
  for (const Hop& hop : road) {
    ASSERT_EQ(ui.TryClick(hop.button), ui::UiSystem::ClickResult::Clicked) << hop.button;
    // Must cover the click's delay, the load and the next screen's slide-in, or the following
    // click could find its button off screen.
    Run(1.5);
    EXPECT_EQ(rt.scenes().ActiveSceneName(), hop.scene) << "after " << hop.button;
  }
  // The play button leads on through the environment panel, which needs the service hub these
  // scenes lack (the selection tests walk it); the theme's select control loads "Ingame" so.
  EXPECT_EQ(Shown("currentLevelTxt"), "LEVEL: 1");
  views().LoadScene("Ingame", 0.2f);
  Run(1.5);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Ingame");
  EXPECT_EQ(Screens(views()), (Shown4{false, false, true, false}));
  EXPECT_FALSE(ui.Click("backBtn")) << "the character screen's button is not shown in the game";
  // These scenes have no game session: the in-game screen keeps its sub-screens as they were, and
  // only a session's state event brings the end-of-level buttons (tested with the session).
  EXPECT_FALSE(ui.Click("homeBtnTrans"));
}

TEST_F(ScreenFlowTest, APointerPressAndReleaseOnTheButtonChangesSceneToo) {
  Run(1.5);
  ui::RectTransform* button = ui.FindActive("characterBtnTrans");
  ASSERT_NE(button, nullptr);
  // Read only after the slide-in has finished, since the point is fixed here. The rectangle is in
  // canvas units and the input takes screen positions, hence the conversion.
  const Vector2 at = button->canvas()->CanvasToScreen(button->worldRect().center());
  bool done = false;
  rt.eventSource = [&](Runtime& r) {
    // Limits the source to one press and release, however many frames ask it for events.
    if (done) return;
    done = true;
    r.input().Press(at);
    r.input().Release();
  };
  Run(1.5);
  EXPECT_EQ(rt.scenes().ActiveSceneName(), "Character");
}

}  // namespace
}  // namespace screenstest
