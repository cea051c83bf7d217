#include "screens/EnvironmentViewController.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "gameplay/IngameState.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "screens/ViewManager.h"

namespace Tarquel {

platform::Status EnvironmentViewController::Bind(const platform::ui::Layout& layout) {
  platform::ui::BindingErrors e;
  e += layout.Bind(itemsScrollViewTrans, "EnvironmentViewController.itemsScrollViewTrans", "itemsScrollViewTrans");
  e += layout.OnClick("closeEnvironmentViewBtn", "EnvironmentViewController.CloseEnvironmentViewBtn",
                      [this] { CloseEnvironmentViewBtn(); });
  if (!e.status()) return e.status();
  for (int type = GREEN; type <= RED; ++type) {
    const std::string theme = EnvironmentTypeName(static_cast<EnvironmentType>(type));
    platform::GameObject* cell = layout.Find("environmentItem_" + theme);
    if (cell == nullptr) continue;
    auto& item = cell->AddComponent<EnvironmentItemController>();
    item.environmentType = static_cast<EnvironmentType>(type);
    e += layout.Bind(item.lockPanelTrans, "EnvironmentItemController.lockPanelTrans", "lockPanel_" + theme, cell);
    e += layout.Bind(item.lockPanel, "EnvironmentItemController.lockPanel", "lockPanel_" + theme, cell);
    e += layout.Bind(item.unlockBtnTrans, "EnvironmentItemController.unlockBtnTrans", "unlockBtn_" + theme, cell);
    e += layout.Bind(item.unlockPriceTxt, "EnvironmentItemController.unlockPriceTxt", "unlockPriceTxt_" + theme, cell);
    // Until layouts carry component fields, the price is the one the cell's label is authored with.
    if (item.unlockPriceTxt) item.unlockPrice = std::atoi(item.unlockPriceTxt->text.c_str());
    platform::Ref<EnvironmentItemController> ref(&item);
    e += layout.OnClick("unlockBtn_" + theme, "EnvironmentItemController.UnlockBtn", [ref] {
      if (ref) ref->UnlockBtn();
    }, cell);
    e += layout.OnClick("environmentSelectBtn_" + theme, "EnvironmentItemController.SelectBtn", [ref] {
      if (ref) ref->SelectBtn();
    }, cell);
  }
  return e.status();
}

void EnvironmentViewController::OnShow() {
  const platform::Vector2 at = itemsScrollViewTrans->anchoredPosition;
  ViewManager::Instance->MoveRect(itemsScrollViewTrans.get(), at, {at.x, 0}, 0.75f);
  if (environmentItemControls.empty()) {
    std::vector<EnvironmentItemController*> found;
    gameObject().GetComponentsInChildren(found);
    environmentItemControls.assign(found.begin(), found.end());
  }
  for (const auto& cell : environmentItemControls)
    if (cell) cell->OnSetup();
}

void EnvironmentViewController::OnDisable() {
  itemsScrollViewTrans->anchoredPosition = {itemsScrollViewTrans->anchoredPosition.x, kHiddenY};
}

void EnvironmentViewController::CloseEnvironmentViewBtn() {
  ViewManager::Instance->PlayClickButtonSound();
  ViewManager::Instance->HomeViewController()->OnSubViewClose();
  gameObject().SetActive(false);
}

void EnvironmentViewController::WriteReport(nlohmann::json& state) const {
  nlohmann::json cells = nlohmann::json::array();
  for (const auto& ref : environmentItemControls) {
    const EnvironmentItemController* cell = ref.get();
    if (cell == nullptr) continue;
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
