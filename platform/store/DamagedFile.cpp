/*
 * Finds an unused timestamped name beside a damaged database, then renames the database and its
 * siblings to it. The name comes from DamagedAsidePath and is passed to MoveDamagedAside.
 */
#include "platform/store/DamagedFile.h"

#include <ctime>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The SQLite siblings of a database file; they belong to it and move with it.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A leftover sibling alone makes a name taken, since SQLite would pair it with the database moved
// there.
bool AnyExists(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec)) return true;
  for (const char* suffix : kSiblingSuffixes) {
    if (fs::exists(fs::path(file.native() + suffix), ec)) return true;
  }
  return false;
}

}  // namespace

fs::path DamagedAsidePath(const fs::path& file) {
  const std::string base = file.native() + ".damaged-" + Timestamp();
  fs::path candidate = base;
  // A second copy within the same second finds the plain name taken and ends in "-2".
  for (int n = 2; AnyExists(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

std::error_code MoveDamagedAside(const fs::path& file, const fs::path& aside) {
  std::error_code ec;
  for (const char* suffix : kSiblingSuffixes) {
    const fs::path sibling = file.native() + suffix;
    if (fs::exists(sibling, ec)) fs::rename(sibling, fs::path(aside.native() + suffix), ec);
    // A missing sibling leaves ec clear and is skipped; a real error returns before the main file
    // is renamed.
    if (ec) return ec;
  }
  fs::rename(file, aside, ec);
  return ec;
}

}  // namespace platform
