// The heaviest authored level (the most tiles) played headless in the real "Ingame" scene: a
// scripted finger launches the piece straight up the field whenever it is ready, and every frame
// is timed. Reports the median and worst frame, and the heap allocations of every frame after the
// level's start-up frame (ours through operator new and Bullet's through its own allocator; target
// 0): per frame on average, the frames with any, the most in one frame, and a line for each frame
// that allocated. With GAMEPLAY_BENCH_SITES=1 it also prints where those allocations come from
// (the most frequent call stacks); with GAMEPLAY_BENCH_SITES=steady only those of steady frames,
// each with its whole stack; with =all every stack in full. A generated level is played as well.
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameScenes.h"
#include "app/Host.h"
#include "bench/core/AllocationCounter.h"
#include "bench/core/HeaviestLevel.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/physics/BulletHeap.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "services/MediationAdController.h"

// ---- Allocation counting, and call stacks while asked for -------------------------------------

namespace {
constexpr int kDepth = 16;
constexpr size_t kMaxStacks = 20000;
struct Stack {
  std::array<void*, kDepth> frames;
  int depth;
};
Stack gStacks[kMaxStacks];  // static storage: recording allocates nothing
size_t gStackCount = 0;
bool gRecording = false;
thread_local bool gInHook = false;

void Record() {
  if (!gRecording || gInHook || gStackCount >= kMaxStacks) return;
  gInHook = true;
  Stack& s = gStacks[gStackCount++];
  s.depth = backtrace(s.frames.data(), kDepth);
  gInHook = false;
}
void Note() {
  ++bench::gAllocations;
  Record();
}

// Bullet allocates through its own hook, served by the physics module's kept blocks: what of it
// reaches the system heap is counted there, apart from ours.
long long BulletAllocations() { return platform::GetBulletHeapStats().systemAllocations; }
const bool kBulletSitesRecorded = [] {
  platform::SetBulletHeapObserver([](std::size_t) { Record(); });
  return true;
}();
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  Note();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  Note();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Tarquel;

std::string Demangle(const char* symbol) {
  // "binary(mangled+0x12) [0x...]"
  std::string s(symbol);
  const size_t open = s.find('('), plus = s.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  const std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : mangled;
  std::free(name);
  if (out.size() > 150) out = out.substr(0, 150) + "...";
  return out;
}

// Sums the recorded stacks by (the function that allocated, the first game function above it),
// which is what one would change; the raw stacks are too alike to read. `whole` prints every
// recorded stack in full as well (for the few of steady frames).
void PrintSites(size_t frames, bool whole) {
  std::map<std::pair<std::string, std::string>, int> counts;
  for (size_t i = 0; i < gStackCount; ++i) {
    const Stack& stack = gStacks[i];
    char** names = backtrace_symbols(stack.frames.data(), stack.depth);
    std::string site = "?", game = "(no game frame)";
    for (int k = 2; k < stack.depth; ++k) {  // past Note() and operator new
      const std::string name = Demangle(names[k]);
      // Past the standard library's frames and unnamed ones (the allocators' own).
      if (site == "?" && name.rfind("std::", 0) != 0 && name.rfind("void std::", 0) != 0 &&
          name.find("(+0x") == std::string::npos)
        site = name;
      if (name.find("Tarquel::") != std::string::npos) {
        game = name;
        break;
      }
    }
    if (whole) {
      std::printf("\nstack %zu:\n", i);
      for (int k = 1; k < stack.depth; ++k) std::printf("    %s\n", Demangle(names[k]).c_str());
    }
    std::free(names);
    counts[{site, game}]++;
  }
  std::vector<std::pair<int, std::pair<std::string, std::string>>> sorted;
  for (auto& [key, n] : counts) sorted.push_back({n, key});
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::printf("\nallocation sites over %zu frames (%zu allocations), most frequent first:\n", frames, gStackCount);
  for (const auto& [n, key] : sorted) std::printf("  %5d  %s\n         from %s\n", n, key.first.c_str(), key.second.c_str());
}

// One headless, silent run of the game, composed as the application composes it.
struct Game {
  std::unique_ptr<app::Host> host;
  app::GameAssets* assets = nullptr;
  platform::Runtime* rt = nullptr;

