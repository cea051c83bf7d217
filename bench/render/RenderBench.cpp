// Frame time of a level's field (300 tiles, 20 coins, 10 obstacles, floor and walls, or 3,000 tiles
// with the field's tiles repeated beyond it) at 540x960,
// with the draw calls per frame. Needs a display: run it under xvfb-run for the software GL figure.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <vector>

#include "platform/render/Window.h"
#include "tools/render_preview/PreviewScene.h"

namespace {

struct Context {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<platform::Renderer> renderer;
};

// One window for every benchmark of the run: a process has one GL context.
Context* Shared() {
  static Context* context = [] {
    auto* c = new Context();
    platform::WindowDef def;
    def.vsync = false;  // measure the frame, not the display's refresh
    auto w = platform::Window::Create(def);
    if (!w) {
      std::fprintf(stderr, "%s\n", w.error().message.c_str());
      return c;
    }
    c->window = std::move(*w);
    std::fprintf(stderr, "%s\n", c->window->glDescription().c_str());
    return c;
  }();
  return context;
}

// The field's tiles again `copies` more times, each copy beyond the last along the field: a level of
// (copies + 1) x 300 tiles, most of them out of view.
void Lengthen(preview::PreviewScene& scene, int copies) {
  std::map<const platform::Mesh*, int> uses;
  for (const preview::PreviewItem& item : scene.items) ++uses[item.mesh.get()];
  const platform::Mesh* tile = nullptr;
  for (const auto& [mesh, n] : uses)
    if (tile == nullptr || n > uses[tile]) tile = mesh;
  std::vector<preview::PreviewItem> tiles;
  float z0 = 1e9f, z1 = -1e9f;
  for (const preview::PreviewItem& item : scene.items)
    if (item.mesh.get() == tile) {
      tiles.push_back(item);
      z0 = std::min(z0, item.model[3].z);
      z1 = std::max(z1, item.model[3].z);
    }
  for (int k = 1; k <= copies; ++k)
    for (preview::PreviewItem item : tiles) {
      item.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, (z1 - z0 + 2.0f) * k)) * item.model;
      scene.items.push_back(item);
      ++scene.tiles;
    }
}

void Frame(benchmark::State& state, int samples, bool shadows, int copies = 0) {
  Context* c = Shared();
  if (!c->window) {
    state.SkipWithError("no window or no GL 3.3");
    return;
  }
  platform::RendererDef def;
  def.msaaSamples = samples;
  auto renderer = platform::Renderer::Create(def);
  if (!renderer) {
    state.SkipWithError(renderer.error().message.c_str());
    return;
  }
  platform::MeshLibrary meshes;
  preview::PreviewScene scene;
  const glm::ivec2 size = c->window->drawableSize();
  preview::MakePreviewScene("field", meshes, size, scene);
  Lengthen(scene, copies);
  scene.view.light.shadows = shadows;
  for (auto _ : state) {
    scene.Submit(**renderer);
    (*renderer)->Render(scene.view, size);
    c->window->Present();
    // The software driver queues the work; waiting for it makes the figure the whole frame's.
    glFinish();
  }
  const platform::RenderStats& st = (*renderer)->stats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["shadow_draw_calls"] = st.shadowDrawCalls;
  state.counters["instances"] = st.instances;
  state.counters["triangles"] = st.triangles;
  state.counters["tiles"] = scene.tiles;
  state.counters["coins"] = scene.coins;
  state.counters["obstacles"] = scene.obstacles;
}

void BM_FieldFrame(benchmark::State& state) { Frame(state, 4, true); }
void BM_FieldFrameNoShadows(benchmark::State& state) { Frame(state, 4, false); }
void BM_FieldFrameNoMsaa(benchmark::State& state) { Frame(state, 1, true); }
// As the game draws: samples and shadow map picked by the driver.
void BM_FieldFrameAsPlayed(benchmark::State& state) { Frame(state, 0, true, static_cast<int>(state.range(0))); }

BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FieldFrameNoShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FieldFrameNoMsaa)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FieldFrameAsPlayed)->Arg(0)->Arg(9)->ArgName("copies")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
