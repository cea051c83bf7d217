#pragma once
// The game as the application composes it (app::Host) on a headless 540x960 screen with an
// in-memory store, a silent audio device and the local test-ad service, started in "Ingame" (or
// another scene). The session is given no levels (its start logs that, captured here), so a test
// drives its state through its public calls and the screens through their buttons, as a player
// would; the ad pacing is the plain default with rewarded videos from the mediation layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/ViewManager.h"
#include "services/AdManager.h"
#include "services/MediationAdController.h"
#include "services/PreferenceKey.h"
#include "services/ServicesManager.h"

namespace screenstest {

using namespace platform;
using namespace Tarquel;

struct IngameFixture : ::testing::Test {
  static constexpr double kFrame = 1.0 / 60.0;

  PreferenceStore store = PreferenceStore::InMemory();
  std::unique_ptr<app::Host> host = MakeHost(store);
  Runtime& rt = host->runtime();
  ui::UiSystem& ui = host->ui();
  AdMediationService* ads = &host->ads();
  /// The session's authored revive wait time, for the next Start.
  float reviveWaitTime = 5;
  ScopedLogCapture log;

  /// Starts the run in `scene` with a test-ad fill of "always", "never" or "delay:SECONDS", and
  /// runs its first frame.
  void Start(const char* fill = "always", const char* scene = "Ingame") {
    MediationAdController::ResetStaticsForNewRun();
    auto parsed = AdFill::Parse(fill);
    ASSERT_TRUE(parsed) << fill;
    ads->SetFill(*parsed);
    app::GameAssets& assets = host->assets();
    assets.ingame.levels.clear();
    assets.ingame.endless = {};
    assets.ingame.reviveWaitTime = reviveWaitTime;
    assets.hub.ads = AdManagerSettings{};
    assets.hub.ads.listRewardedAdType = {RewardedAdType::MEDIATION};
    ASSERT_TRUE(host->Start(scene)) << scene;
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