  bool Start() {
    MediationAdController::ResetStaticsForNewRun();
    app::HostDef def;
    def.contentDir = DOMINOES_SOURCE_DIR "/content";
    def.inMemoryStore = true;
    def.seed = 1;
    auto made = app::Host::Create(def);
    if (auto* error = std::get_if<app::HostError>(&made)) {
      platform::LogError(error->message);
      return false;
    }
    host = std::move(std::get<std::unique_ptr<app::Host>>(made));
    assets = &host->assets();
    rt = &host->runtime();
    return true;
  }
};

// Launches the piece straight up the field whenever it is back at its start and ready.
class Finger {
 public:
  void Feed(platform::Runtime& rt) {
    PlayerController* piece = PlayerController::Instance();
    IngameManager* session = IngameManager::Instance();
    platform::Input& in = rt.input();
    if (step_ == 0) {
      const bool ready = session && session->IngameState() == Ingame_Playing && piece &&
                         piece->PlayerState() == Player_Living && piece->PushForce() == 0 &&
                         piece->transform().position() == platform::Vector3(0.0f) && piece->meshRenderer->enabled() &&
                         ++idle_ > 30;
      if (!ready) return;
      const platform::Vector3 s = platform::Camera::main(rt)->WorldToScreenPoint(piece->transform().position());
      anchor_ = {s.x, s.y};
      in.Press(anchor_);
      step_ = 1;
      ++launches;
    } else if (step_ == 1) {
      in.Move(anchor_ + glm::vec2(0, -130));
      step_ = 2;
    } else {
      in.Release();
      step_ = 0;
      idle_ = 0;
    }
  }
  int launches = 0;

 private:
  int step_ = 0;
  int idle_ = 0;
  glm::vec2 anchor_{0, 0};
};

void BM_HeaviestLevelPlayed(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::optional<Game> game;
  game.emplace();
  if (!game->Start()) {
    state.SkipWithError("content did not load");
    return;
  }
  const bench::LevelSize heaviest = bench::HeaviestLevel(*game->assets);
  int tiles = heaviest.tiles;
  const int level = state.range(1) != 0 ? static_cast<int>(state.range(1)) : heaviest.level;
  game->rt->StartScene("Ingame");
  IngameManager::Instance()->testingLevel = level;
  const auto startBegin = std::chrono::steady_clock::now();
  game->rt->Frame(1.0 / 60);  // start-up: the level is built and its first pack set up
  const double startMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - startBegin).count();
  if (state.range(1) != 0) {  // a generated level: its tiles are known once its packs are copied
    std::vector<DominoTileController*> found;
    for (const auto& root : game->rt->activeScene().roots()) root->GetComponentsInChildren(found, true);
    tiles = static_cast<int>(found.size());
  }

