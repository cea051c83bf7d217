#pragma once
// The screen manager on the long-lived interface object: switches scenes through the loading
// scene, shows the screen of the scene that has started, runs every screen's slide and scale
// animations, and plays the button click.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "screens/CharacterViewController.h"
#include "screens/HomeViewController.h"
#include "screens/IngameViewController.h"
#include "screens/LoadingViewController.h"
#include "screens/SceneFade.h"

namespace Tarquel {

class ViewManager : public platform::ComponentT<ViewManager> {
 public:
  /// The first screen manager of the run; never cleared (it reads as none only once its runtime
  /// has ended, so that the next runtime of a test starts afresh).
  static platform::Ref<ViewManager> Instance;

  // The four screens, children of this object, set when the interface is built.
  platform::Ref<Tarquel::HomeViewController> homeViewControl;
  platform::Ref<Tarquel::LoadingViewController> loadingViewControl;
  platform::Ref<Tarquel::IngameViewController> ingameViewControl;
  platform::Ref<Tarquel::CharacterViewController> characterViewControl;
  /// The veil that fades between scenes; none leaves the changes as cuts.
  platform::Ref<Tarquel::SceneFade> sceneFade;

  Tarquel::HomeViewController* HomeViewController() const { return homeViewControl.get(); }
  Tarquel::LoadingViewController* LoadingViewController() const { return loadingViewControl.get(); }
  Tarquel::IngameViewController* IngameViewController() const { return ingameViewControl.get(); }
  Tarquel::CharacterViewController* CharacterViewController() const { return characterViewControl.get(); }

  /// A later copy destroys its whole interface object at once; the first survives every load.
  void Awake() override;

  /// Slides `rect`'s anchored position from `startPos` to `endPos` over `movingTime` scaled
  /// seconds (unless it already sits on `endPos` after rounding); returns after the first step.
  void MoveRect(platform::ui::RectTransform* rect, platform::Vector2 startPos, platform::Vector2 endPos, float movingTime);
  /// Scales `rect` from `startScale` to `endScale` over `scalingTime` scaled seconds, always
  /// restarting from `startScale`; returns after the first step.
  void ScaleRect(platform::ui::RectTransform* rect, platform::Vector2 startScale, platform::Vector2 endScale,
                 float scalingTime);
  /// After `delay` scaled seconds, loads "Loading", which then loads `sceneName`; the screen
  /// darkens towards that moment.
  void LoadScene(const std::string& sceneName, float delay);
  /// Shows the screen of the scene that has just started ("Home", "Ingame", "Character",
  /// "Loading"); any other name changes nothing. A scene other than "Loading" lifts the veil.
  void OnLoadingSceneDone(const std::string& sceneName);
  /// The button click, once, on the sound service's effects source.
  void PlayClickButtonSound();

  /// Lists the interface elements shown, under "screens".
  void WriteReport(nlohmann::json& state) const override;

 private:
  platform::Task CRMovingRect(platform::Ref<platform::ui::RectTransform> rect, platform::Vector2 startPos,
                              platform::Vector2 endPos, float movingTime);
  platform::Task CRScalingRect(platform::Ref<platform::ui::RectTransform> rect, platform::Vector2 startScale,
                               platform::Vector2 endScale, float scalingTime);
  platform::Task CRLoadingScene(std::string sceneName, float delay);
};

}  // namespace Tarquel
