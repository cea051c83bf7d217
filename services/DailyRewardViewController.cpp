/*
 * Drives the daily reward panel from the reward table, the cells' store entries and the ad
 * limiter. OnShow fills the cells once per scene entry and picks the first unclaimed one as
 * currentIndex; Update then polls that cell's wait each frame and sets the claim button, its text
 * and the free-coins offer. ClaimBtn pays the current day, marks it claimed, advances the index
 * and starts the next wait, so the following Update shows the new countdown. ResetForSceneEntry
 * has to come before the first OnShow of a scene, or the filled state and index of the previous
 * one stay.
 */
#include "services/DailyRewardViewController.h"

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ViewManager.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"
#include "services/Utilities.h"

namespace Tarquel {

namespace {
const std::vector<DailyRewardItem>& Table() { return ServicesManager::Instance()->DailyRewardManager().DailyRewardItems(); }
}  // namespace

int32_t DailyRewardViewController::CoinsOf(int32_t index) const {
  const auto& table = Table();
  return index >= 0 && index < static_cast<int32_t>(table.size()) ? table[static_cast<size_t>(index)].GetRewardedCoins() : 0;
}

MediationAdController* DailyRewardViewController::Limiter() {
  if (!mediationAdController) mediationAdController = ServicesManager::Instance()->AdManager().mediationAdController;
  return mediationAdController.get();
}

void DailyRewardViewController::ResetForSceneEntry() {
  currentIndex = -1;
  isFillItemValues = false;
  isRewardAvailable_ = false;
}

void DailyRewardViewController::OnShow() {
  if (!isFillItemValues) {
    isFillItemValues = true;
    // Cells get their day before the search below, because IsClaimed builds its key from dayItem;
    // unfilled cells would all read the DAY_1 flag.
    const auto& table = Table();
    for (size_t i = 0; i < table.size() && i < dailyRewardItemControls.size(); ++i)
      if (dailyRewardItemControls[i]) dailyRewardItemControls[i]->SetValues(table[i].GetDayItem(), table[i].GetRewardedCoins());
  }
  if (blackPanel) blackPanel->SetActive(true);
  if (dailyRewardPanelTrans) {
    const platform::Vector2 at = dailyRewardPanelTrans->anchoredPosition;
    ViewManager::Instance->MoveRect(dailyRewardPanelTrans.get(), at, {kShownX, at.y}, 0.5f);
  }
  // With DAY_1 to DAY_3 claimed the search stops at index 3, which is DAY_4; with no unclaimed
  // cell currentIndex stays as it was.
  for (size_t i = 0; i < dailyRewardItemControls.size(); ++i) {
    if (dailyRewardItemControls[i] && !dailyRewardItemControls[i]->IsClaimed()) {
      currentIndex = static_cast<int32_t>(i);
      break;
    }
  }
  // A first answer from the ad service; Update replaces it with the limiter's readiness and
  // cool-down flag.
  if (freeCoinsBtn) freeCoinsBtn->SetActive(ServicesManager::Instance()->AdManager().IsRewardedVideoAdReady());
}

void DailyRewardViewController::Update() {
  if (currentIndex != -1 && currentIndex < static_cast<int32_t>(dailyRewardItemControls.size()) &&
      dailyRewardItemControls[static_cast<size_t>(currentIndex)]) {
    const double remaining = dailyRewardItemControls[static_cast<size_t>(currentIndex)]->TimeRemains();
    if (nextRewardCoinTxt) nextRewardCoinTxt->SetText(std::to_string(CoinsOf(currentIndex)));
    isRewardAvailable_ = !(remaining > 0);
    if (claimBtn) claimBtn->interactable = isRewardAvailable_;
    if (claimTxt) claimTxt->SetText(isRewardAvailable_ ? std::string("CLAIM") : Utilities::SecondsToTimeFormat(remaining));
  }
  MediationAdController* limiter = Limiter();
  const bool offer = limiter != nullptr && limiter->IsRewardedVideoReady() && MediationAdController::vrValue;
  if (freeCoinsBtn && freeCoinsBtn->activeSelf() != offer) freeCoinsBtn->SetActive(offer);
}

void DailyRewardViewController::ClaimBtn() {
  if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(dailyRewardItemControls.size())) return;
  ViewManager::Instance->PlayClickButtonSound();
  // The payment and the flight come before the index moves, since both take their amount from the
  // day being claimed.
  ServicesManager::Instance()->RewardCoinManager().RewardTotalCoins(CoinsOf(currentIndex), 0.2f);
  if (coinFlight && claimBtn) coinFlight->Fly(claimBtn->gameObject().GetComponent<platform::ui::RectTransform>(), coinCounter.get(),
                    CoinsOf(currentIndex));
  dailyRewardItemControls[static_cast<size_t>(currentIndex)]->SetClaimReward();
  // Claiming index 8 of nine cells clears the nine flags, the one just set included, and starts
  // over at 0; claiming index 2 moves on to 3.
  if (currentIndex == static_cast<int32_t>(dailyRewardItemControls.size()) - 1) {
    for (auto& cell : dailyRewardItemControls)
      if (cell) cell->ResetValues();
    currentIndex = 0;
  } else {
    ++currentIndex;
  }
  // The next wait runs from this claim; a time left from an earlier round could already be over.
  dailyRewardItemControls[static_cast<size_t>(currentIndex)]->SetDayTimeValue();
  if (nextRewardCoinTxt) nextRewardCoinTxt->SetText(std::to_string(CoinsOf(currentIndex)));
}

void DailyRewardViewController::FreeCoinsBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  if (freeCoinsBtn) freeCoinsBtn->SetActive(false);
  ServicesManager::Instance()->AdManager().ShowRewardedVideoAd();
  if (MediationAdController* limiter = Limiter()) limiter->DEalingWithVR();
}

void DailyRewardViewController::CloseBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  // Put away at once, without a slide, so the next OnShow has the distance to x 0 to cover.
  if (dailyRewardPanelTrans) dailyRewardPanelTrans->anchoredPosition = {kHiddenX, dailyRewardPanelTrans->anchoredPosition.y};
  if (Tarquel::HomeViewController* home = ViewManager::Instance->HomeViewController()) home->OnSubViewClose();
  if (blackPanel) blackPanel->SetActive(false);
  gameObject().SetActive(false);
}

void DailyRewardViewController::Report(nlohmann::json& out) const {
  out["open"] = gameObject().activeInHierarchy();
  out["currentIndex"] = currentIndex;
  out["IsRewardAvailable"] = isRewardAvailable_;
  out["claimText"] = claimTxt ? claimTxt->text : "";
  out["nextRewardCoins"] = nextRewardCoinTxt ? nextRewardCoinTxt->text : "";
  nlohmann::json claimed = nlohmann::json::array();
  // Reports the overlay on screen, not the store; a missing cell or overlay counts as false.
  for (const auto& cell : dailyRewardItemControls) claimed.push_back(cell && cell->claimedPanel && cell->claimedPanel->activeSelf());
  out["claimed"] = claimed;
  out["freeCoins"] = freeCoinsBtn && freeCoinsBtn->activeSelf();
}

}  // namespace Tarquel
