#pragma once
// A veil over every screen that darkens while a scene change is on its way and lifts once the next
// scene's screen is up, so scenes meet in a short fade instead of a cut (and a quick load never
// flashes the loading screen). The veil never takes the pointer: a press during a fade reaches the
// screen beneath it.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace Tarquel {

class SceneFade : public platform::ComponentT<SceneFade> {
 public:
  /// How long the veil takes to lift, real seconds.
  static constexpr float kOpenSeconds = 0.25f;
  /// The longest darkening, real seconds: a longer wait before a load darkens only at its end.
  static constexpr float kCloseSeconds = 0.25f;
  /// How long the veil stays dark waiting for the next screen before it lifts anyway, real
  /// seconds: a slow load then shows the loading screen, and nothing can leave the game veiled.
  static constexpr float kHoldSeconds = 0.5f;

  /// The full-screen image that is the veil; its colour's opacity is driven here.
  platform::Ref<platform::ui::Image> veil;

  static void Describe(platform::Fields<SceneFade>& f);
  void Awake() override;
  void Update() override;

  /// Darkens so that the veil is whole `delay` seconds from now, when the scene changes (at once
  /// then, without a ramp, under reduced motion).
  void Close(float delay);
  /// Makes the veil whole at once: the scene changes now.
  void Cover();
  /// Lifts the veil over kOpenSeconds (at once under reduced motion).
  void Open();

  /// Opacity of the veil now, 0..1.
  float opacity() const { return opacity_; }

 private:
  void Show();

  float opacity_ = 0;
  float target_ = 0;
  float wait_ = 0;   // before the ramp starts, seconds
  float speed_ = 0;  // opacity per second
  float held_ = 0;   // dark and waiting, seconds
};

}  // namespace Tarquel
