/*
 * Reaches the scene, runtime, clock and input through the owning object, and turns a change of the
 * enabled flag into lifecycle calls. The runtime accessors need an owner; the methods that can
 * meet a component without one test for it first. The awoken_ and onEnableDelivered_ flags record
 * which calls were made, so OnDisable follows only a delivered OnEnable.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Runtime& Component::runtime() const { return owner_->scene().runtime(); }
const Time& Component::time() const { return runtime().time(); }
Input& Component::input() const { return runtime().input(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy()) return;
  Runtime& rt = runtime();
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
      // Awake may itself destroy this component or deactivate its object, so both are tested again
      // before registering for updates.
      if (!IsAlive() || !owner_->activeInHierarchy()) return;
    }
    if (!onEnableDelivered_) {
      // Set before OnEnable runs, so a SetEnabled(false) made inside it finds the flag and
      // delivers OnDisable.
      onEnableDelivered_ = true;
      rt.RegisterForUpdate(*this);
      rt.QueueStart(*this);
      OnEnable();
    }
  } else if (onEnableDelivered_) {
    onEnableDelivered_ = false;
    rt.UnregisterFromUpdate(*this);
    OnDisable();
  }
}

TaskHandle Component::StartCoroutine(Task task) {
  if (!owner_ || !owner_->activeInHierarchy() || !IsAlive()) {
    LogWarning("a timed task was not started: its object '" + (owner_ ? owner_->name() : std::string("?")) +
               "' is inactive");
    return {};
  }
  return runtime().tasks().Start(this, std::move(task));
}

void Component::StopAllCoroutines() { runtime().tasks().StopOwnedBy(this); }

}  // namespace platform
