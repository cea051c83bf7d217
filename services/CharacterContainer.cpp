/*
 * Reads and writes the selected index straight through the preference store, keeping no copy in
 * the component, so a read reflects the store's current value.
 */
#include "services/CharacterContainer.h"

#include "services/PreferenceKey.h"
#include "services/Preferences.h"

namespace Tarquel {

int32_t CharacterContainer::SelectedCharacterIndex() const {
  return Preferences(*this).GetInt(PreferenceKey::SELECTED_CHARACTER_PPK, 0);
}

void CharacterContainer::SetSelectedCharacterIndex(int32_t index) {
  platform::PreferenceStore& store = Preferences(*this);
  store.SetInt(PreferenceKey::SELECTED_CHARACTER_PPK, index);
  SaveNow(store, "the selected character");
}

}  // namespace Tarquel
