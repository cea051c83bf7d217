#pragma once
// Setting a damaged SQLite file aside, so that a store can start afresh without losing the player's
// old file: the file and its -wal, -shm and -journal siblings move together to a new name beside it.
#include <filesystem>
#include <system_error>

namespace platform {

/// `<file>.damaged-YYYYMMDD-HHMMSS` (local time), with "-2", "-3", ... added when an earlier
/// damaged copy or one of its siblings already uses that name.
std::filesystem::path DamagedAsidePath(const std::filesystem::path& file);

/// Moves `file` and its siblings to `aside`; the main file last, so that a failure leaves it where
/// the player had it. Returns the first error.
std::error_code MoveDamagedAside(const std::filesystem::path& file, const std::filesystem::path& aside);

}  // namespace platform
