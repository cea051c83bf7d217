#pragma once
// The "Home" scene as the application builds it: the real content, the service hub, the interface,
// the local test-ad and game-services platforms with their screens, a recording browser and share
// sheet, and a device clock that runs with the frames from a fixed start, on a headless 540x960
// screen. Each Boot is one start of the application.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "../support/TestHost.h"
#include "app/Host.h"
#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/device/Clock.h"
#include "platform/device/Random.h"
#include "platform/device/ShareSheet.h"
#include "platform/gameservices/GameServicesService.h"
#include "platform/gameservices/LeaderboardsOverlay.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/HomeManager.h"
#include "screens/ViewManager.h"
#include "services/MediationAdController.h"
#include "services/PlatformServicesController.h"
#include "services/ServicesManager.h"

namespace hometest {

using namespace Tarquel;
using platform::Vector2;

inline constexpr double k60 = 1.0 / 60.0;
inline const std::string kContentDir = DOMINOES_SOURCE_DIR "/content";
/// The device's local time when every run of a test starts.
inline const platform::DateTime kStart{2026, 12, 24, 10, 0, 0};

class HomeTest : public ::testing::Test {
 protected:
  /// The player's store, kept across the starts of one test.
  platform::PreferenceStore store = platform::PreferenceStore::InMemory();
  std::unique_ptr<app::Host> host;
  platform::Runtime* rt = nullptr;
  platform::ui::UiSystem* ui = nullptr;
  platform::AdMediationService* ads = nullptr;
  platform::GameServicesService* games = nullptr;
  platform::Browser* browser = nullptr;
  platform::ShareSheet* sheet = nullptr;
  platform::Clock* clock = nullptr;
  app::GameAssets* assets = nullptr;

  /// Starts the application (the process-wide values afresh) and runs the home scene's first frame;
  /// with `answer`, says yes to the consent question when it is asked.
  void Boot(const std::string& fill = "always", bool answer = true) {
    Shutdown();
    MediationAdController::ResetStaticsForNewRun();
    IngameManager::SetEnvironmentType(GREEN);
    app::HostDef def;
    def.contentDir = kContentDir;
    def.store = &store;
    def.seed = 3;
    def.ads = fill;
    def.clock = kStart;
    host = testsupport::CreateHost(def);
    ASSERT_TRUE(host);
    rt = &host->runtime();
    ui = &host->ui();
    ads = &host->ads();
    games = &host->gameServices();
    browser = &host->browser();
    sheet = &host->shareSheet();
    clock = &host->clock();
    assets = &host->assets();
    ASSERT_TRUE(host->Start("Home"));
    rt->Frame(k60);
    if (platform::GameObject* popup = home().gameObject().Find("gdprPopup"); answer && popup && popup->activeSelf())
      Click("gdprYesBtn");
  }
  void Shutdown() { host.reset(); }
  void TearDown() override { Shutdown(); }

  void Frames(int n, double step = k60) {
    for (int i = 0; i < n; ++i) rt->Frame(step);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  /// Presses the named element as a script's click does; fails the test when it cannot be pressed.
  void Click(const std::string& name) {
    EXPECT_EQ(ui->TryClick(name), platform::ui::UiSystem::ClickResult::Clicked) << name;
  }
  /// Leaves for "Character" and comes back to "Home" through the loading scene.
  void Reenter() {
    views().LoadScene("Character", 0);
    Seconds(3);
    views().LoadScene("Home", 0);
    Seconds(3);
    ASSERT_EQ(rt->scenes().ActiveSceneName(), "Home");
  }

  ViewManager& views() { return *ViewManager::Instance; }
  HomeViewController& home() { return *views().HomeViewController(); }
  DailyRewardViewController& reward() { return *home().dailyRewardViewControl; }
  ServicesManager& hub() { return *ServicesManager::Instance(); }
  nlohmann::json State() {
    nlohmann::json state;
    rt->ForEachComponent([&](platform::Component& c) {
      if (c.gameObject().activeInHierarchy()) c.WriteReport(state);
    });
    return state;
  }
};

}  // namespace hometest
