#include "gameplay/CharacterController.h"

#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

bool CharacterController::IsUnlocked() const { return Preferences(*this).GetInt(characterName, 0) == 1; }

void CharacterController::OnSetup() {
  platform::PreferenceStore& store = Preferences(*this);
  if (!store.HasKey(characterName)) store.SetInt(characterName, characterPrice == 0 ? 1 : 0);
}

void CharacterController::Unlock() {
  ServicesManager& hub = *ServicesManager::Instance();
  hub.SoundManager().PlayOneSound(hub.SoundManager().unlock);
  // The count commits the lowered balance to the store now; the save below writes it to disk in
  // the same transaction as the ownership, so a crash keeps both or neither.
  hub.RewardCoinManager().RemoveTotalCoins(0.2f, characterPrice);
  platform::PreferenceStore& store = Preferences(*this);
  store.SetInt(characterName, 1);
  SaveNow(store, "the unlocked character '" + characterName + "'");
}

}  // namespace Tarquel
