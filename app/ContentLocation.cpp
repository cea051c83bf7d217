#include "app/ContentLocation.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace app {
namespace fs = std::filesystem;

namespace {

// A folder holds the content when its level table is there; the other files are checked by their
// loaders, which name what is missing.
bool HoldsContent(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "levels.json", ec);
}

platform::Result<DataLocation> FromNote(const fs::path& note) {
  std::ifstream in(note);
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return platform::Error{note.string() + ": not a JSON object"};
  DataLocation at;
  for (auto [key, out] : {std::pair{"content", &at.content}, {"sounds", &at.sounds}, {"fonts", &at.fonts}}) {
    if (!j.contains(key)) continue;
    if (!j[key].is_string()) return platform::Error{note.string() + ": '" + key + "' must be a folder name"};
    *out = j[key].get<std::string>();
  }
  if (!HoldsContent(at.content))
    return platform::Error{note.string() + ": 'content' names " + at.content.string() + ", which holds no levels.json"};
  return at;
}

}  // namespace

platform::Result<fs::path> ExecutableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return platform::Error{"cannot tell where the game's executable is (/proc/self/exe): " + ec.message()};
  return exe.parent_path();
}

platform::Result<DataLocation> FindDataLocation(const fs::path& exeFolder) {
  // The path from the executable's folder to the data folder, as the install rules computed it:
  // relative, so nothing of the building machine is compiled in.
  const fs::path installed = (exeFolder / DOMINOES_RELATIVE_DATA_DIR).lexically_normal();
  if (HoldsContent(installed / "content")) {
    DataLocation at{installed / "content", installed / "sounds", {}};
    std::error_code ec;
    if (fs::is_directory(installed / "fonts", ec)) at.fonts = installed / "fonts";
    return at;
  }
  const fs::path note = exeFolder / kBuildTreeNote;
  std::error_code ec;
  if (fs::is_regular_file(note, ec)) return FromNote(note);
  return platform::Error{"the game's content is missing: looked in " + (installed / "content").string() +
                         " (installed) and for " + note.string() + " (build folder); --content DIR names it"};
}

platform::Result<DataLocation> FindDataLocation() {
  auto folder = ExecutableFolder();
  if (!folder) return folder.error();
  return FindDataLocation(*folder);
}

}  // namespace app
