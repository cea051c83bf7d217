// dominoes_synth: renders the game's sounds into WAV files.
//   dominoes_synth --out <dir> [name ...]   all clips, or only the named ones
//   dominoes_synth --list                    the clip names, one a line
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tools/synth/Catalogue.h"

namespace {

// Returns 2 so that callers can tell a malformed command line from a failed run, which exits with
// 1.
int Usage() {
  std::fprintf(stderr, "usage: dominoes_synth --out <dir> [name ...] | --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path outDir;
  std::vector<std::string_view> names;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--list") {
      // The precision argument bounds the print by the name's length, so it needs no terminating
      // null.
      for (const auto& clip : synth::Catalogue()) std::printf("%.*s\n", static_cast<int>(clip.name.size()), clip.name.data());
      return 0;
    }
    if (arg == "--out") {
      // Takes the next argument whatever it looks like, so "--out --list" names a directory called
      // "--list".
      if (++i == argc) return Usage();
      outDir = argv[i];
    } else if (arg.starts_with("-")) {
      return Usage();
    } else {
      names.push_back(arg);
    }
  }
  if (outDir.empty()) return Usage();

  // Checks every name before touching the disk, so one typo leaves no directory or partial set
  // behind.
  for (std::string_view name : names) {
    bool known = false;
    for (const auto& clip : synth::Catalogue()) known = known || clip.name == name;
    if (!known) {
      std::fprintf(stderr, "dominoes_synth: unknown clip '%.*s' (see --list)\n", static_cast<int>(name.size()), name.data());
      return 1;
    }
  }

  std::error_code ec;
  // A directory that already exists is not an error here.
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "dominoes_synth: cannot create '%s': %s\n", outDir.string().c_str(), ec.message().c_str());
    return 1;
  }
  for (const auto& clip : synth::Catalogue()) {
    // Walking the catalogue rather than the names means a name given twice is rendered once, and
    // no names selects every clip.
    if (!names.empty() && std::find(names.begin(), names.end(), clip.name) == names.end()) continue;
    const synth::Sound sound = clip.make();
    std::string error;
    if (!synth::WriteWav(outDir / (std::string(clip.name) + ".wav"), sound, error)) {
      std::fprintf(stderr, "dominoes_synth: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
