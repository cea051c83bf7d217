#pragma once
// The game's four scenes with their interface on a headless 540x960 screen, and helpers to run
// frames and click by name as the headless runner's scripts do.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"
#include "screens/GameIcons.h"
#include "screens/Scenes.h"
#include "screens/ViewManager.h"

namespace screenstest {

using namespace platform;
using namespace Tarquel;

inline constexpr double kFrame = 1.0 / 60.0;

struct ScreensFixture : ::testing::Test {
  Runtime rt;
  ui::UiSystem ui{rt};

  void SetUp() override {
    rt.Provide(&ui);
    rt.input().SetScreenSize({540, 960});
    RegisterGameIcons(rt);
    RegisterScenes(rt.scenes());
    rt.StartScene(kStartScene);
  }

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
