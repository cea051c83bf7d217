/*
 * Reads a JSON list of events, checks it, sorts it by frame and plays it into the runtime's input
 * as frames pass. The first bad event refuses the whole script, so the player receives a complete
 * list or none. Playing keeps a cursor that only moves forward and stops at the first event still
 * to come, which is why the list must be in frame order. A click that cannot be carried out leaves
 * a message, and no later event is played.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Runtime.h"

namespace app {

platform::Result<std::vector<ScriptEvent>> LoadScript(const std::string& file) {
  std::ifstream in(file);
  if (!in) return platform::Error{file + ": cannot be read"};
  std::stringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file);
}

// `file` only labels the messages; nothing is opened here, so text from any source can be checked.
platform::Result<std::vector<ScriptEvent>> ParseScript(std::string_view text, const std::string& file) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return platform::Error{file + ": not valid JSON"};
  if (!json.is_array()) return platform::Error{file + ": expected a list of events"};
  std::vector<ScriptEvent> events;
  for (size_t i = 0; i < json.size(); ++i) {
    const auto& e = json[i];
    auto fail = [&](const std::string& what) {
      return platform::Error{file + ": event " + std::to_string(i) + ": " + what};
    };
    if (!e.is_object()) return fail("expected an object");
    // A negative or fractional frame is not an unsigned number and is refused, 3.0 included.
    if (!e.contains("frame") || !e["frame"].is_number_unsigned() || e["frame"].get<uint64_t>() == 0)
      return fail("needs \"frame\", a frame number from 1");
    ScriptEvent ev;
    ev.frame = e["frame"].get<uint64_t>();
    // Taken before the sort, so a click that fails during play is still reported by its place in
    // the file.
    ev.index = i;
    const bool pointer = e.contains("pointer"), click = e.contains("click"), key = e.contains("key"),
               window = e.contains("window");
    // The flags add up as integers: an event with both "click" and "key" gives 2, one with neither
    // a pointer nor a window gives 0, and both are refused.
    if (pointer + click + key + window != 1)
      return fail("needs exactly one of \"pointer\", \"click\", \"key\" or \"window\"");
    for (auto it = e.begin(); it != e.end(); ++it) {
      static const char* kKnown[] = {"frame", "pointer", "x", "y", "click", "key", "window"};
      if (std::none_of(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return it.key() == k; }))
        return fail("unknown field \"" + it.key() + "\"");
    }
    if (pointer) {
      // A value that is not a string becomes empty text, matches no kind and ends in the error
      // below.
      const std::string kind = e["pointer"].is_string() ? e["pointer"].get<std::string>() : "";
      if (kind == "down") ev.kind = ScriptEvent::Kind::PointerDown;
      else if (kind == "move") ev.kind = ScriptEvent::Kind::PointerMove;
      else if (kind == "up") ev.kind = ScriptEvent::Kind::PointerUp;
      else return fail("unknown pointer event '" + kind + "' (down, move or up)");
      if (ev.kind != ScriptEvent::Kind::PointerUp) {
        if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number())
          return fail("pointer " + kind + " needs numbers \"x\" and \"y\"");
        // Any position a float holds is played (far off the screen too); one past it is refused.
        const double x = e["x"].get<double>(), y = e["y"].get<double>();
        // Compared as doubles before the cast, because converting a value past the float range is
        // undefined: 1e39 is refused, -5000 passes.
        const double limit = std::numeric_limits<float>::max();
        if (!(std::fabs(x) <= limit) || !(std::fabs(y) <= limit))
          return fail("pointer " + kind + ": \"x\" and \"y\" must lie within +-3.4e38");
        ev.x = static_cast<float>(x);
        ev.y = static_cast<float>(y);
      }
    } else if (click) {
      if (!e["click"].is_string() || e["click"].get<std::string>().empty()) return fail("\"click\" needs an element name");
      ev.kind = ScriptEvent::Kind::Click;
      ev.name = e["click"].get<std::string>();
    } else if (window) {
      static const char* kWindow[] = {"focusLost", "focusGained", "fullscreen"};
      const std::string what = e["window"].is_string() ? e["window"].get<std::string>() : "";
      if (std::none_of(std::begin(kWindow), std::end(kWindow), [&](const char* w) { return what == w; }))
        return fail("unknown window event '" + what + "' (focusLost, focusGained or fullscreen)");
      ev.kind = ScriptEvent::Kind::Window;
      ev.name = what;
    } else {
      if (!e["key"].is_string() || e["key"].get<std::string>() != "back") return fail("unknown key (only \"back\")");
      ev.kind = ScriptEvent::Kind::Back;
    }
    events.push_back(std::move(ev));
  }
  // Stable, so events of one frame keep their file order: a down and an up both in frame 10 still
  // press before they release.
  std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return events;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, ClickFn click)
    : events_(std::move(events)), click_(std::move(click)) {}

void ScriptPlayer::Feed(platform::Runtime& runtime) {
  const uint64_t frame = runtime.time().frameCount();
  platform::Input& input = runtime.input();
  // Events of earlier frames count as due too, so none is lost if a frame went by without a call.
  // With events at 3, 5 and 9 and the count at 5, the first two play and the third waits. Testing
  // the failure here also holds back the rest of the same frame.
  while (next_ < events_.size() && events_[next_].frame <= frame && failure_.empty()) {
    // The cursor moves on before the event is carried out, so an event is tried at most once.
    const ScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case ScriptEvent::Kind::PointerDown: input.Press({e.x, e.y}); break;
      case ScriptEvent::Kind::PointerMove: input.Move({e.x, e.y}); break;
      case ScriptEvent::Kind::PointerUp: input.Release(); break;
      case ScriptEvent::Kind::Back: input.PressBack(); break;
      case ScriptEvent::Kind::Window:
        // Without a handler a window event is passed over, whereas a click without one counts as a
        // failure.
        if (window_) window_(e);
        break;
      case ScriptEvent::Kind::Click:
        if (!click_ || !click_(e.name))
          failure_ = "script event " + std::to_string(e.index) + " (frame " + std::to_string(e.frame) +
                     "): no active interface element named '" + e.name + "' can be clicked";
        break;
    }
  }
}

}  // namespace app
