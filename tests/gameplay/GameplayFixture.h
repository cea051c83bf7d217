#pragma once
// The "Ingame" scene as the application builds it: the real content, the service hub, the
// interface, the local test-ad service and its overlay, on a headless 540x960 screen. Tests may
// swap the authored levels for small hand-made packs (written as template JSON, loaded through the
// same registry as the content) before the scene starts, and tweak the scene's components between
// its creation and its first frame, which is where their start-up runs.
#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "../support/TestHost.h"
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "app/Host.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/ViewManager.h"
#include "services/MediationAdController.h"
#include "services/ServicesManager.h"

namespace gameplaytest {

using platform::Vector3;
using namespace Tarquel;

inline constexpr double k60 = 1.0 / 60.0;
// A step that sums exactly in binary floating point: 64 of them make exactly one second, so a
// boundary "once 1.0 s has accumulated" falls on a known frame without rounding doubts.
inline constexpr double k64 = 1.0 / 64.0;

inline const std::string kContentDir = DOMINOES_SOURCE_DIR "/content";

// ---- Hand-made pack pieces, in the content's own template format ------------------------------

/// A standing tile of the authored size (0.1 x 1 x 0.5), turned so that it falls along z.
inline nlohmann::json Tile(const std::string& name, float x, float z, bool active = true, float y = 0) {
  return {{"name", name},
          {"tag", "Domino"},
          {"layer", 9},
          {"active", active},
          {"position", {x, y, z}},
          {"euler", {0, -90.0, 0}},
          {"components",
           {{{"type", "Rigidbody"}, {"mass", 5.0}, {"isKinematic", true}},
            {{"type", "BoxCollider"}, {"size", {0.1, 1.0, 0.5}}, {"center", {0, 0.5, 0}}, {"isTrigger", true}},
            {{"type", "DominoTileController"},
             {"collisionColor", {1.0, 0.0, 0.0, 1.0}},
             {"rigid", name},
             {"boxCollider", name},
             {"meshRenderer", name + "/Body"}}}},
          {"children",
           {{{"name", "Body"},
             {"layer", 9},
             {"position", {0, 0.5, 0}},
             {"components",
              {{{"type", "MeshFilter"}, {"sharedMesh", {{"shape", "BevelledBox"}, {"size", {0.1, 1.0, 0.5}}, {"radius", 0.025}}}},
               {{"type", "MeshRenderer"}, {"sharedMaterial", "TileCoral"}}}}}}}};
}

/// A coin as the content authors it (lying flat, sensed by the piece and the tiles).
inline nlohmann::json Coin(const std::string& name, float x, float z, float y = 0.55f) {
  return {{"name", name},
          {"layer", 12},
          {"position", {x, y, z}},
          {"euler", {90, 0, 0}},
          {"components",
           {{{"type", "MeshFilter"}, {"sharedMesh", {{"shape", "Cylinder"}, {"size", {0.55, 0.1, 0.55}}, {"radius", 0.03}}}},
            {{"type", "MeshRenderer"}, {"sharedMaterial", "Coin"}},
            {{"type", "ItemController"}, {"meshRender", name}, {"playerLayer", {"Player"}}, {"dominoLayer", {"Domino"}}}}}};
}

/// A solid block on the obstacle layer; `extra` adds components (an animator) to it.
inline nlohmann::json Obstacle(const std::string& name, float x, float z, nlohmann::json extra = nlohmann::json::array(),
                               bool meshCollider = false) {
  nlohmann::json components = nlohmann::json::array();
  if (meshCollider) {
    components.push_back({{"type", "MeshCollider"}});
  } else {
    components.push_back({{"type", "BoxCollider"}, {"size", {1.0, 1.0, 0.6}}, {"center", {0, 0.5, 0}}});
  }
  components.push_back({{"type", "ObstacleController"}, {"meshRenderer", name + "/Body"}});
  for (auto& c : extra) components.push_back(c);
  return {{"name", name},
          {"layer", 10},
          {"position", {x, 0, z}},
          {"components", components},
          {"children",
           {{{"name", "Body"},
             {"layer", 10},
             {"position", {0, 0.5, 0}},
             {"components",
              {{{"type", "MeshFilter"}, {"sharedMesh", {{"shape", "BevelledBox"}, {"size", {1.0, 1.0, 0.6}}, {"radius", 0.05}}}},
               {{"type", "MeshRenderer"}, {"sharedMaterial", "ObstacleMoving"}}}}}}}};
}

inline nlohmann::json Pack(const std::string& name, nlohmann::json children) {
  return {{"name", name}, {"components", {{{"type", "DominoPackController"}}}}, {"children", std::move(children)}};
}

using testsupport::TempDir;

class GameplayTest : public ::testing::Test {
 protected:
  // The test's store outlives every run it boots, so a test can set it up and read it afterwards.
  platform::PreferenceStore store = platform::PreferenceStore::InMemory();
  std::unique_ptr<app::Host> host;
  // The host's parts, under the names the tests use.
  app::GameAssets* assets = nullptr;
  platform::Runtime* rt = nullptr;
  platform::AdMediationService* ads = nullptr;
  platform::ui::UiSystem* ui = nullptr;
  TempDir dir;

