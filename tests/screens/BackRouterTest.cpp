// The back key's router with panels marked in their layouts: the topmost open panel closes first,
// through its own close button; a modal one keeps the key; with none open the screen's way up.
#include "ScreensFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/BackPanel.h"
#include "screens/BackRouter.h"
#include "screens/QuitViewController.h"

namespace screenstest {
namespace {

struct BackRouterTest : ScreensFixture {
  BackRouter* router = nullptr;
  QuitViewController* quit = nullptr;
  GameObject* canvas = nullptr;
  void SetUp() override {
    ScreensFixture::SetUp();
    // The router of the game's own overlay, as the host builds it.
    router = host->overlay().backRouter;
    quit = router->quitViewControl.get();
    canvas = &rt.activeScene().CreateObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    rt.Frame(kFrame);
  }
  // A full-screen panel with a close button that hides it.
  GameObject& Panel(const std::string& name, bool modal) {
    GameObject& panel = rt.activeScene().CreateObject(name, canvas);
    panel.AddComponent<ui::RectTransform>();
    panel.AddComponent<ui::Image>();
    GameObject& close = rt.activeScene().CreateObject(name + "Close", &panel);
    close.AddComponent<ui::RectTransform>();
    auto& button = close.AddComponent<ui::Button>();
    button.AddListener([&panel] { panel.SetActive(false); });
    BackPanel& marker = panel.AddComponent<BackPanel>();
    marker.closeButton = &button;
    marker.modal = modal;
    return panel;
  }
  void PressBack() {
    rt.eventSource = [](Runtime& r) { r.input().PressBack(); };
    rt.Frame(kFrame);
    rt.eventSource = nullptr;
  }
};

TEST_F(BackRouterTest, TheTopmostOpenPanelClosesFirstAndAModalOneStays) {
  GameObject& list = Panel("list", false);
  GameObject& popup = Panel("popup", false);  // drawn after the list: over it
  rt.Frame(kFrame);
  PressBack();
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_TRUE(list.activeSelf());
  PressBack();
  EXPECT_FALSE(list.activeSelf());

  GameObject& consent = Panel("consent", true);
  rt.Frame(kFrame);
  PressBack();
  EXPECT_TRUE(consent.activeSelf()) << "a question that must be answered stays";
  EXPECT_FALSE(quit->quitView->activeSelf()) << "and the key goes no further";

  consent.SetActive(false);
  rt.Frame(kFrame);
  PressBack();
  EXPECT_TRUE(quit->quitView->activeSelf()) << "no panel open on the home screen: the quit question";
}

}  // namespace
}  // namespace screenstest
