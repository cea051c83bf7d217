// SDL's events into the game's pointer and keys, fed by hand (no window needed).
#include <gtest/gtest.h>

#include "app/SdlInput.h"
#include "platform/input/Input.h"

namespace {

using app::SdlInput;
using app::WindowRequest;

constexpr glm::ivec2 kPoints{540, 960};
constexpr glm::ivec2 kPixels{1080, 1920};  // a high-DPI screen: two pixels per point

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Motion and button events use different members of SDL's union, so the position goes into the one
// that matches the type. `which` names the source device; SDL_TOUCH_MOUSEID marks mouse events
// that SDL makes from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
  }
  return e;
}

// The zeroed event leaves repeat at 0, so this is a fresh press unless a test sets repeat
// afterwards.
SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

// Both objects live through a whole test, so a finger put down in one Frame is still held in the
// next.
struct SdlInputTest : ::testing::Test {
  SdlInput sdl;
  platform::Input in;
  WindowRequest Feed(const SDL_Event& e) { return sdl.Handle(e, in, kPoints, kPixels); }
  // One frame of events, then the frame's settled flags.
  template <class... E>
  void Frame(const E&... events) {
    // Starts a new frame, so a press or release from the previous one is no longer reported. The
    // events then go in from left to right, in the order written.
    in.BeginFrame();
    (Feed(events), ...);
    in.EndEvents();
  }
};

TEST_F(SdlInputTest, TheFirstFingerDrivesThePointerAndASecondIsIgnoredUntilItLifts) {
  Frame(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f));
  EXPECT_TRUE(in.GetPointerDown());
  // Fractions of the drawable, y turned up from the bottom.
  EXPECT_EQ(in.pointerPosition(), glm::vec2(540.0f, 1440.0f));

  Frame(Finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 2, 0.2f, 0.2f),
        Finger(SDL_FINGERMOTION, 1, 0.25f, 0.5f));
  EXPECT_FALSE(in.GetPointerDown()) << "the second finger presses nothing";
  EXPECT_TRUE(in.GetPointer());
  EXPECT_EQ(in.pointerPosition(), glm::vec2(270.0f, 960.0f)) << "only the first finger moves the pointer";

  Frame(Finger(SDL_FINGERUP, 2, 0.2f, 0.2f));
  EXPECT_TRUE(in.GetPointer()) << "the second finger's lift releases nothing";
  Frame(Finger(SDL_FINGERUP, 1, 0.25f, 0.5f));
  EXPECT_TRUE(in.GetPointerUp());

  // With the first lifted, the next finger to touch is the pointer.
  Frame(Finger(SDL_FINGERDOWN, 2, 1.0f, 1.0f));
  EXPECT_TRUE(in.GetPointerDown());
  // The bottom right corner: y is 1920 - 1920 = 0.
  EXPECT_EQ(in.pointerPosition(), glm::vec2(1080.0f, 0.0f));
}

TEST_F(SdlInputTest, TheMouseWorksInDrawablePixelsAndTheTouchMadeMouseIsIgnored) {
  Frame(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(in.GetPointerDown()) << "SDL's mouse copy of a touch";
  Frame(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  EXPECT_TRUE(in.GetPointerDown());
  // Mouse positions arrive in points and are doubled: x 100 becomes 200, and y 200 becomes 400
  // from the top.
  EXPECT_EQ(in.pointerPosition(), glm::vec2(200.0f, 1920.0f - 400.0f));
  Frame(Mouse(SDL_MOUSEMOTION, 10, 960));
  EXPECT_EQ(in.pointerPosition(), glm::vec2(20.0f, 0.0f));
  Frame(Mouse(SDL_MOUSEBUTTONUP, 10, 960));
  EXPECT_TRUE(in.GetPointerUp());
}

TEST_F(SdlInputTest, KeysAndWindowEventsBecomeBackFullscreenAndBackground) {
  Frame(Key(SDLK_ESCAPE));
  EXPECT_TRUE(in.GetBackPressed());
  Frame(Key(SDLK_AC_BACK));
  EXPECT_TRUE(in.GetBackPressed());
  // A frame without events shows that the press lasts one frame, even though no key-up was sent.
  Frame();
  EXPECT_FALSE(in.GetBackPressed());
  SDL_Event held = Key(SDLK_ESCAPE);
  held.key.repeat = 1;
  Frame(held);
  EXPECT_FALSE(in.GetBackPressed()) << "a held back key goes up one level, not one per repeat";

  // Fed without a frame around it, since only the returned request matters here.
  EXPECT_EQ(Feed(Key(SDLK_F11)), WindowRequest::ToggleFullscreen);
  EXPECT_EQ(Feed(Key(SDLK_RETURN, KMOD_LALT)), WindowRequest::ToggleFullscreen);
  // Return asks for fullscreen only together with Alt.
  EXPECT_EQ(Feed(Key(SDLK_RETURN)), WindowRequest::None);
  SDL_Event repeat = Key(SDLK_F11);
  repeat.key.repeat = 1;
  EXPECT_EQ(Feed(repeat), WindowRequest::None) << "a held key toggles once";

  // Several window events share one request, so losing the focus and being minimized lead to the
  // same Background answer.
  struct Case {
    Uint8 event;
    WindowRequest request;
  } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, WindowRequest::Background},
               {SDL_WINDOWEVENT_MINIMIZED, WindowRequest::Background},
               {SDL_WINDOWEVENT_HIDDEN, WindowRequest::Background},
               {SDL_WINDOWEVENT_FOCUS_GAINED, WindowRequest::Foreground},
               {SDL_WINDOWEVENT_RESTORED, WindowRequest::Foreground},
               {SDL_WINDOWEVENT_SIZE_CHANGED, WindowRequest::Resized}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    // The cast prints the event as a number; a Uint8 would be printed as a character.
    EXPECT_EQ(Feed(e), c.request) << int(c.event);
  }
}

}  // namespace