  void SetUp() override {
    // Each test is one run of the application: the process-wide values start afresh.
    MediationAdController::ResetStaticsForNewRun();
    IngameManager::SetEnvironmentType(GREEN);
  }

  /// The runtime with its services and every authored asset loaded; the scenes are registered.
  void Boot(const std::string& fill = "never") {
    Shutdown();
    // A player who answered the consent question in an earlier start: the home screen is free.
    store.SetInt(platform::AdMediationService::kConsentAnsweredKey, 1);
    app::HostDef def;
    def.contentDir = kContentDir;
    def.seed = 11;
    def.ads = fill;
    def.store = &store;
    host = testsupport::CreateHost(def);
    ASSERT_TRUE(host);
    assets = &host->assets();
    rt = &host->runtime();
    ads = &host->ads();
    ui = &host->ui();
  }
  /// Ends the run as the application does.
  void Shutdown() {
    host.reset();
    assets = nullptr;
    rt = nullptr;
    ads = nullptr;
    ui = nullptr;
  }
  void TearDown() override { Shutdown(); }

  /// Loads hand-made pack templates and makes them the only level: level `number`, packs in order.
  void UseLevel(const std::vector<nlohmann::json>& packs, int number = 1) {
    nlohmann::json file = {{"templates", packs}};
    const std::filesystem::path path = dir.path() / ("packs" + std::to_string(fileCount_++) + ".json");
    std::ofstream(path) << file.dump();
    auto loaded = platform::LoadTemplates(path.string(), *rt, assets->registry);
    ASSERT_TRUE(loaded) << loaded.error().message;
    LevelConfig level;
    level.levelNumber = number;
    for (platform::GameObject* root : *loaded) level.listDominoPackTemplate.push_back(root);
    assets->ingame.levels = {level};
  }

  /// Builds "Ingame"; its components have woken but not started (that is the first frame).
  void StartIngame() { rt->StartScene("Ingame"); }

  /// Boots with one hand-made level and runs the scene's first frame.
  void PlayPacks(const std::vector<nlohmann::json>& packs, const std::string& fill = "never", double step = k60) {
    Boot(fill);
    UseLevel(packs);
    StartIngame();
    rt->Frame(step);
  }

  void Frames(int n, double step = k60) {
    for (int i = 0; i < n; ++i) rt->Frame(step);
  }
  /// Runs frames until `done` holds (checked after each frame); returns the frames run, or -1.
  int FramesUntil(const std::function<bool()>& done, int limit, double step = k60) {
    for (int i = 1; i <= limit; ++i) {
      rt->Frame(step);
      if (done()) return i;
    }
    return -1;
  }
  /// One frame whose pointer events are given by `events`.
  void Step(const std::function<void(platform::Input&)>& events, double step = k60) {
    rt->eventSource = [&events](platform::Runtime& r) { events(r.input()); };
    rt->Frame(step);
    rt->eventSource = nullptr;
  }

