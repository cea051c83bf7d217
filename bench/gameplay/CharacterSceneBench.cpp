// Entering the "Character" scene headless with the authored characters: a copy of every character
// on the stand and, on the first visit of a run, a list cell with its picture per character. The
// first visit is timed in a fresh run each iteration; later visits re-enter from "Home".
#include <benchmark/benchmark.h>

#include <memory>

#include <variant>

#include "app/Host.h"
#include "platform/core/Log.h"
#include "screens/CharacterManager.h"
#include "services/MediationAdController.h"

namespace {

struct Game {
  std::unique_ptr<app::Host> host;

  bool Start() {
    Tarquel::MediationAdController::ResetStaticsForNewRun();
    app::HostDef def;
    def.contentDir = DOMINOES_SOURCE_DIR "/content";
    def.inMemoryStore = true;
    def.ads = "never";
    auto made = app::Host::Create(def);
    if (!std::holds_alternative<std::unique_ptr<app::Host>>(made)) {
      platform::LogError(std::get<app::HostError>(made).message);
      return false;
    }
    host = std::move(std::get<std::unique_ptr<app::Host>>(made));
    return true;
  }
  /// Builds the scene and runs its first frame, where the stand sets itself up.
  void Enter(const char* scene) {
    host->Start(scene);
    host->Step();
  }
};

void BM_EnterCharacterFirstVisit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>();
    if (!game->Start()) {
      state.SkipWithError("content did not load");
      return;
    }
    game->Enter("Home");
    state.ResumeTiming();
    game->Enter("Character");
    benchmark::DoNotOptimize(Tarquel::CharacterManager::Instance());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterCharacterFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EnterCharacterLaterVisit(benchmark::State& state) {
  Game game;
  if (!game.Start()) {
    state.SkipWithError("content did not load");
    return;
  }
  game.Enter("Character");
  for (auto _ : state) {
    state.PauseTiming();
    game.Enter("Home");
    state.ResumeTiming();
    game.Enter("Character");
  }
}
BENCHMARK(BM_EnterCharacterLaterVisit)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
