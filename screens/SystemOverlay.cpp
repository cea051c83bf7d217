#include "screens/SystemOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "screens/BackRouter.h"
#include "screens/PauseViewController.h"
#include "screens/QuitViewController.h"

namespace Tarquel {

platform::Result<SystemOverlay> CreateSystemOverlay(platform::Scene& scene, const std::string& layoutFile) {
  platform::GameObject& root = scene.CreateObject("SystemOverlay");
  // Built inactive: the canvas reads its order when it wakes, and the views bind first.
  root.SetActive(false);
  root.AddComponent<platform::ui::Canvas>().sortingOrder = kSystemOverlaySortingOrder;
  auto& router = root.AddComponent<BackRouter>();
  auto& pause = root.AddComponent<PauseViewController>();
  auto& quit = root.AddComponent<QuitViewController>();
  auto fail = [&](const platform::Error& error) {
    scene.runtime().Destroy(root);
    return error;
  };
  auto layout = platform::ui::LoadLayout(layoutFile, root);
  if (!layout) return fail(layout.error());
  platform::ui::BindingErrors errors;
  errors += layout->Bind(pause.pauseView, "pauseView", "pauseView");
  errors += layout->Bind(quit.quitView, "quitView", "quitView");
  errors += layout->OnClick("resumeBtn", "PauseViewController.ResumeBtn", [&pause] { pause.ResumeBtn(); });
  errors += layout->OnClick("pauseHomeBtn", "PauseViewController.HomeBtn", [&pause] { pause.HomeBtn(); });
  errors += layout->OnClick("stayBtn", "QuitViewController.StayBtn", [&quit] { quit.StayBtn(); });
  errors += layout->OnClick("quitBtn", "QuitViewController.QuitBtn", [&quit] { quit.QuitBtn(); });
  if (!errors.status()) return fail(errors.status().error());
  router.pauseViewControl = &pause;
  router.quitViewControl = &quit;
  // The two views are panels too: back resumes from the pause and stays from the question.
  router.AddPanel(*pause.pauseView->GetComponent<platform::ui::RectTransform>(), [&pause] { pause.ResumeBtn(); });
  router.AddPanel(*quit.quitView->GetComponent<platform::ui::RectTransform>(), [&quit] { quit.StayBtn(); });
  // The platform's leaderboards screen, made before this overlay, knows nothing of the game's
  // panels: it joins here, and back presses its close button.
  if (platform::GameObject* board = scene.Find("LeaderboardsOverlay")) {
    platform::GameObject* view = board->FindDescendant("leaderboardsView");
    platform::GameObject* close = board->FindDescendant("leaderboardsCloseBtn");
    auto* rect = view != nullptr ? view->GetComponent<platform::ui::RectTransform>() : nullptr;
    auto* button = close != nullptr ? close->GetComponent<platform::ui::Button>() : nullptr;
    if (rect != nullptr && button != nullptr)
      router.AddPanel(*rect, [button = platform::Ref<platform::ui::Button>(button)] {
        if (button && button->interactable) button->Invoke();
      });
  }
  root.SetActive(true);
  return SystemOverlay{&router, &pause};
}

}  // namespace Tarquel
