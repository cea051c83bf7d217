#include "screens/EnvironmentItemController.h"

#include "gameplay/IngameManager.h"
#include "gameplay/IngameState.h"
#include "platform/core/GameObject.h"
#include "screens/ViewManager.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

std::string EnvironmentItemController::Key() const { return EnvironmentTypeName(environmentType); }

bool EnvironmentItemController::IsUnlocked() const { return Preferences(*this).GetInt(Key(), 0) == 1; }

void EnvironmentItemController::OnSetup() {
  platform::PreferenceStore& store = Preferences(*this);
  const std::string key = Key();
  if (!store.HasKey(key)) store.SetInt(key, unlockPrice == 0 ? 1 : 0);
  if (store.GetInt(key, 0) == 1) {
    lockPanel->SetActive(false);
    unlockBtnTrans->gameObject().SetActive(false);
    return;
  }
  lockPanelTrans->transform().SetAsLastSibling();
  unlockPriceTxt->SetText(std::to_string(unlockPrice));
  StartCoroutine(CRCheckAndEnableUnLockBtn());
}

platform::Task EnvironmentItemController::CRCheckAndEnableUnLockBtn() {
  const std::string key = Key();
  while (true) {
    if (!gameObject().activeInHierarchy()) co_return;
    if (Preferences(*this).GetInt(key, 0) == 1) co_return;
    if (ServicesManager::Instance()->CoinManager().TotalCoins() < unlockPrice) {
      lockPanelTrans->transform().SetAsLastSibling();
    } else {
      lockPanelTrans->transform().SetSiblingIndex(1);
    }
    co_await platform::WaitForNextFrame();
  }
}

void EnvironmentItemController::UnlockBtn() {
  platform::PreferenceStore& store = Preferences(*this);
  const std::string key = Key();
  CoinManager& coins = ServicesManager::Instance()->CoinManager();
  // The lock panel keeps the button out of reach while the balance is short, but only from the
  // next frame on: a second press in the frame of another purchase, or a script, still lands here.
  if (store.GetInt(key, 0) == 1 || coins.StoredTotalCoins() < unlockPrice) return;
  coins.RemoveTotalCoins(unlockPrice);
  Tarquel::SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayOneSound(sound.unlock);
  store.SetInt(key, 1);
  // Coins and ownership reach the disk together, so a crash right after keeps both or neither.
  SaveNow(store, "the unlocked theme '" + key + "'");
  lockPanel->SetActive(false);
  unlockBtnTrans->gameObject().SetActive(false);
}

void EnvironmentItemController::SelectBtn() {
  // A locked theme's select control lies under its lock panel; a direct call must not play it either.
  if (!IsUnlocked()) return;
  IngameManager::SetEnvironmentType(environmentType);
  Tarquel::SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayOneSound(sound.button);
  ViewManager::Instance->LoadScene("Ingame", 0.2f);
}

}  // namespace Tarquel
