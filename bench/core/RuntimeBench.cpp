// Frame cost of the runtime: many updating components, many waiting tasks, and heap allocations per
// frame in steady state (target 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "AllocationHook.cpp.inc"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {

// Update does a single addition, so the frame time is mainly the cost of reaching the components.
class Ticker : public ComponentT<Ticker> {
 public:
  void Update() override { value += time().deltaTime(); }
  float value = 0;
};

class Waiter : public ComponentT<Waiter> {
 public:
  void Start() override { StartCoroutine(CRLoop()); }
  int laps = 0;

 private:
  // Uses both kinds of wait in each lap. At 1/60 s a frame, 0.25 s is about 15 frames, so with the
  // extra frame a lap takes roughly 16.
  Task CRLoop() {
    for (;;) {
      co_await WaitForSeconds(0.25);
      ++laps;
      co_await WaitForNextFrame();
    }
  }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  Runtime rt;
  for (int i = 0; i < state.range(0); ++i) rt.activeScene().CreateObject("t").AddComponent<Ticker>();
  for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);
  // Read after the untimed frames, so that creating the objects and their first frames stay out of
  // the count.
  const long long before = bench::gAllocations;
  for (auto _ : state) rt.Frame(1.0 / 60);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::gAllocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingTasks(benchmark::State& state) {
  Runtime rt;
  for (int i = 0; i < state.range(0); ++i) rt.activeScene().CreateObject("w").AddComponent<Waiter>();
  // 60 frames make one second, enough for about three laps per task before counting begins.
  for (int i = 0; i < 60; ++i) rt.Frame(1.0 / 60);  // every task has begun and resumed at least once
  const long long before = bench::gAllocations;
  for (auto _ : state) rt.Frame(1.0 / 60);
  // The difference is divided by the timed iterations, each of which is one frame: 50 allocations
  // over 100 frames report 0.5.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::gAllocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithWaitingTasks)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
