/*
 * Loads the four screen layout files from the source tree under one canvas, with the interface
 * system and the game's icons registered beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiSystem.h"
#include "screens/GameIcons.h"

namespace {

using namespace platform;

TEST(ScreenLayouts, EveryScreenFileOfTheGameLoads) {
  Runtime rt;
  ui::UiSystem system(rt);
  rt.Provide(&system);
  Tarquel::RegisterGameIcons(rt);
  GameObject& root = rt.activeScene().CreateObject("Interface");
  root.AddComponent<ui::Canvas>();
  for (const char* file : {"loading.json", "home.json", "ingame.json", "character.json"}) {
    auto layout = ui::LoadLayout(std::string(DOMINOES_SOURCE_DIR) + "/content/screens/" + file, root);
    // A failed file does not stop the loop, and the error is read only when there is one.
    EXPECT_TRUE(layout) << file << ": " << (layout ? "" : layout.error().message);
  }
}

}  // namespace
