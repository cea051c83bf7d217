/*
 * Turns the command line into an Options value, or into one error that names the option at fault.
 * ParseOptions walks the arguments once from left to right, and each branch takes its own value,
 * checks it and stores it. The first bad argument ends the walk, so no half-filled Options reaches
 * the caller. Switches kept between runs are not fields of their own: they join the --set-pref
 * entries in one list of store writes.
 */
#include "app/Options.h"

#include "platform/ads/AdMediationService.h"
#include "services/PlayerOptions.h"
#include "platform/device/DateTime.h"

#include <charconv>

namespace app {

namespace {

// Accepts text only when the number fills all of it: "12" parses, while "12x", "+5", " 5" and
// empty text do not. A value too large for long long fails as well.
bool ParseInt(std::string_view text, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The branches of ParseOptions are written separately from this text, so a new option has to be
// added in both places. The raw string keeps its line breaks and columns exactly as typed.
std::string HelpText() {
  return R"(usage: dominoes [options]

  --headless            run without a window, audio device or GL, at a fixed 1/60 s per frame
  --scene NAME          start in scene NAME ("Home" by default)
  --frames N            run N frames, then exit 0
  --seed N              seed of the game's random numbers
  --content DIR         the content folder to play (default: the installed or built content)
  --data-dir DIR        folder for the preference store and the screenshot (default: per-user data folder)
  --set-pref KEY=VALUE  store VALUE under KEY before the game starts (an integer when it parses as one);
                        repeatable
  --screen WxH          size of the headless screen or the window in pixels (default 540x960)
  --script FILE         JSON list of pointer events and named clicks, each with its frame
  --report FILE         write a JSON snapshot at exit: frame, time, realTime, scene, prefs, state
  --screenshot FILE     (windowed) write a PNG capture of the last frame
  --ads MODE            fill of the local test-ad service: always, never or delay:SECONDS
  --reduced-motion on|off     interface slides and scales land at once, no pulsing (kept in the store)
  --colour-safe-tiles on|off  pushed tiles turn a violet blue that colour-blind players tell apart (kept)
  --fullscreen on|off   start filling the screen, or in a window (kept; F11 or Alt+Enter switch it)
  --export-progress FILE  write coins, level, characters, themes, daily reward and switches as JSON, then exit
  --import-progress FILE  check FILE whole and take its progress in one write (a bad file changes nothing),
                        then exit
  --clock Y:M:D:h:m:s   the device's local time at the start (no leading zeros needed); headless runs
                        then read it moved on by their simulated real time
  --help                show this text
  --version             print the version
)";
}

// Help and version only set flags and the walk goes on, so a bad argument after --help still gives
// an error. When an option is repeated the later value replaces the earlier one, except for
// preferences, which pile up in order.
platform::Result<Options> ParseOptions(int argc, char** argv) {
  Options o;
  auto fail = [](const std::string& m) { return platform::Error{m + " (see --help)"}; };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves the loop's own index past the value, so the next round starts at the following option.
    // It returns false when the option is the last argument.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
    } else if (arg == "--frames") {
      long long n;
      // The upper limit keeps the number within int for the cast below.
      if (!value(v) || !ParseInt(v, n) || n < 0 || n > 100000000) return fail("--frames needs a whole number >= 0");
      o.frames = static_cast<int>(n);
    } else if (arg == "--seed") {
      long long n;
      if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--seed needs a whole number >= 0");
      o.seed = static_cast<uint64_t>(n);
      // Tells an explicit seed of 0 from no seed at all.
      o.seedGiven = true;
    } else if (arg == "--content") {
      if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content needs a folder");
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (arg == "--set-pref") {
      if (!value(v)) return fail("--set-pref needs KEY=VALUE");
      // Splits at the first '=', so "a=b=c" stores "b=c" under "a". An empty key is refused, but
      // an empty value is kept as text.
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return fail("--set-pref needs KEY=VALUE, got '" + v + "'");
      const std::string key = v.substr(0, eq), text = v.substr(eq + 1);
      long long n;
      // A number outside 32 bits stays text: "7" is stored as the integer 7, "5000000000" as a
      // string.
      if (ParseInt(text, n) && n >= INT32_MIN && n <= INT32_MAX) {
        o.prefs.push_back({key, static_cast<int>(n)});
      } else {
        o.prefs.push_back({key, text});
      }
    } else if (arg == "--screen") {
      const size_t x = (value(v) ? v.find('x') : std::string::npos);
      long long w, h;
      // The order matters: without an 'x' the position is npos and must not reach substr, and w
      // and h hold a value only once both have parsed. For "540x960" the 'x' is at 3, giving 540
      // and 960; "540x" fails on its empty second half.
      if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), w) ||
          !ParseInt(std::string_view(v).substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
        return fail("--screen needs WxH with sizes from 16 to 8192, got '" + v + "'");
      o.screenWidth = static_cast<int>(w);
      o.screenHeight = static_cast<int>(h);
    } else if (arg == "--script") {
      if (!value(o.script)) return fail("--script needs a file");
    } else if (arg == "--report") {
      if (!value(o.report)) return fail("--report needs a file");
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file");
    } else if (arg == "--reduced-motion" || arg == "--colour-safe-tiles" || arg == "--fullscreen") {
      if (!value(v) || (v != "on" && v != "off")) return fail(arg + " needs on or off");
      const char* key = arg == "--reduced-motion"      ? Tarquel::PlayerOptions::REDUCED_MOTION_PPK
                        : arg == "--colour-safe-tiles" ? Tarquel::PlayerOptions::COLOUR_SAFE_TILES_PPK
                                                       : Tarquel::PlayerOptions::FULLSCREEN_PPK;
      // Stored as 1 or 0 in the same list as --set-pref, so these entries keep their command-line
      // order among the others.
      o.prefs.push_back({key, v == "on" ? 1 : 0});
    } else if (arg == "--export-progress") {
      if (!value(o.exportProgress) || o.exportProgress.empty()) return fail("--export-progress needs a file");
    } else if (arg == "--import-progress") {
      if (!value(o.importProgress) || o.importProgress.empty()) return fail("--import-progress needs a file");
    } else if (arg == "--clock") {
      std::string text;
      if (!value(text)) return fail("--clock needs a local time as year:month:day:hour:minute:second");
      o.clock = platform::ParseColonText(text);
      if (!o.clock) return fail("--clock '" + text + "': expected a local time as year:month:day:hour:minute:second");
    } else if (arg == "--ads") {
      if (!value(o.ads)) return fail("--ads needs always, never or delay:SECONDS");
      // Parsed here only to reject a bad mode early; the options keep the text itself.
      if (auto fill = platform::AdFill::Parse(o.ads); !fill) return fail("--ads: " + fill.error().message);
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  // Checked after the loop because the two may come in either order.
  if (!o.exportProgress.empty() && !o.importProgress.empty())
    return fail("--export-progress and --import-progress cannot be given together");
  return o;
}

}  // namespace app
