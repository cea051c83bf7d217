#pragma once
// The saved level as the game session reads it at its start and at a completed level: one default
// for both, so a stored value that is not an integer reads the same at both moments and the level
// still advances.
#include "platform/store/PreferenceStore.h"
#include "services/PreferenceKey.h"

namespace Tarquel {

/// The integer under SAVED_LEVEL_PPK; 1 when absent or not an integer.
inline int SavedLevel(const platform::PreferenceStore& store) { return store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, 1); }

}  // namespace Tarquel
