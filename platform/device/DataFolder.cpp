/*
 * Turns a per-user or given location into an existing folder and joins names beneath it. Default
 * gets its path from SDL and hands it to At, which creates and checks the folder.
 */
#include "platform/device/DataFolder.h"

#include <SDL.h>

#include <system_error>

#include "platform/core/Log.h"

namespace platform {

Result<DataFolder> DataFolder::Default(std::string_view organization, std::string_view app) {
  PLATFORM_ASSERT(!organization.empty() && !app.empty());
  const std::string org(organization), name(app);
  char* path = SDL_GetPrefPath(org.c_str(), name.c_str());
  if (!path) return Error{std::string("no per-user data folder: ") + SDL_GetError()};
  // The path object copies the characters, so SDL's buffer can be freed straight after.
  std::filesystem::path root(path);
  SDL_free(path);
  return At(root);
}

Result<DataFolder> DataFolder::At(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{"data folder '" + folder.string() + "' cannot be created: " + ec.message()};
  if (!std::filesystem::is_directory(folder, ec)) {
    return Error{"data folder '" + folder.string() + "' is not a folder"};
  }
  // SDL hands back a trailing separator; drop it so Root() reads the same either way.
  return DataFolder(folder.has_filename() ? folder : folder.parent_path());
}

std::filesystem::path DataFolder::Path(std::string_view name) const {
  const std::filesystem::path relative(name);
  // Joining an absolute path with "/" would discard root_ and point outside the folder.
  PLATFORM_ASSERT(!relative.is_absolute());
  return root_ / relative;
}

}  // namespace platform
