#pragma once
// The back key (a phone's back button, Escape on a desktop) goes up one level, as phone players
// expect: it closes the topmost open panel; with none open it takes the screen's own way up
// (the quit question on the home screen, home from the character screen, the pause in play).
//
// Panels join once, when their screen is built: each names its root element, which is open while
// active in the hierarchy, and what closing it means (usually what its own close button does).
// The topmost open panel is the one drawn last: the canvas with the highest order, then the latest
// in that canvas's drawing order, so a popup over a panel closes before the panel.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackPanel.h"
#include "screens/PauseViewController.h"
#include "screens/QuitViewController.h"

namespace Tarquel {


class BackRouter : public platform::ComponentT<BackRouter> {
 public:
  /// The router of the run (it lives on the overlay in the persistent scene); none before.
  static platform::Ref<BackRouter> Instance;

  platform::Ref<PauseViewController> pauseViewControl;
  platform::Ref<QuitViewController> quitViewControl;

  /// What back does with no panel open in `scene`; `false` leaves the key unused.
  using ScreenBack = std::function<bool()>;

  /// `close` runs when back reaches the open panel under `root`. A modal panel (a question that
  /// must be answered) takes the key and stays.
  void AddPanel(platform::ui::RectTransform& root, std::function<void()> close, bool modal = false);
  /// A panel marked in its layout (BackPanel); it may wake before the router does, so the list
  /// is kept for the run, with checked references.
  static void AddLayoutPanel(platform::ui::RectTransform& root, platform::Ref<BackPanel> panel);

  void Awake() override;
  void OnDestroy() override;
  /// Takes the frame's back press.
  void Update() override;

  /// One press of back, as the key does it; false when nothing took it (a full-screen ad shows,
  /// a scene change is under way, or the screen has no level above it).
  bool Back();

  void WriteReport(nlohmann::json& state) const override;

 private:
  struct Panel {
    platform::Ref<platform::ui::RectTransform> root;
    std::function<void()> close;
    bool modal = false;
    platform::Ref<BackPanel> marker;  // read when back comes: its fields are set after it wakes
  };
  Panel* TopmostOpenPanel();
  static std::vector<Panel>& LayoutPanels();
  bool ScreenBackOf(const std::string& scene);

  std::vector<Panel> panels_;
  // A scene change asked by back: further presses wait for the next scene.
  std::string leavingScene_;
  int presses_ = 0;
  std::string lastAction_;
};

}  // namespace Tarquel