  Finger finger;
  game->rt->eventSource = [&finger](platform::Runtime& rt) { finger.Feed(rt); };
  std::vector<double> costs;
  costs.reserve(static_cast<size_t>(frames));
  const bool sites = std::getenv("GAMEPLAY_BENCH_SITES") != nullptr;
  // "steady": only the sites of frames where no pool grew and no pack came, the ones to remove.
  const bool steadySites = sites && std::string_view(std::getenv("GAMEPLAY_BENCH_SITES")) == "steady";
  // Ours (operator new) and Bullet's (its allocator hook), counted apart: Bullet's are sized by
  // the world's reserve, ours by the level's.
  long long allocations = 0, bulletAllocations = 0, steadyAllocations = 0, steadyBullet = 0;
  // Each frame that allocated: its number (1 = the first after start-up), its counts, and why it
  // was not steady.
  struct FrameCount {
    int frame;
    long long ours, bullet;
    bool grew, packCame;
  };
  std::vector<FrameCount> allocating;
  allocating.reserve(static_cast<size_t>(frames));
  EffectManager& effects = *EffectManager::Instance();
  PoolManager& pools = *PoolManager::Instance();
  // A frame is steady when no pool grew and no pack came in: nothing should be made in it.
  auto made = [&] { return effects.smokePoolSize() + effects.coinPoolSize() + pools.markerPoolSize(); };
  for (auto _ : state) {
    gStackCount = 0;
    gRecording = sites;
    const long long before = bench::gAllocations, bulletBefore = BulletAllocations();
    for (int i = 0; i < frames; ++i) {
      const long long frameBefore = bench::gAllocations, frameBulletBefore = BulletAllocations();
      const size_t stacksBefore = gStackCount;
      const size_t madeBefore = made();
      const int packBefore = IngameManager::Instance()->CurrentDominoTile();
      const auto t0 = std::chrono::steady_clock::now();
      game->rt->Frame(1.0 / 60);
      const auto t1 = std::chrono::steady_clock::now();
      costs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      const bool packCame = IngameManager::Instance()->CurrentDominoTile() > packBefore;
      const bool grew = made() != madeBefore;
      const long long ours = bench::gAllocations - frameBefore, bullet = BulletAllocations() - frameBulletBefore;
      if (ours + bullet > 0) allocating.push_back({i + 1, ours, bullet, grew, packCame});
      if (!grew && !packCame) {
        steadyAllocations += ours;
        steadyBullet += bullet;
      } else if (steadySites) {
        gStackCount = stacksBefore;
      }
    }
    allocations = bench::gAllocations - before;
    bulletAllocations = BulletAllocations() - bulletBefore;
    gRecording = false;
  }
  std::vector<double> sorted = costs;
  std::sort(sorted.begin(), sorted.end());
  IngameManager& session = *IngameManager::Instance();
  long long most = 0, mostBullet = 0;
  int framesOurs = 0, framesBullet = 0;
  for (const FrameCount& f : allocating) {
    most = std::max(most, f.ours);
    mostBullet = std::max(mostBullet, f.bullet);
    if (f.ours > 0) ++framesOurs;
    if (f.bullet > 0) ++framesBullet;
  }
  const double n = static_cast<double>(costs.size());
  state.counters["level"] = level;
  state.counters["tiles"] = tiles;
  state.counters["launches"] = finger.launches;
  state.counters["packs_cleared"] = session.CurrentSolvedDominoPack();
  state.counters["start_ms"] = startMs;  // the level's start-up frame: its packs copied, its reserve made
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["worst_us"] = sorted.back();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["frames_allocating"] = framesOurs;
  state.counters["most_in_frame"] = static_cast<double>(most);
  state.counters["steady_allocs"] = static_cast<double>(steadyAllocations);
  state.counters["bullet_allocs_per_frame"] = static_cast<double>(bulletAllocations) / n;
  state.counters["bullet_frames_allocating"] = framesBullet;
  state.counters["bullet_most_in_frame"] = static_cast<double>(mostBullet);
  state.counters["bullet_steady_allocs"] = static_cast<double>(steadyBullet);
  std::printf("level %d (%d tiles), %d frames: %lld allocations of ours, %lld of Bullet's; frames that allocated:%s\n",
              level, tiles, frames, allocations, bulletAllocations, allocating.empty() ? " none" : "");
  for (const FrameCount& f : allocating)
    std::printf("  frame %4d: ours %4lld, Bullet's %4lld%s%s\n", f.frame, f.ours, f.bullet,
                f.grew ? "  (a pool grew)" : "", f.packCame ? "  (a pack came)" : "");
  if (sites) PrintSites(costs.size(), steadySites || std::string_view(std::getenv("GAMEPLAY_BENCH_SITES")) == "all");
  game->rt->eventSource = nullptr;
}
// One run of 10 s of play: the first launch within the first second, its pack falling and
// vanishing, the next pack and a second launch. Second argument: the level, 0 for the heaviest
// authored one; 100 is generated (five packs of proven variations).
BENCHMARK(BM_HeaviestLevelPlayed)->Args({600, 0})->Args({600, 100})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
