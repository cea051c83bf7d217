// The back key on the home screen's panels and the character scene, in the scenes the application
// builds: each panel is opened as the player opens it, the key comes through the same SDL event
// translation as in a window, and what it closed (or left open) is read back from the screens.
#include <SDL_events.h>

#include <functional>

#include "HomeFixture.h"
#include "app/SdlInput.h"
#include "screens/BackRouter.h"
#include "screens/EnvironmentViewController.h"
#include "screens/QuitViewController.h"

namespace hometest {
namespace {

// Drives the back key against a freshly started application for each case. The opening helpers
// assert that the panel is really open, so a case cannot pass merely because there was nothing to
// close.
class BackKeyTest : public HomeTest {
 protected:
  app::SdlInput sdl;

  /// One frame with a key-down of `key`, as a window's event queue hands it over.
  void Press(SDL_Keycode key) {
    // The event source lives for a single frame and is cleared below; left in place, it would
    // repeat the key in each frame that the later waits run.
    rt->eventSource = [this, key](platform::Runtime& r) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = key;
      sdl.Handle(e, r.input(), {540, 960}, {540, 960});
    };
    rt->Frame(k60);
    rt->eventSource = nullptr;
  }
  // A name that is not found counts as not active, and so does a panel whose own flag is on but
  // whose parent is switched off.
  bool Active(const char* name) {
    platform::GameObject* found = home().gameObject().FindDescendant(name);
    return found != nullptr && found->activeInHierarchy();
  }
  bool QuitAsked() { return host->overlay().backRouter->quitViewControl->quitView->activeSelf(); }
  void OpenSettings() {
    Click("settingBtnTrans");
    // One second lets the unfolding columns come to rest before the key is pressed. A turn of -1
    // means the columns are out, 1 that they are folded.
    Seconds(1);
    ASSERT_EQ(home().settingButtonTurn, -1);
  }
  void OpenReward() {
    Click("rewardBtnTrans");
    Seconds(1.5);
    ASSERT_TRUE(Active("dailyRewardView"));
  }
};

// Each case gets its own store and its own start, opens something, presses the key a set number of
// times and then checks the screens. The steps are lambdas on the fixture, so they read the host
// of the current start and not one captured when the table was built.
TEST_F(BackKeyTest, BackClosesTheTopmostPanelKeepsConsentAndLeavesTheCharacterScene) {
  using Step = std::function<void()>;
  struct Case {
    const char* name;
    // Written into the store before the start; when false, the consent popup is up from the first
    // frame.
    bool consentAnswered;
    SDL_Keycode key;
    Step open;
    int presses;
    Step check;
  };
  const Case cases[] = {
      {"the settings columns fold", true, SDLK_ESCAPE, [this] { OpenSettings(); }, 1,
       [this] {
         // The folded places are x = -150 for the left column and 150 for the right one. The first
         // and last rows are sampled, so a fold that stops part of the way down is noticed.
         EXPECT_EQ(home().settingButtonTurn, 1);
         EXPECT_EQ(home().rateAppBtnTrans->anchoredPosition.x, -150);
         EXPECT_EQ(home().reducedMotionButtonsTrans->anchoredPosition.x, -150);
         EXPECT_EQ(home().colourSafeButtonsTrans->anchoredPosition.x, 150);
         EXPECT_FALSE(QuitAsked());
       }},
      {"the daily reward closes and the buttons come back", true, SDLK_AC_BACK, [this] { OpenReward(); }, 1,
       [this] {
         EXPECT_FALSE(Active("dailyRewardView"));
         // The bottom row left the screen when the panel opened, so its resting place, y = 150,
         // and the play button's full scale show that the home screen is usable again.
         EXPECT_EQ(home().rewardBtnTrans->anchoredPosition.y, 150);
         EXPECT_EQ(home().playButtonTrans->localScale().x, 1);
         EXPECT_FALSE(QuitAsked());
       }},
      {"the environment panel closes without starting a level", true, SDLK_ESCAPE,
       [this] {
         Click("playButtonTrans");
         Seconds(1.5);
         ASSERT_TRUE(Active("EnvironmentView"));
       },
       1,
       [this] {
         EXPECT_FALSE(Active("EnvironmentView"));
         // Closing this panel must not be taken for choosing an environment, which would show as a
         // change of scene.
         EXPECT_EQ(rt->scenes().ActiveSceneName(), "Home");
         EXPECT_EQ(home().playButtonTrans->localScale().x, 1);
         EXPECT_FALSE(QuitAsked());
       }},
      {"the leaderboards close", true, SDLK_AC_BACK,
       [this] {
         Seconds(2.5);  // signed in by then
         Click("leaderBoardTrans");
         Seconds(0.5);
         ASSERT_TRUE(games->IsShowingLeaderboards());
       },
       1,
       [this] {
         EXPECT_FALSE(games->IsShowingLeaderboards());
         EXPECT_EQ(State()["gameServices"]["rows"].size(), 0u) << "no row of the board still shows";
         EXPECT_FALSE(QuitAsked());
       }},
      {"consent stays until answered", false, SDLK_ESCAPE,
       [this] { ASSERT_TRUE(Active("gdprPopup")) << "a fresh install asks first"; }, 3,
       [this] {
         // Three presses in a row must neither close the popup nor reach the quit question behind
         // it.
         EXPECT_TRUE(Active("gdprPopup"));
         EXPECT_FALSE(QuitAsked()) << "nothing is asked over the question";
         EXPECT_FALSE(store.HasKey(platform::AdMediationService::kConsentAnsweredKey)) << "and nothing answered it";
       }},
      {"the character scene goes home", true, SDLK_ESCAPE,
       [this] {
         views().LoadScene("Character", 0);
         Seconds(3);
         ASSERT_EQ(rt->scenes().ActiveSceneName(), "Character");
       },
       1,
       [this] {
         Seconds(3);
         EXPECT_EQ(rt->scenes().ActiveSceneName(), "Home");
         EXPECT_FALSE(QuitAsked()) << "one press goes one level up";
       }},
      {"home with nothing open asks to quit", true, SDLK_ESCAPE, [this] { Seconds(1); }, 1,
       [this] { EXPECT_TRUE(QuitAsked()); }},
      {"the reward over open columns closes first", true, SDLK_ESCAPE,
       [this] {
         OpenSettings();
         OpenReward();
       },
       1,
       [this] {
         EXPECT_FALSE(Active("dailyRewardView"));
         // The press is used up by the topmost panel, so the columns underneath keep their state
         // until the next one.
         EXPECT_EQ(home().settingButtonTurn, -1) << "the columns stay out";
         EXPECT_FALSE(QuitAsked());
       }},
      {"then the columns, then the question", true, SDLK_ESCAPE,
       [this] {
         OpenSettings();
         OpenReward();
       },
       2,
       [this] {
         EXPECT_EQ(home().settingButtonTurn, 1);
         EXPECT_FALSE(QuitAsked());
         // The two presses of the table closed the reward and then the columns. This third one
         // finds nothing open, and the question is up within the frame of the press.
         Press(SDLK_ESCAPE);
         EXPECT_TRUE(QuitAsked());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();  // the host holds the store: end it before the store is replaced
    store = platform::PreferenceStore::InMemory();
    if (c.consentAnswered) store.SetInt(platform::AdMediationService::kConsentAnsweredKey, 1);
    // The fixture would answer the consent question by itself, so that is turned off here; the
    // consent case needs it open.
    Boot("never", false);
    Seconds(1.2);  // the bottom row has risen
    c.open();
    // A failed ASSERT inside a lambda returns from that lambda alone. Without this check the test
    // would go on to press keys on a screen that never opened.
    if (HasFatalFailure()) return;
    for (int i = 0; i < c.presses; ++i) {
      Press(c.key);
      Seconds(1);  // what the press started has settled
    }
    c.check();
  }
}

}  // namespace
}  // namespace hometest
