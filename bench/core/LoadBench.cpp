// Loading a file of templates whose one pack holds N tiles, each tile with a body and three
// references (as the authored packs have), then copying that pack into the scene. Both should grow
// in proportion to N: 1,000, 3,000 and 10,000 tiles.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {

class BenchPack : public ComponentT<BenchPack> {
 public:
  std::vector<Ref<GameObject>> tiles;
  static void Describe(Fields<BenchPack>& f) { f("tiles", &BenchPack::tiles); }
};

// The three references differ in form: the tile's own name, a path to its child "Body", and "/".
class BenchTile : public ComponentT<BenchTile> {
 public:
  Ref<GameObject> self, body, pack;
  static void Describe(Fields<BenchTile>& f) { f("self", &BenchTile::self)("body", &BenchTile::body)("pack", &BenchTile::pack); }
};

// Writes the template file into the temporary directory and returns its path; the caller has to
// remove it. The process id and the tile count in the name keep parallel runs and different sizes
// from overwriting each other.
std::string PackFile(int tiles) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("load-bench-" + std::to_string(getpid()) + "-" + std::to_string(tiles) + ".json"))
                               .string();
  std::ofstream out(path);
  out << R"({"templates": [{"name": "Pack", "components": [{"type": "BenchPack", "tiles": [)";
  // The comma goes before each name but the first, so two tiles give "Tile0","Tile1". These names
  // must match those of the children written below.
  for (int i = 0; i < tiles; ++i) out << (i ? "," : "") << "\"Tile" << i << "\"";
  out << R"(]}], "children": [)";
  for (int i = 0; i < tiles; ++i)
    out << (i ? "," : "") << R"({"name": "Tile)" << i << R"(", "position": [0, 0, )" << i * 0.4
        << R"(], "components": [{"type": "BenchTile", "self": "Tile)" << i << R"(", "body": "Tile)" << i
        << R"(/Body", "pack": "/"}], "children": [{"name": "Body"}]})";
  out << "]}]}";
  // The stream is closed as the function returns, so the file is complete before the caller loads
  // it.
  return path;
}

void BM_LoadPackTemplates(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  const std::string file = PackFile(tiles);
  ComponentRegistry registry;
  registry.Register<BenchPack>("BenchPack");
  registry.Register<BenchTile>("BenchTile");
  // A fresh Runtime per iteration keeps earlier templates from piling up; making it and tearing it
  // down is therefore part of the time. `roots` is declared after it and so is destroyed first.
  for (auto _ : state) {
    Runtime rt;
    auto roots = LoadTemplates(file, rt, registry);
    if (!roots) state.SkipWithError(roots.error().message.c_str());
    benchmark::DoNotOptimize(roots);
  }
  std::filesystem::remove(file);
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_LoadPackTemplates)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CopyPackIntoScene(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  const std::string file = PackFile(tiles);
  ComponentRegistry registry;
  registry.Register<BenchPack>("BenchPack");
  registry.Register<BenchTile>("BenchTile");
  Runtime rt;
  auto roots = LoadTemplates(file, rt, registry);
  // Loading is the only use of the file, so it is removed before the error check and the failing
  // path leaves nothing behind.
  std::filesystem::remove(file);
  if (!roots) {
    state.SkipWithError(roots.error().message.c_str());
    return;
  }
  for (auto _ : state) {
    // The file holds a single template, so index 0 is the pack. Its destruction falls within the
    // pause, which leaves the copying alone in the measured time.
    GameObject& copy = rt.Instantiate(*(*roots)[0]);
    state.PauseTiming();
    rt.Destroy(copy);
    state.ResumeTiming();
  }
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_CopyPackIntoScene)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
