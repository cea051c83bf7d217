// Entering the "Character" scene headless with the authored characters: a copy of every character
// on the stand and, on the first visit of a run, a list cell with its picture per character. The
// first visit is timed in a fresh run each iteration; later visits re-enter from "Home".
#include <benchmark/benchmark.h>

#include <memory>

#include "app/CharacterPictures.h"
#include "app/GameScenes.h"
#include "platform/ads/AdMediationService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/CharacterManager.h"
#include "services/MediationAdController.h"

namespace {

struct Game {
  platform::AudioDevice device{platform::AudioDeviceDef{.silent = true}};
  platform::PreferenceStore store = platform::PreferenceStore::InMemory();
  platform::Random random{1};
  app::GameAssets assets;
  platform::Runtime rt;
  platform::AdMediationService ads{store, rt.time(), platform::AdFill{}};
  platform::ui::UiSystem ui{rt};

  bool Start() {
    Tarquel::MediationAdController::ResetStaticsForNewRun();
    rt.Provide(&device);
    rt.Provide(&ads);
    rt.Provide(&ui);
    rt.Provide(&store);
    rt.Provide(&random);
    rt.input().SetScreenSize({540, 960});
    if (platform::Status s = app::LoadGameAssets(rt, assets, DOMINOES_SOURCE_DIR "/content", app::SoundDir()); !s) {
      platform::LogError(s.error().message);
      return false;
    }
    app::RegisterGameScenes(rt, assets);
    app::CharacterPictures::Name(ui, assets.hub.characterControls);
    return true;
  }
  /// Builds the scene and runs its first frame, where the stand sets itself up.
  void Enter(const char* scene) {
    rt.StartScene(scene);
    rt.Frame(1.0 / 60.0);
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
