#pragma once
// The game's four scenes with their interface on a headless 540x960 screen, and helpers to run
// frames and click by name as the headless runner's scripts do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"
#include "../support/TestHost.h"
#include "app/Host.h"
#include "platform/ads/AdMediationService.h"
#include "platform/store/PreferenceStore.h"
#include "screens/SceneLoader.h"
#include "screens/ViewManager.h"

namespace screenstest {

using namespace platform;
using namespace Tarquel;

inline constexpr double kFrame = 1.0 / 60.0;

inline std::unique_ptr<app::Host> MakeHost(PreferenceStore& store) { return testsupport::MakeTestHost(store); }

struct ScreensFixture : ::testing::Test {
  PreferenceStore store = PreferenceStore::InMemory();
  std::unique_ptr<app::Host> host = MakeHost(store);
  Runtime& rt = host->runtime();
  ui::UiSystem& ui = host->ui();

  void SetUp() override { rt.StartScene(kStartScene); }
  static constexpr const char* kStartScene = "Home";

  void Run(double seconds, double step = kFrame) {
    const int frames = static_cast<int>(seconds / step + 0.5);
    for (int i = 0; i < frames; ++i) rt.Frame(step);
  }

  ViewManager& views() { return *ViewManager::Instance; }

  /// The text shown by the active element `name`, as the runner's report lists it.
  std::string Shown(const std::string& name) {
    nlohmann::json state;
    views().WriteReport(state);
    for (const auto& e : state["screens"])
      if (e["name"] == name && e.contains("text")) return e["text"].get<std::string>();
    return "(not shown)";
  }
};

}  // namespace screenstest
