/*
 * Registers a one-object scene whose component turns, counts seconds in a coroutine and logs the
 * pointer each frame, then writes those values into the report.
 */
#include "app/DemoScene.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace app {
namespace {

class DemoSpinner : public platform::ComponentT<DemoSpinner> {
 public:
  void Start() override { StartCoroutine(CRCountSeconds()); }
  void Update() override {
    // Scaled by the frame's time, so a 1/60 s step turns it by 1.5 and a full second by 90 at any
    // frame rate.
    transform().Rotate(platform::Vector3(0, 1, 0), 90.0f * time().deltaTime());
    // Presses and releases are counted apart, so a press still held at the end shows as one
    // release fewer.
    if (input().GetPointerDown()) ++presses_;
    if (input().GetPointerUp()) ++releases_;
    if (input().GetPointer()) lastHeld_ = input().pointerPosition();
  }
  void WriteReport(nlohmann::json& state) const override {
    state["demo"] = {{"seconds", seconds_},
                     {"presses", presses_},
                     {"releases", releases_},
                     {"lastHeld", {lastHeld_.x, lastHeld_.y}},
                     {"angleY", transform().localEulerAngles().y}};
  }

 private:
  platform::Task CRCountSeconds() {
    for (;;) {
      co_await platform::WaitForSeconds(1.0);
      ++seconds_;
    }
  }
  int seconds_ = 0;
  int presses_ = 0;
  int releases_ = 0;
  glm::vec2 lastHeld_{0, 0};
};

}  // namespace

void RegisterDemoScene(platform::SceneManager& scenes) {
  scenes.Register("Demo", [](platform::Scene& scene) { scene.CreateObject("Spinner").AddComponent<DemoSpinner>(); });
}

}  // namespace app
