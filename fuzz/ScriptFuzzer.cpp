// The script reader takes any bytes: a script is either read into events or refused with a message
// naming the file, and the events it gives are in frame order and carry only finite positions.
#include <cmath>

#include "FuzzSupport.h"
#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (fuzzing::SilenceLog(), true);
  (void)quiet;
  auto events = app::ParseScript(fuzzing::AsText(data, size), "fuzz.json");
  if (!events) {
    if (events.error().message.rfind("fuzz.json: ", 0) != 0) fuzzing::Fail("a refusal that does not name the file");
    return 0;
  }
  uint64_t frame = 0;
  for (const app::ScriptEvent& e : *events) {
    if (e.frame == 0 || e.frame < frame) fuzzing::Fail("events out of frame order");
    frame = e.frame;
    if (!std::isfinite(e.x) || !std::isfinite(e.y)) fuzzing::Fail("a pointer position that is not finite");
    if (e.kind == app::ScriptEvent::Kind::Click && e.name.empty()) fuzzing::Fail("a click without a name");
  }
  return 0;
}
