// Soak: the bot plays the game for a long time in one process (a million frames by default) across
// every scene it can reach, with the test ads' fill changing every segment (always, never, a delay),
// and prints frames per second and resident memory as it goes, then the growth of memory after
// the warm-up. A build without sanitizers gives the figures that matter.
//
//   dominoes_soak [--frames N] [--every N] [--seed S] [--dir DIR]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Log.h"
#include "tools/bot/BotGame.h"

namespace fs = std::filesystem;

namespace {

// Resident memory in kilobytes, from the kernel's own count.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 1000000, every = 50000;
  uint64_t seed = 1;
  fs::path dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--frames") frames = std::atol(next().c_str());
    else if (a == "--every") every = std::atol(next().c_str());
    else if (a == "--seed") seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (a == "--dir") dir = next();
    else {
      std::fprintf(stderr, "usage: dominoes_soak [--frames N] [--every N] [--seed S] [--dir DIR]\n");
      return 2;
    }
  }
  if (frames <= 0 || every <= 0) return 2;
  const bool madeDir = dir.empty();
  if (madeDir) {
    std::string pattern = (fs::temp_directory_path() / "dominoes-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    dir = pattern;
  }
  long warnings = 0;
  platform::SetLogSink([&warnings](platform::LogLevel level, std::string_view m) {
    if (level < platform::LogLevel::Warning) return;
    if (++warnings <= 20) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
  });

  bot::BotGame game({dir, seed, "always"});
  if (platform::Status s = game.Boot(); !s) {
    std::fprintf(stderr, "%s\n", s.error().message.c_str());
    return 1;
  }
  const char* fills[] = {"always", "never", "delay:3", "always", "delay:0.5"};
  const long segment = std::max(1L, frames / 20);  // the fill changes twenty times over the run
  long baseKb = -1, peakKb = 0;
  std::printf("%10s %8s %10s %9s %7s %7s %7s %8s  %-9s %s\n", "frames", "fps", "rss_kb", "levels", "overs", "videos",
              "scenes", "launches", "fill", "scene");
  auto lastAt = std::chrono::steady_clock::now();
  const auto startAt = lastAt;
  long lastFrame = 0;
  int fill = 0;
  for (long f = 1; f <= frames; ++f) {
    if (f % segment == 0) {
      fill = (fill + 1) % static_cast<int>(std::size(fills));
      game.SetFill(*platform::AdFill::Parse(fills[fill]));
    }
    game.Frame();
    if (f % every == 0 || f == frames) {
      const auto now = std::chrono::steady_clock::now();
      const double seconds = std::chrono::duration<double>(now - lastAt).count();
      const long rss = ResidentKb();
      peakKb = std::max(peakKb, rss);
      // Memory is judged from the end of the first report on: content, pools and caches are made by then.
      if (baseKb < 0) baseKb = rss;
      const bot::BotStats& s = game.stats();
      std::printf("%10ld %8.0f %10ld %9d %7d %7d %7d %8d  %-9s %s\n", f, static_cast<double>(f - lastFrame) / seconds, rss,
                  s.levelsCompleted, s.gameOvers, s.videosWatched, s.sceneChanges, s.launches, fills[fill],
                  game.Situation().c_str());
      std::fflush(stdout);
      lastAt = now;
      lastFrame = f;
    }
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - startAt).count();
  const long endKb = ResidentKb();
  std::printf("soak: %ld frames in %.0f s (%.0f fps), resident memory %ld kB after the first %ld frames, %ld kB at the "
              "end (%+ld kB), peak %ld kB; %ld warnings\n",
              frames, total, static_cast<double>(frames) / total, baseKb, every, endKb, endKb - baseKb, peakKb, warnings);
  if (madeDir) fs::remove_all(dir);
  return 0;
}
