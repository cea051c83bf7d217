#pragma once
// The main loop in a window: SDL events into the runtime, frames paced by vsync or a frame cap,
// and the phone's background behaviour: losing the focus or being minimised tells the game (which
// pauses play and mutes) and saves the store; frames then come at a low cap until the window is back.
#include <functional>
#include <optional>
#include <string>

namespace platform {
class Runtime;
class Window;
}  // namespace platform

namespace app {

struct WindowedRun {
  std::optional<int> frames;  ///< stop after this many frames
  /// Every frame steps 1/60 s whatever the clock says, so a scripted run plays as it does headless.
  bool fixedStep = false;
  /// Feeds scripted events too (after the window's own), when a script was given.
  std::function<void(platform::Runtime&)> scriptFeed;
  /// Called after the last frame has been drawn (the screenshot option).
  std::function<void()> afterLastFrame;
  /// The window went to the background (false) or came back (true); called once per change.
  std::function<void(bool focused)> onFocusChanged;
  /// Frames per second on a screen at rest: no input for kRestSeconds on a screen `atRest` accepts
  /// (the menus; never a level in play, whose tiles fall long after the last touch). 0: no such cap.
  int restFrameRate = 0;
  std::function<bool(platform::Runtime&)> atRest;
  /// F11 or Alt+Enter changed the window's fullscreen state to this.
  std::function<void(bool fullscreen)> onFullscreenChanged;
};

/// Frames per second while the window is in the background.
inline constexpr int kBackgroundFrameRate = 10;
/// Real seconds without input after which a screen counts as at rest.
inline constexpr double kRestSeconds = 2.0;

/// The share of one core a screen at rest may use (15%): where a frame costs little (a GPU) the rest
/// rate stays at its cap, where it costs much (a software renderer) fewer frames come.
inline constexpr double kRestCpuShare = 0.15;
/// The fewest frames per second at rest, so that the screen still moves and answers at once.
inline constexpr int kMinRestFrameRate = 5;

/// Frames per second at rest for a frame that costs `cpuSecondsPerFrame` of process CPU time (all
/// threads): at most `cap`, at least kMinRestFrameRate, otherwise as many as kRestCpuShare allows.
int RestFrameRate(int cap, double cpuSecondsPerFrame);

/// Runs until the window is closed, a quit is requested or the frame count is reached.
void RunWindowed(platform::Runtime& runtime, platform::Window& window, const WindowedRun& run);

}  // namespace app
