// dominoes_level_checker: plays every pack template (or those named) from a fan of scripted launches,
// headless, and reports how many launches clear it and how much of it the best launch topples.
// A pack that no launch clears is a pack the player cannot finish; the exit code says so.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "app/Host.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

namespace {

struct Launch {
  float angle;     ///< degrees from +z towards +x
  float distance;  ///< aim distance on the depth-10 plane (launch speed = distance * 500 / 60)
};

// The screen point whose depth-10 world point has the given x and z.
glm::vec2 ScreenPointFor(const platform::Camera& camera, float x, float z) {
  const platform::Vector3 eye = camera.transform().position();
  const platform::Vector3 f = camera.transform().forward();
  const float y = eye.y + (10.0f - f.x * (x - eye.x) - f.z * (z - eye.z)) / f.y;
  const platform::Vector3 s = camera.WorldToScreenPoint({x, y, z});
  return {s.x, s.y};
}

struct Outcome {
  bool cleared = false;
  float toppled = 0;  ///< fraction of the pack's tiles pushed
};

Outcome Play(platform::Runtime& runtime, const Launch& launch) {
  runtime.scenes().LoadScene("Ingame");
  runtime.eventSource = nullptr;
  runtime.Frame(1.0 / 60);  // the load takes effect at the end of this frame
  auto* camera = platform::Camera::main(runtime);
  if (camera == nullptr) return {};
  const platform::Vector3 s = camera->WorldToScreenPoint({0, 0, 0});
  const platform::Vector3 anchor = camera->ScreenToWorldPoint({s.x, s.y, 10});
  const float a = glm::radians(launch.angle);
  const glm::vec2 from{s.x, s.y};
  // The piece flies away from the finger: the finger goes behind the anchor.
  const glm::vec2 to = ScreenPointFor(*camera, anchor.x - std::sin(a) * launch.distance, anchor.z - std::cos(a) * launch.distance);
  int step = 0;
  runtime.eventSource = [&](platform::Runtime& rt) {
    ++step;
    if (step == 3) rt.input().Press(from);
    if (step > 3 && step < 9) rt.input().Move(from + (to - from) * (static_cast<float>(step - 3) / 5.0f));
    if (step == 9) rt.input().Release();
  };
  int total = 0;
  for (int frame = 0; frame < 1200; ++frame) {
    runtime.Frame(1.0 / 60);
    Tarquel::IngameManager* session = Tarquel::IngameManager::Instance();
    // The session sets its pack up before its first frame, the one after the load.
    if (frame == 0 && session != nullptr) total = session->CurrentDominoTile();
    if (session == nullptr) break;
    if (session->IngameState() == Tarquel::Ingame_CompletedLevel) return {true, 1.0f};
    if (session->IngameState() != Tarquel::Ingame_Playing) {
      return {false, total > 0 ? 1.0f - static_cast<float>(session->CurrentDominoTile()) / total : 0.0f};
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::set<std::string> only(argv + 1, argv + argc);
  platform::SetLogSink([](platform::LogLevel level, std::string_view m) {
    if (level >= platform::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(m.size()), m.data());
  });
  app::HostDef def;
  def.inMemoryStore = true;
  def.seed = 1;
  def.ads = "never";
  auto made = app::Host::Create(def);
  if (auto* error = std::get_if<app::HostError>(&made)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return 2;
  }
  app::Host& host = *std::get<std::unique_ptr<app::Host>>(made);
  platform::Runtime& runtime = host.runtime();
  app::GameAssets& assets = host.assets();
  runtime.StartScene("Home");

  std::vector<Tarquel::LevelConfig> authored = assets.ingame.levels;
  std::vector<platform::GameObject*> packs;
  for (const auto& root : runtime.templates().roots())
    if (root->GetComponent<Tarquel::DominoPackController>() && (only.empty() || only.count(root->name())))
      packs.push_back(root.get());

  int unclearable = 0;
  std::printf("%-14s %8s %9s  %s\n", "pack", "cleared", "toppled", "a launch that clears it (angle, distance)");
  for (platform::GameObject* pack : packs) {
    Tarquel::LevelConfig level;
    level.listDominoPackTemplate = {pack};
    assets.ingame.levels = {level};
    assets.ingame.testingLevel = 1;
    int cleared = 0, trials = 0;
    float best = 0;
    Launch bestLaunch{0, 0};
    for (float angle = -50; angle <= 50.01f; angle += 2.5f) {
      for (float distance : {0.8f, 1.0f, 1.2f, 1.45f, 1.7f, 2.0f}) {
        const Outcome o = Play(runtime, {angle, distance});
        ++trials;
        if (o.cleared) ++cleared;
        if (o.toppled > best || (o.cleared && best < 1.0f)) {
          best = o.toppled;
          bestLaunch = {angle, distance};
        }
      }
    }
    if (cleared == 0) ++unclearable;
    std::printf("%-14s %4d/%-3d %8.0f%%  (%.1f, %.2f)\n", pack->name().c_str(), cleared, trials, best * 100, bestLaunch.angle,
                bestLaunch.distance);
    std::fflush(stdout);
  }
  assets.ingame.levels = authored;
  return unclearable == 0 ? 0 : 1;
}
