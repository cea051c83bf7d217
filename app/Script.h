#pragma once
// A scripted session: pointer events and named clicks, each in a given frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace platform {
class Runtime;
}

namespace app {

struct ScriptEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, Click, Back, Window };
  uint64_t frame = 0;
  Kind kind = Kind::PointerMove;
  float x = 0, y = 0;
  std::string name;  ///< the element a click names; what a window event does
  size_t index = 0;  ///< position in the file, for messages
};

/// Reads and checks a script; an unknown event or a bad field is named with its index.
platform::Result<std::vector<ScriptEvent>> LoadScript(const std::string& file);
platform::Result<std::vector<ScriptEvent>> ParseScript(std::string_view json, const std::string& file);

/// Feeds the events of each frame into the runtime's input. Clicks go to `click`, which answers
/// false when no such element can be clicked; the player then stops with that message.
class ScriptPlayer {
 public:
  using ClickFn = std::function<bool(std::string_view name)>;
  /// What the window does for a window event ("focusLost", "focusGained", "fullscreen").
  using WindowFn = std::function<void(const ScriptEvent& event)>;
  ScriptPlayer(std::vector<ScriptEvent> events, ClickFn click);
  void SetWindowHandler(WindowFn window) { window_ = std::move(window); }
  void Feed(platform::Runtime& runtime);
  /// Set when an event could not be carried out.
  const std::string& failure() const { return failure_; }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  ClickFn click_;
  WindowFn window_;
  std::string failure_;
};

}  // namespace app
