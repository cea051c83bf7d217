#pragma once
// The per-user folder where the game keeps its files (preferences, the last screenshot).
#include <filesystem>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class DataFolder {
 public:
  /// The platform's per-user data folder for this game (created by SDL if missing).
  static Result<DataFolder> Default();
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
