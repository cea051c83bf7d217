/*
 * Records share requests and, in Live mode, also copies their text to the clipboard and logs the
 * outcome.
 */
#include "platform/device/ShareSheet.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

void ShareRequest::AddFile(std::string_view path, std::string_view mime) {
  std::error_code ec;
  // The error_code overload makes a file system failure count as no file instead of throwing; an
  // earlier attachment then stays.
  if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), ec)) return;
  filePath = path;
  mimeType = mime;
}

void ShareSheet::Share(const ShareRequest& request) {
  shared_.push_back(request);
  if (mode_ == DeviceMode::Recording) return;
  const bool copied = SDL_SetClipboardText(request.text.c_str()) == 0;
  LogInfo("share \"" + request.subject + "\"" + (copied ? ": text copied to the clipboard" : ": clipboard unavailable") +
          (request.filePath.empty() ? ", no file" : ", file " + request.filePath));
}

}  // namespace platform
