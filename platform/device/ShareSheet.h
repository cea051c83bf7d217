#pragma once
// The desktop's stand-in for a phone's share sheet: it records each request; in Live mode it also
// puts the text on the clipboard, since a desktop has no system chooser to hand it to.
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceMode.h"

namespace platform {

struct ShareRequest {
  std::string filePath;  ///< empty when no file is attached
  std::string mimeType;
  std::string subject;
  std::string text;

  /// Attaches the file; a path that is empty or names no existing file is skipped (nothing attached).
  void AddFile(std::string_view path, std::string_view mime = {});
  void SetSubject(std::string_view s) { subject = s; }
  void SetText(std::string_view t) { text = t; }
};

class ShareSheet {
 public:
  explicit ShareSheet(DeviceMode mode) : mode_(mode) {}

  /// Shares the request (records it; Live mode copies the text to the clipboard and logs one line).
  void Share(const ShareRequest& request);

  /// Every request shared, oldest first.
  const std::vector<ShareRequest>& Shared() const { return shared_; }

 private:
  DeviceMode mode_;
  std::vector<ShareRequest> shared_;
};

}  // namespace platform
