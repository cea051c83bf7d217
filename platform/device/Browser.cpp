/*
 * Stores each address before trying to open it, so the list also keeps those the browser could not
 * take.
 */
#include "platform/device/Browser.h"

#include <SDL.h>

namespace platform {

Status Browser::OpenUrl(std::string_view url) {
  opened_.emplace_back(url);
  if (mode_ == DeviceMode::Recording) return {};
  if (SDL_OpenURL(opened_.back().c_str()) != 0) {
    return Error{"cannot open '" + opened_.back() + "' in the browser: " + SDL_GetError()};
  }
  return {};
}

}  // namespace platform
