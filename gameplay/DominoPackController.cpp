#include "gameplay/DominoPackController.h"

#include "gameplay/DominoTileController.h"
#include "gameplay/ItemController.h"
#include "gameplay/ObstacleController.h"
#include "platform/core/GameObject.h"

namespace Tarquel {

namespace {
template <class T>
void Gather(platform::GameObject& root, std::vector<platform::Ref<T>>& list) {
  if (!list.empty()) return;
  std::vector<T*> found;
  root.GetComponentsInChildren(found);
  list.assign(found.begin(), found.end());
}
}  // namespace

void DominoPackController::OnSetup() {
  Gather(gameObject(), listDominoTileControl);
  Gather(gameObject(), listObstacleControl);
  Gather(gameObject(), listItemControl);
  for (auto& tile : listDominoTileControl)
    if (tile) tile->OnSetup();
}

int DominoPackController::GetNumberOfDominoTile() const {
  scratch_.clear();
  gameObject().GetComponentsInChildren(scratch_);
  return static_cast<int>(scratch_.size());
}

bool DominoPackController::IsAllDominoTileStop() const {
  for (const auto& tile : listDominoTileControl)
    if (tile && !tile->IsRigidbodySleep()) return false;
  return true;
}

void DominoPackController::DisableAllObjects() {
  for (auto& tile : listDominoTileControl)
    if (tile) tile->DisableObject();
  for (auto& obstacle : listObstacleControl)
    if (obstacle) obstacle->DisableObject();
  for (auto& item : listItemControl)
    if (item) item->DisableObject();
  gameObject().SetActive(false);
}

void DominoPackController::ResetAllDominoTiles() {
  for (auto& tile : listDominoTileControl)
    if (tile) tile->OnReset();
}

}  // namespace Tarquel
