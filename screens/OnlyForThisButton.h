#pragma once
// Holds the playing screen's stop-bouncing button, shown while the piece is in motion.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

class OnlyForThisButton : public platform::ComponentT<OnlyForThisButton> {
 public:
  /// Set on creation; a later copy replaces it; never cleared (reads as none once destroyed).
  static OnlyForThisButton* instance() { return instance_.get(); }

  platform::Ref<platform::GameObject> stopBouncingBTN;

  /// Shows (true) or hides (false) the stop-bouncing button.
  void SetBouncingBtnEnabled(bool active);
  /// The button's click handler.
  void StopPlayerPlaying();

  void Awake() override;
  void OnEnable() override;
  static void Describe(platform::Fields<OnlyForThisButton>& f);

 private:
  static platform::Ref<OnlyForThisButton> instance_;
};

}  // namespace Tarquel
