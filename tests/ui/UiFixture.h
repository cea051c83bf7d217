#pragma once
// A runtime with an interface system and one canvas on a 720x1280 screen (one pixel per canvas
// unit), and helpers to add elements and drive the pointer frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace uitest {

using namespace platform;
using namespace platform::ui;

inline constexpr double kFrame = 1.0 / 60.0;

struct UiFixture : ::testing::Test {
  Runtime rt;
  UiSystem ui{rt};
  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
  // Pointer events for the next frame: 'p' press, 'm' move, 'r' release, at `pointer`.
  std::string events;
  Vector2 pointer{0, 0};

  void SetUp() override {
    rt.Provide(&ui);
    rt.input().SetScreenSize({720, 1280});
    rt.eventSource = [this](Runtime& r) {
      for (char e : events) {
        if (e == 'p') r.input().Press(pointer);
        if (e == 'm') r.input().Move(pointer);
        if (e == 'r') r.input().Release();
      }
      events.clear();
    };
    root = &rt.activeScene().CreateObject("Interface");
    canvas = &root->AddComponent<Canvas>();
  }

  /// An element with a white image, centred on (x, y) of the canvas (bottom-left origin).
  GameObject& Panel(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
    GameObject& o = rt.activeScene().CreateObject(name, parent ? parent : root);
    auto& r = o.AddComponent<RectTransform>();
    if (parent == nullptr) {
      r.anchorMin = r.anchorMax = Anchor::BottomLeft;
      r.anchoredPosition = center;
    } else {
      r.anchoredPosition = center;  // from the parent's centre
    }
    r.sizeDelta = size;
    o.AddComponent<Image>();
    return o;
  }

  /// A panel that is a button counting its clicks into `clicks[name]`.
  GameObject& ButtonAt(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
    GameObject& o = Panel(name, center, size, parent);
    o.AddComponent<Button>().AddListener([this, name] { clicked.push_back(name); });
    return o;
  }

  void Step(const std::string& e = "", std::optional<Vector2> at = std::nullopt) {
    if (at) pointer = *at;
    events = e;
    rt.Frame(kFrame);
  }

  std::vector<std::string> clicked;
};

}  // namespace uitest
