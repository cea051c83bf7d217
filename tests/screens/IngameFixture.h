#pragma once
// The game's scenes with a real service hub, the interface and a game session in "Ingame", on a
// headless 540x960 screen with an in-memory store, a silent audio device and the local test-ad
// service. The session has no levels (its start logs that, captured here), so a test drives its
// state through its public calls and the screens through their buttons, as a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/DominoPackController.h"  // complete, so that the session can be added here
#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/render/ParticleSystem.h"  // likewise
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/Interface.h"
#include "screens/ScreenComponents.h"
#include "screens/SceneLoader.h"
#include "screens/SceneStartReporter.h"
#include "screens/ViewManager.h"
#include "services/MediationAdController.h"
#include "services/PreferenceKey.h"
#include "services/ServicesHub.h"
#include "services/ServicesManager.h"

namespace screenstest {

using namespace platform;
using namespace Tarquel;

struct IngameFixture : ::testing::Test {
  static constexpr double kFrame = 1.0 / 60.0;

  AudioDevice device{AudioDeviceDef{.silent = true}};
  PreferenceStore store = PreferenceStore::InMemory();
  Random random{7};
  Runtime rt;
  ui::UiSystem ui{rt};
  // Reads the runtime's clock; ends before the runtime, as in the application.
  std::optional<AdMediationService> ads;
  HubContent content;
  ComponentRegistry registry;
  /// The session's authored revive wait time, for the next Start.
  float reviveWaitTime = 5;
  ScopedLogCapture log;

  /// Starts the run in `scene` with a test-ad fill of "always", "never" or "delay:SECONDS", and
  /// runs its first frame.
  void Start(const char* fill = "always", const char* scene = "Ingame") {
    MediationAdController::ResetStaticsForNewRun();
    content.ads.listRewardedAdType = {RewardedAdType::MEDIATION};
    ads.emplace(store, rt.time(), *AdFill::Parse(fill));
    rt.Provide(&store);
    rt.Provide(&device);
    rt.Provide(&random);
    rt.Provide(&ui);
    rt.Provide(&*ads);
    rt.input().SetScreenSize({540, 960});
    RegisterScreenComponents(registry);
    auto common = [this](Scene& s) {
      CreateServicesHub(s, content);
      if (Status built = BuildInterface(s, registry, DOMINOES_SOURCE_DIR "/content"); !built) ADD_FAILURE() << built.error().message;
    };
    rt.scenes().Register("Loading", [common](Scene& s) {
      common(s);
      s.CreateObject("SceneLoader").AddComponent<SceneLoader>();
    });
    for (const char* name : {"Home", "Character"})
      rt.scenes().Register(name, [common](Scene& s) {
        common(s);
        s.CreateObject("SceneManager").AddComponent<SceneStartReporter>();
      });
    rt.scenes().Register("Ingame", [this, common](Scene& s) {
      common(s);
      s.CreateObject("IngameManager").AddComponent<IngameManager>().reviveWaitTime = reviveWaitTime;
    });
    rt.StartScene(scene);
    rt.Frame(kFrame);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  IngameManager& session() { return *IngameManager::Instance(); }
  ViewManager& views() { return *ViewManager::Instance; }
  IngameViewController& ingame() { return *views().IngameViewController(); }
  CoinManager& coins() { return ServicesManager::Instance()->CoinManager(); }

  /// The text shown by the active element `name`, as the runner's report lists it.
  std::string Shown(const std::string& name) {
    nlohmann::json state;
    views().WriteReport(state);
    for (const auto& e : state["screens"])
      if (e["name"] == name && e.contains("text")) return e["text"].get<std::string>();
    return "(not shown)";
  }
  bool Active(const std::string& name) { return ui.FindActive(name) != nullptr; }

  /// Which sub-screen objects are active: playing, revive, end of level.
  std::vector<bool> SubScreens() {
    return {ingame().PlayingViewControl()->gameObject().activeSelf(),
            ingame().ReviveViewControl()->gameObject().activeSelf(),
            ingame().EndGameViewControl()->gameObject().activeSelf()};
  }

  /// Counts the session's state events of each kind while the object lives.
  struct StateEvents {
    std::vector<IngameState> seen;
    StaticEvent<IngameState>::Token token;
    StateEvents() : token(IngameManager::GameStateChanged.Subscribe([this](IngameState s) { seen.push_back(s); })) {}
    ~StateEvents() { IngameManager::GameStateChanged.Unsubscribe(token); }
    int Count(IngameState s) const { return static_cast<int>(std::count(seen.begin(), seen.end(), s)); }
  };
};

}  // namespace screenstest