  IngameManager& session() { return *IngameManager::Instance(); }
  PlayerController& piece() { return *PlayerController::Instance(); }
  EffectManager& effects() { return *EffectManager::Instance(); }
  PoolManager& pools() { return *PoolManager::Instance(); }
  ServicesManager& hub() { return *ServicesManager::Instance(); }

  /// The pack in play: the one pack copy active in the scene (none between packs).
  DominoPackController* CurrentPack() {
    DominoPackController* found = nullptr;
    for (const auto& root : rt->activeScene().roots())
      if (auto* pack = root->GetComponent<DominoPackController>(); pack && root->activeInHierarchy()) {
        EXPECT_EQ(found, nullptr) << "two packs are in play at once";
        found = pack;
      }
    return found;
  }
  std::vector<DominoTileController*> Tiles() {
    std::vector<DominoTileController*> tiles;
    if (DominoPackController* pack = CurrentPack())
      for (const auto& t : pack->ListDominoTileControl()) tiles.push_back(t.get());
    return tiles;
  }
  DominoTileController& TileNamed(const std::string& name) {
    DominoPackController* pack = CurrentPack();
    platform::GameObject* object = pack ? pack->gameObject().Find(name) : nullptr;
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<DominoTileController>();
  }
  platform::GameObject& ObjectNamed(const std::string& name) {
    DominoPackController* pack = CurrentPack();
    platform::GameObject* object = pack ? pack->gameObject().Find(name) : nullptr;
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }

  /// Positions of the smoke puffs showing now.
  std::vector<Vector3> ActiveSmokes() {
    std::vector<Vector3> at;
    for (const auto& effect : effects().SmokePool())
      if (effect && effect->gameObject().activeInHierarchy()) at.push_back(effect->transform().position());
    return at;
  }

  /// The text the interface shows in `name`, as the runner's report lists it.
  std::string Shown(const std::string& name) {
    nlohmann::json state;
    ViewManager::Instance->WriteReport(state);
    for (const auto& e : state["screens"])
      if (e["name"] == name && e.contains("text")) return e["text"].get<std::string>();
    return "(not shown)";
  }

  // ---- The pointer, as a finger on the screen --------------------------------------------------

  platform::Camera& camera() { return *platform::Camera::main(*rt); }
  /// The piece's place on the screen, where the aim is anchored.
  glm::vec2 PieceOnScreen() {
    const Vector3 s = camera().WorldToScreenPoint(piece().transform().position());
    return {s.x, s.y};
  }
  /// The screen point that puts the finger `dx` world units to the right of the anchor on the
  /// aiming plane (the camera has no yaw, so a horizontal move on the screen is a move along x).
  glm::vec2 RightOfAnchor(float dx) {
    const glm::vec2 s = PieceOnScreen();
    const Vector3 a = camera().ScreenToWorldPoint({s.x, s.y, 10.0f});
    const Vector3 b = camera().ScreenToWorldPoint({s.x + 100.0f, s.y, 10.0f});
    return {s.x + dx * 100.0f / glm::distance(a, b), s.y};
  }
  /// Press on the piece, hold at `at` for one frame, release: the piece is launched in the last frame.
  void Launch(glm::vec2 at, double step = k60) {
    const glm::vec2 anchor = PieceOnScreen();
    Step([&](platform::Input& in) { in.Press(anchor); }, step);
    Step([&](platform::Input& in) { in.Move(at); }, step);
    Step([](platform::Input& in) { in.Release(); }, step);
  }

 private:
  int fileCount_ = 0;
};

}  // namespace gameplaytest
