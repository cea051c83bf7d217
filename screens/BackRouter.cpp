/*
 * Turns one back press into at most one step: none while an ad shows or a scene change is under
 * way, else the topmost open panel, else the active scene's own way up. Panels come from two
 * lists, the router's own and the shared one that BackPanel fills, and are searched as one.
 */
#include "screens/BackRouter.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "gameplay/IngameManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "screens/BackPanel.h"
#include "screens/PauseViewController.h"
#include "screens/QuitViewController.h"
#include "screens/ViewManager.h"

namespace Tarquel {

platform::Ref<BackRouter> BackRouter::Instance;

void BackRouter::Awake() { Instance = this; }

void BackRouter::OnDestroy() {
  // Cleared only if it still names this router, so a newer one that has taken over keeps its
  // place.
  if (Instance.get() == this) Instance = nullptr;
}

void BackRouter::AddPanel(platform::ui::RectTransform& root, std::function<void()> close, bool modal) {
  panels_.push_back({&root, std::move(close), modal, {}});
}

void BackRouter::Update() {
  // Going from Character through Loading to Home, the block holds during Loading and lifts at
  // Home. This runs before the key is read, so a press in that same frame already counts.
  if (!leavingScene_.empty() && runtime().activeScene().name() != leavingScene_ &&
      runtime().activeScene().name() != "Loading")
    leavingScene_.clear();
  if (input().GetBackPressed()) Back();
}

std::vector<BackRouter::Panel>& BackRouter::LayoutPanels() {
  static std::vector<Panel> panels;
  return panels;
}

void BackRouter::AddLayoutPanel(platform::ui::RectTransform& root, platform::Ref<BackPanel> panel) {
  auto& list = LayoutPanels();
  // Panels of ended runtimes (tests run several) read as none: drop them.
  std::erase_if(list, [](const Panel& p) { return !p.root; });
  list.push_back({&root,
                  [panel] {
                    // The button is read when back comes. If it is missing or not interactable
                    // nothing closes, yet Back still counts the key as taken.
                    if (panel && panel->closeButton && panel->closeButton->interactable) panel->closeButton->Invoke();
                  },
                  false, panel});
}

BackRouter::Panel* BackRouter::TopmostOpenPanel() {
  Panel* top = nullptr;
  int topOrder = 0;
  size_t topIndex = 0;
  // These point into both vectors, so an isOpen callback must not add panels during the search.
  std::vector<Panel*> all;
  for (Panel& p : panels_) all.push_back(&p);
  for (Panel& p : LayoutPanels()) all.push_back(&p);
  for (Panel* candidate : all) {
    Panel& p = *candidate;
    if (!p.root || !p.root->gameObject().activeInHierarchy()) continue;
    if (p.marker && p.marker->isOpen && !p.marker->isOpen()) continue;
    platform::ui::Canvas* canvas = p.root->canvas();
    if (canvas == nullptr) continue;
    // The drawing order of the canvas's last layout: later elements lie over earlier ones.
    const auto& list = canvas->drawList();
    const auto at = std::find(list.begin(), list.end(), p.root.get());
    // Active but not in the last layout's draw list: the panel is not counted as open.
    if (at == list.end()) continue;
    const size_t index = static_cast<size_t>(at - list.begin());
    // Canvas order decides first: order 10 at index 2 beats order 0 at index 40. Within one order
    // the higher index wins.
    if (top == nullptr || canvas->sortingOrder > topOrder || (canvas->sortingOrder == topOrder && index > topIndex)) {
      top = &p;
      topOrder = canvas->sortingOrder;
      topIndex = index;
    }
  }
  return top;
}

bool BackRouter::Back() {
  ++presses_;
  // A full-screen ad is the platform's to close, as on a phone.
  const auto* ads = runtime().Get<platform::AdMediationService>();
  if (ads != nullptr && ads->showing() != platform::AdMediationService::Showing::None) {
    lastAction_ = "none: an ad shows";
    return false;
  }
  if (!leavingScene_.empty()) {
    lastAction_ = "none: leaving " + leavingScene_;
    return false;
  }
  if (Panel* panel = TopmostOpenPanel()) {
    // A layout panel's entry is stored with modal false, so its marker has the say.
    const bool modal = panel->marker ? panel->marker->modal : panel->modal;
    lastAction_ = (modal ? "kept " : "closed ") + panel->root->gameObject().name();
    if (!modal && panel->close) panel->close();
    // A modal panel takes the key as well; otherwise the press would go on to the scene beneath
    // the question.
    return true;
  }
  return ScreenBackOf(runtime().activeScene().name());
}

bool BackRouter::ScreenBackOf(const std::string& scene) {
  ViewManager* views = ViewManager::Instance.get();
  if (scene == "Home") {
    if (!quitViewControl) return false;
    quitViewControl->Show();
    lastAction_ = "asked to quit";
    return true;
  }
  if (scene == "Character" && views != nullptr && views->CharacterViewController() != nullptr) {
    views->CharacterViewController()->BackBtn();
    // Blocks further presses until Update sees the next scene, so a second one cannot ask for the
    // same change again.
    leavingScene_ = scene;
    lastAction_ = "home from the character screen";
    return true;
  }
  if (scene == "Ingame") {
    const IngameManager* session = IngameManager::Instance();
    if (session == nullptr) return false;
    const IngameState state = session->IngameState();
    // In any other state, or without a pause view, the end-of-level screen is tried instead.
    if ((state == Ingame_Playing || state == Ingame_Revive) && pauseViewControl) {
      pauseViewControl->Pause();
      lastAction_ = "paused";
      return true;
    }
    // The end-of-level screen leads home, as its home button does.
    IngameViewController* ingame = views != nullptr ? views->IngameViewController() : nullptr;
    if (ingame != nullptr && ingame->EndGameViewControl() != nullptr &&
        ingame->EndGameViewControl()->gameObject().activeInHierarchy()) {
      ingame->EndGameViewControl()->HomeBtn();
      leavingScene_ = scene;
      lastAction_ = "home from the end of the level";
      return true;
    }
  }
  lastAction_ = "none: nothing above " + scene;
  return false;
}

void BackRouter::WriteReport(nlohmann::json& state) const {
  state["back"] = {{"presses", presses_}, {"lastAction", lastAction_}};
}

}  // namespace Tarquel
