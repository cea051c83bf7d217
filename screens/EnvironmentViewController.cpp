/*
 * Opens the theme list, prepares its cells and hands control back to the home screen on closing.
 * The cells are gathered once and then set up again at every showing. The panel has to be active
 * before OnShow, since a cell's balance check stops as soon as it finds the cell inactive.
 */
#include "screens/EnvironmentViewController.h"

#include <nlohmann/json.hpp>

#include "gameplay/IngameState.h"
#include "platform/core/GameObject.h"
#include "screens/ViewManager.h"

namespace Tarquel {

void EnvironmentViewController::OnShow() {
  const platform::Vector2 at = itemsScrollViewTrans->anchoredPosition;
  ViewManager::Instance->MoveRect(itemsScrollViewTrans.get(), at, {at.x, 0}, 0.75f);
  if (environmentItemControls.empty()) {
    std::vector<EnvironmentItemController*> found;
    // The search fills raw pointers, which are then stored as references that can be tested before
    // use.
    gameObject().GetComponentsInChildren(found);
    environmentItemControls.assign(found.begin(), found.end());
  }
  // Repeated each time because hiding the panel ends the cells' balance checks, and OnSetup starts
  // them again for locked themes.
  for (const auto& cell : environmentItemControls)
    if (cell) cell->OnSetup();
}

void EnvironmentViewController::OnDisable() {
  itemsScrollViewTrans->anchoredPosition = {itemsScrollViewTrans->anchoredPosition.x, kHiddenY};
}

void EnvironmentViewController::CloseEnvironmentViewBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  // Home's buttons are called back before the panel switches itself off.
  ViewManager::Instance->HomeViewController()->OnSubViewClose();
  gameObject().SetActive(false);
}

void EnvironmentViewController::WriteReport(nlohmann::json& state) const {
  nlohmann::json cells = nlohmann::json::array();
  for (const auto& ref : environmentItemControls) {
    const EnvironmentItemController* cell = ref.get();
    if (cell == nullptr) continue;
    // Reported beside the stored lock state, so a report shows whether the panel on screen agrees
    // with it.
    const bool lockShown = cell->lockPanel->activeSelf();
    cells.push_back({{"theme", cell->Key()},
                     {"price", cell->unlockPrice},
                     {"locked", cell->IsUnlocked() ? false : true},
                     {"lockPanelShown", lockShown},
                     {"lockPanelPlace", cell->lockPanelTrans->transform().GetSiblingIndex()},
                     {"unlockBtnShown", cell->unlockBtnTrans->gameObject().activeSelf()}});
  }
  nlohmann::json& out = state["environmentPanel"];
  out["cells"] = cells;
  out["listY"] = itemsScrollViewTrans->anchoredPosition.y;
}

}  // namespace Tarquel
