#pragma once
// Where the game's read-only data lives: the authored content, the synthesized sounds and the fonts.
// An installed game finds them relative to its own executable, so a prefix can be moved or packaged;
// a game run from its build folder finds them through a note the build leaves beside it.
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace app {

struct DataLocation {
  std::filesystem::path content;  ///< levels.json, screens/, ...
  std::filesystem::path sounds;   ///< the synthesized .wav clips
  std::filesystem::path fonts;    ///< the interface fonts; empty: the system's own
};

/// The name of the note the build writes beside the built executable (never installed).
inline constexpr const char* kBuildTreeNote = "dominoes-build-data.json";

/// The folder of the running executable (from /proc/self/exe), or an error saying why not.
platform::Result<std::filesystem::path> ExecutableFolder();

/// Looks beside `exeFolder` for the installed data (`<exeFolder>/<relative data folder>`, as the
/// install rules lay it out) and then for the build tree's note. An error names every place tried.
platform::Result<DataLocation> FindDataLocation(const std::filesystem::path& exeFolder);

/// FindDataLocation for the running executable.
platform::Result<DataLocation> FindDataLocation();

}  // namespace app
