#pragma once
// The per-user folder where the application keeps its files (preferences, the last screenshot).
#include <filesystem>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class DataFolder {
 public:
  /// The platform's per-user data folder of the application `app` made by `organization` (created
  /// by SDL if missing); on Linux $XDG_DATA_HOME/organization/app.
  static Result<DataFolder> Default(std::string_view organization, std::string_view app);
  /// `folder` (given on the command line), created with its parents if missing.
  static Result<DataFolder> At(const std::filesystem::path& folder);

  const std::filesystem::path& Root() const { return root_; }
  /// `name` inside the folder; `name` must be relative (an absolute one would escape the folder).
  std::filesystem::path Path(std::string_view name) const;

 private:
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}
  std::filesystem::path root_;
};

}  // namespace platform
