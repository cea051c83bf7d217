// The home scene, headless: how long building it takes (its objects, the interface's first show,
// the backdrop's start and first frame), and a steady frame of the home screen with the character
// rolling behind it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <variant>

#include "app/Host.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace {

std::unique_ptr<app::Host> MakeHost() {
  app::HostDef def;
  def.inMemoryStore = true;
  auto made = app::Host::Create(def);
  if (auto* error = std::get_if<app::HostError>(&made)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return nullptr;
  }
  auto host = std::move(std::get<std::unique_ptr<app::Host>>(made));
  // An answered consent question: the screen at rest, as a returning player sees it.
  host->store().SetInt("ADS_CONSENT_ANSWERED", 1);
  return host;
}

// A plain load of "Home" from "Home": the scene is built at the end of the frame that asks, and
// the next frame is its first (start-up, first show, first roll).
void BM_BuildHomeScene(benchmark::State& state) {
  auto host = MakeHost();
  if (!host) {
    state.SkipWithError("no host");
    return;
  }
  host->Start("Home");
  host->Step();
  for (auto _ : state) {
    host->runtime().scenes().LoadScene("Home");
    host->Step();  // the load takes place at this frame's end
    host->Step();  // the new scene's first frame
  }
}
BENCHMARK(BM_BuildHomeScene)->Unit(benchmark::kMillisecond);

void BM_HomeFrame(benchmark::State& state) {
  auto host = MakeHost();
  if (!host) {
    state.SkipWithError("no host");
    return;
  }
  host->Start("Home");
  for (int i = 0; i < 120; ++i) host->Step();  // past the show's animations
  for (auto _ : state) host->Step();
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
