/*
 * Collects the tiles, obstacles and items below one pack and passes whole-pack orders on to them.
 * Contents is meant to feed ReserveForPlay before play, then OnSetup fills the lists that the
 * rest, reset and disable calls walk. Counting tiles is the exception: it searches the tree again,
 * so it follows activation while the lists stay as gathered.
 */
#include "gameplay/DominoPackController.h"

#include "gameplay/DominoTileController.h"
#include "gameplay/ItemController.h"
#include "gameplay/LevelObjectAnimators.h"
#include "gameplay/ObstacleController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Task.h"

namespace Tarquel {

namespace {
template <class T>
void Gather(platform::GameObject& root, std::vector<platform::Ref<T>>& list, std::vector<T*>& found) {
  // A filled list is kept, so later set-ups reuse the first gathering. One that found nothing
  // stays empty and is tried again next time.
  if (!list.empty()) return;
  found.clear();
  root.GetComponentsInChildren(found);
  list.assign(found.begin(), found.end());
}
// Each animated object runs its loop from its first frame in play to the pack's end.
template <class T>
void ReserveAnimatorTasks(const platform::GameObject& root, platform::TaskFrameNeeds& tasks) {
  std::vector<T*> found;
  root.GetComponentsInChildren(found, true);
  // One object sizes the tasks for all of its type, multiplied by the number found, inactive ones
  // included.
  if (!found.empty()) found.front()->AddTaskNeeds(tasks, found.size());
}
}  // namespace

// The pack must be active by now, since the gathering passes over inactive objects.
void DominoPackController::OnSetup() {
  Gather(gameObject(), listDominoTileControl, scratch_);
  Gather(gameObject(), listObstacleControl, obstacleScratch_);
  Gather(gameObject(), listItemControl, itemScratch_);
  for (auto& tile : listDominoTileControl)
    if (tile) tile->OnSetup();
}

PackContents DominoPackController::Contents() const {
  std::vector<DominoTileController*> tiles;
  std::vector<ObstacleController*> obstacles;
  std::vector<ItemController*> items;
  gameObject().GetComponentsInChildren(tiles, true);
  gameObject().GetComponentsInChildren(obstacles, true);
  gameObject().GetComponentsInChildren(items, true);
  return {static_cast<int>(tiles.size()), static_cast<int>(obstacles.size()), static_cast<int>(items.size())};
}

// Contents counts inactive objects too, so these capacities cover whatever the active-only
// searches find later.
void DominoPackController::ReserveForPlay(const PackContents& contents) {
  const auto n = [](int count) { return static_cast<size_t>(count); };
  listDominoTileControl.reserve(n(contents.tiles));
  listObstacleControl.reserve(n(contents.obstacles));
  listItemControl.reserve(n(contents.items));
  scratch_.reserve(n(contents.tiles));
  obstacleScratch_.reserve(n(contents.obstacles));
  itemScratch_.reserve(n(contents.items));
}

void DominoPackController::AddTaskNeeds(platform::TaskFrameNeeds& tasks) const {
  std::vector<DominoTileController*> tiles;
  gameObject().GetComponentsInChildren(tiles, true);
  // One tile's tasks stand for every tile's: the frames are the same size.
  if (!tiles.empty()) tiles.front()->AddTaskNeeds(tasks, tiles.size());
  ReserveAnimatorTasks<ObjectMover>(gameObject(), tasks);
  ReserveAnimatorTasks<ObjectRotator>(gameObject(), tasks);
  ReserveAnimatorTasks<ObjectScaler>(gameObject(), tasks);
}

// The scratch list is cleared but keeps its capacity. Tiles switched off by DisableObject drop out
// of this count though they remain in the list.
int DominoPackController::GetNumberOfDominoTile() const {
  scratch_.clear();
  gameObject().GetComponentsInChildren(scratch_);
  return static_cast<int>(scratch_.size());
}

// A single tile still standing or moving makes this false.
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

// The pose and colour restored are those each tile stored in OnSetup, so that must have run first.
void DominoPackController::ResetAllDominoTiles() {
  for (auto& tile : listDominoTileControl)
    if (tile) tile->OnReset();
}

}  // namespace Tarquel
