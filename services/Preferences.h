#pragma once
// The preference store as the game's components reach it: provided by the application (or a test)
// on the runtime, never looked up any other way.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace Tarquel {

/// The store of the runtime `component` lives in; the application must have provided one.
inline platform::PreferenceStore& Preferences(const platform::Component& component) {
  platform::PreferenceStore* store = component.runtime().Get<platform::PreferenceStore>();
  PLATFORM_ASSERT(store != nullptr);
  return *store;
}

/// Asks the store to write itself to disk now. A failure is logged with `what` was being written
/// and the game plays on with the change in memory (the store retries at its next save). A store
/// that cannot be written at all said so when it opened, and is not asked.
inline void SaveNow(platform::PreferenceStore& store, std::string_view what) {
  if (!store.CanSave()) return;
  if (platform::Status saved = store.Save(); !saved)
    platform::LogError(std::string(what) + " not written to disk: " + saved.error().message);
}

}  // namespace Tarquel
