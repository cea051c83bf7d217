#pragma once
// The rule of the in-game scene's singletons: a newer copy destroys the older one's object at once
// and takes its place; the reference is cleared when the instance it names is destroyed.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

namespace Tarquel {

/// Called from the newcomer's Awake.
template <class T>
void TakeSceneInstance(platform::Ref<T>& instance, T& self) {
  if (T* older = instance.get(); older != nullptr && older != &self) self.runtime().Destroy(older->gameObject());
  instance = &self;
}

/// Called from OnDestroy: an instance that was replaced leaves its successor alone.
template <class T>
void ReleaseSceneInstance(platform::Ref<T>& instance, const T& self) {
  if (instance.UncheckedPointer() == &self) instance.reset();
}

}  // namespace Tarquel
