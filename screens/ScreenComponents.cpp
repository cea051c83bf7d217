/*
 * Ties component types to the strings that layouts use for them. The function only adds to the
 * registry it is given and keeps nothing itself; the scene builders call it once, through their
 * shared registry, before the first interface is built. A component that is only added in code,
 * such as those CreateSystemOverlay puts on its root, needs no entry here.
 */
#include "screens/ScreenComponents.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "screens/BackPanel.h"
#include "screens/CharacterItemController.h"
#include "screens/CharacterViewController.h"
#include "screens/EndGameViewController.h"
#include "screens/EnvironmentItemController.h"
#include "screens/EnvironmentViewController.h"
#include "screens/HomeViewController.h"
#include "screens/IngameViewController.h"
#include "screens/LoadingViewController.h"
#include "screens/OnlyForThisButton.h"
#include "screens/PlayFeedbackController.h"
#include "screens/PlayingViewController.h"
#include "screens/ReviveViewController.h"
#include "services/CoinFlight.h"
#include "services/DailyRewardItemController.h"
#include "services/DailyRewardViewController.h"
#include "services/PlatformServicesController.h"
#include "screens/SceneFade.h"
#include "screens/SceneLoader.h"
#include "screens/SceneStartReporter.h"
#include "screens/ScrollviewSnap.h"
#include "screens/Sweep.h"

namespace Tarquel {

// The string is the contract, not the class name: renaming a class leaves layouts working as long
// as its string stays, while changing a string means changing each layout that uses it.
void RegisterScreenComponents(platform::ComponentRegistry& registry) {
  // These two come from the interface toolkit; the entries after them are the game's own types.
  registry.Register<platform::ui::Button>("Button");
  registry.Register<platform::ui::ScrollRect>("ScrollRect");
  registry.Register<LoadingViewController>("LoadingViewController");
  registry.Register<HomeViewController>("HomeViewController");
  registry.Register<IngameViewController>("IngameViewController");
  registry.Register<PlayingViewController>("PlayingViewController");
  registry.Register<PlayFeedbackController>("PlayFeedbackController");
  registry.Register<ReviveViewController>("ReviveViewController");
  registry.Register<EndGameViewController>("EndGameViewController");
  registry.Register<OnlyForThisButton>("OnlyForThisButton");
  registry.Register<CharacterViewController>("CharacterViewController");
  registry.Register<BackPanel>("BackPanel");
  registry.Register<DailyRewardViewController>("DailyRewardViewController");
  registry.Register<DailyRewardItemController>("DailyRewardItemController");
  registry.Register<PlatformServicesController>("PlatformServicesController");
  // The "Loading" builder adds this type directly in code, a path that does not go through the
  // name.
  registry.Register<SceneLoader>("SceneLoader");
  registry.Register<SceneFade>("SceneFade");
  registry.Register<CoinFlight>("CoinFlight");
  registry.Register<Sweep>("Sweep");
  // Likewise added by type in the builders of the other three scenes.
  registry.Register<SceneStartReporter>("SceneStartReporter");
  registry.Register<CharacterItemController>("CharacterItemController");
  registry.Register<ScrollviewSnap>("ScrollviewSnap");
  registry.Register<EnvironmentViewController>("EnvironmentViewController");
  registry.Register<EnvironmentItemController>("EnvironmentItemController");
}

}  // namespace Tarquel
