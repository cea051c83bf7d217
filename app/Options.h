#pragma once
// The command line of `dominoes`, windowed or headless.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Result.h"

namespace app {

struct Options {
  bool headless = false;
  std::string scene;          ///< start scene; empty means the game's own
  std::optional<int> frames;  ///< run this many frames, then exit 0
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;  ///< where the store and other files live; empty: the per-user folder
  std::string contentDir;  ///< the authored content; empty: the installed or built content
  std::vector<std::pair<std::string, std::variant<int, std::string>>> prefs;
  int screenWidth = 540;
  int screenHeight = 960;
  std::string script;
  std::string report;
  std::string screenshot;  ///< windowed: write a capture of the last frame here
  std::string ads = "always";  ///< the local test-ad service's fill: always, never, delay:SECONDS
  bool help = false;
  bool version = false;
};

/// Parses argv; an error names the option and what was wrong.
platform::Result<Options> ParseOptions(int argc, char** argv);

/// The text of --help.
std::string HelpText();

}  // namespace app
