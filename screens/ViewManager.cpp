#include "screens/ViewManager.h"

#include <nlohmann/json.hpp>

#include "gameplay/EasyType.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"
#include "screens/SceneLoader.h"
#include "services/PlayerOptions.h"
#include "services/ServicesManager.h"

namespace Tarquel {

using platform::Vector2;
using platform::Vector3;

platform::Ref<ViewManager> ViewManager::Instance;

void ViewManager::Awake() {
  if (Instance && Instance.get() != this) {
    runtime().Destroy(gameObject());
    return;
  }
  Instance = this;
  runtime().DontDestroyOnLoad(gameObject());
}

void ViewManager::MoveRect(platform::ui::RectTransform* rect, Vector2 startPos, Vector2 endPos, float movingTime) {
  StartCoroutine(CRMovingRect(rect, startPos, endPos, movingTime));
}

void ViewManager::ScaleRect(platform::ui::RectTransform* rect, Vector2 startScale, Vector2 endScale, float scalingTime) {
  StartCoroutine(CRScalingRect(rect, startScale, endScale, scalingTime));
}

void ViewManager::LoadScene(const std::string& sceneName, float delay) {
  if (sceneFade) sceneFade->Close(delay);
  StartCoroutine(CRLoadingScene(sceneName, delay));
}

platform::Task ViewManager::CRMovingRect(platform::Ref<platform::ui::RectTransform> rect, Vector2 startPos, Vector2 endPos,
                                         float movingTime) {
  if (!rect) co_return;
  const Vector2 now = rect->anchoredPosition;
  // Already there (to the whole unit): a repeated request must not snap the element back.
  if (platform::RoundHalfEven(now.x) == endPos.x && platform::RoundHalfEven(now.y) == endPos.y) co_return;
  // Reduced motion: the slide lands at once.
  if (PlayerOptions::ReducedMotion(runtime())) {
    rect->anchoredPosition = endPos;
    co_return;
  }
  rect->anchoredPosition = startPos;
  float t = 0;
  while (t < movingTime) {
    t += time().deltaTime();
    // The ratio goes into the curve unclamped; the blend clamps it, and no last step snaps to the end.
    const float f = EasyType::MatchedLerpType(LerpType::EaseInOutQuart, t / movingTime);
    rect->anchoredPosition = platform::Lerp(startPos, endPos, f);
    co_await platform::WaitForNextFrame();
    if (!rect) co_return;
  }
}

platform::Task ViewManager::CRScalingRect(platform::Ref<platform::ui::RectTransform> rect, Vector2 startScale,
                                          Vector2 endScale, float scalingTime) {
  if (!rect) co_return;
  if (PlayerOptions::ReducedMotion(runtime())) {
    rect->SetLocalScale(Vector3(endScale.x, endScale.y, 0));
    co_return;
  }
  rect->SetLocalScale(Vector3(startScale.x, startScale.y, 0));
  float t = 0;
  while (t < scalingTime) {
    t += time().deltaTime();
    const float f = EasyType::MatchedLerpType(LerpType::EaseInOutQuart, t / scalingTime);
    const Vector2 s = platform::Lerp(startScale, endScale, f);
    rect->SetLocalScale(Vector3(s.x, s.y, 0));
    co_await platform::WaitForNextFrame();
    if (!rect) co_return;
  }
}

platform::Task ViewManager::CRLoadingScene(std::string sceneName, float delay) {
  co_await platform::WaitForSeconds(delay);
  SceneLoader::SetTargetScene(sceneName);
  // The ramp ends on about this frame; the cut itself must never show a sliver of the old scene.
  if (sceneFade) sceneFade->Cover();
  runtime().scenes().LoadScene("Loading");
}

namespace {
// Activates `show` and calls its OnShow, then deactivates the others, in the order given.
template <class Screen, class... Others>
void Switch(const platform::Ref<Screen>& show, const Others&... hide) {
  if (show) {
    show->gameObject().SetActive(true);
    show->OnShow();
  }
  (
      [&] {
        if (hide) hide->gameObject().SetActive(false);
      }(),
      ...);
}
}  // namespace

void ViewManager::OnLoadingSceneDone(const std::string& sceneName) {
  // Each scene's screen, and the others in the order they are put away (their OnDisable runs then).
  struct SceneScreen {
    const char* scene;
    void (*show)(ViewManager&);
  };
  static constexpr SceneScreen kScreens[] = {
      {"Home", [](ViewManager& v) { Switch(v.homeViewControl, v.loadingViewControl, v.ingameViewControl, v.characterViewControl); }},
      {"Ingame", [](ViewManager& v) { Switch(v.ingameViewControl, v.loadingViewControl, v.homeViewControl, v.characterViewControl); }},
      {"Character", [](ViewManager& v) { Switch(v.characterViewControl, v.ingameViewControl, v.homeViewControl, v.loadingViewControl); }},
      {"Loading", [](ViewManager& v) { Switch(v.loadingViewControl, v.ingameViewControl, v.homeViewControl, v.characterViewControl); }},
  };
  for (const SceneScreen& s : kScreens)
    if (sceneName == s.scene) s.show(*this);
  // The loading screen stays under the veil: most loads are over before it could be read.
  if (sceneFade && sceneName != "Loading") sceneFade->Open();
}

void ViewManager::PlayClickButtonSound() {
  Tarquel::SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayOneSound(sound.button);
}

void ViewManager::WriteReport(nlohmann::json& state) const {
  if (auto* ui = runtime().Get<platform::ui::UiSystem>()) ui->Report(state["screens"]);
}

}  // namespace Tarquel
