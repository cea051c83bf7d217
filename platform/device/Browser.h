#pragma once
// Opens web addresses in the desktop's browser, or only records them (tests, headless runs).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/device/DeviceMode.h"

namespace platform {

class Browser {
 public:
  explicit Browser(DeviceMode mode) : mode_(mode) {}

  /// Records `url`, and in Live mode hands it to the system browser; fails when that cannot be done.
  Status OpenUrl(std::string_view url);

  /// Every address asked for, oldest first (in both modes).
  const std::vector<std::string>& OpenedUrls() const { return opened_; }

 private:
  DeviceMode mode_;
  std::vector<std::string> opened_;
};

}  // namespace platform
