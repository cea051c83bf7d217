/*
 * Reads and flips integer switches in the runtime's preference store, and picks the pushed-tile
 * colour from one of them.
 */
#include "services/PlayerOptions.h"

#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace Tarquel {

bool PlayerOptions::IsOn(const platform::Runtime& runtime, std::string_view key) {
  const auto* store = runtime.Get<platform::PreferenceStore>();
  // Exactly 1 means on: a stored 2 reads as off, and Toggle would then write 1.
  return store != nullptr && store->GetInt(key, 0) == 1;
}

void PlayerOptions::Toggle(platform::Runtime& runtime, std::string_view key) {
  if (auto* store = runtime.Get<platform::PreferenceStore>()) store->SetInt(key, IsOn(runtime, key) ? 0 : 1);
}

platform::Color PlayerOptions::TilePushColor(const platform::Runtime& runtime, const platform::Color& authored) {
  return ColourSafeTiles(runtime) ? kColourSafePushColor : authored;
}

}  // namespace Tarquel
