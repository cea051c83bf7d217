#pragma once
// Put on a button object: it hides itself 5 seconds of real time after each activation.
#include "platform/core/Component.h"

namespace Tarquel {

class OnlyForProcessingBtn : public platform::ComponentT<OnlyForProcessingBtn> {
 public:
  /// Starts a new 5-second wait; deactivating the object earlier ends the old one.
  void OnEnable() override;

 private:
  /// Real time, so that a slowed or stopped game still hides the button.
  platform::Task StartCorot();
};

}  // namespace Tarquel
