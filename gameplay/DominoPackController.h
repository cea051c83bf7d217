#pragma once
// The root of one playable pack: gathers its tiles, obstacles and coins at its first set-up and
// answers the session's whole-pack questions.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace platform {
class TaskFrameNeeds;
}

namespace Tarquel {

class DominoTileController;
class ObstacleController;
class ItemController;

/// What one pack holds, active or not: what its play can make at once is sized from it.
struct PackContents {
  int tiles = 0;
  int obstacles = 0;
  int items = 0;
};

class DominoPackController : public platform::ComponentT<DominoPackController> {
 public:
  /// Prepares the pack after the session placed and activated it; gathers its lists once.
  void OnSetup();
  /// Counts the pack's tiles, obstacles and coins, inactive ones too.
  PackContents Contents() const;
  /// Room for what set-up and counting gather, made when the level starts, so that the pack's
  /// arrival in play allocates nothing.
  void ReserveForPlay(const PackContents& contents);
  /// The frames of the tasks this pack's objects can run at once (every tile falling, every
  /// animated object looping).
  void AddTaskNeeds(platform::TaskFrameNeeds& tasks) const;
  /// Tiles on this object and its descendants that are active in the scene now.
  int GetNumberOfDominoTile() const;
  /// Every tile of the list has come to rest (true for an empty list; a standing tile never has).
  bool IsAllDominoTileStop() const;
  /// Tiles, obstacles and coins vanish with smoke, then the pack is deactivated.
  void DisableAllObjects();
  /// Every tile back to its set-up state (after a revive); obstacles and coins are left alone.
  void ResetAllDominoTiles();

  const std::vector<platform::Ref<DominoTileController>>& ListDominoTileControl() const { return listDominoTileControl; }
  const std::vector<platform::Ref<ItemController>>& ListItemControl() const { return listItemControl; }

  static void Describe(platform::Fields<DominoPackController>&) {}

 private:
  std::vector<platform::Ref<DominoTileController>> listDominoTileControl;
  std::vector<platform::Ref<ObstacleController>> listObstacleControl;
  std::vector<platform::Ref<ItemController>> listItemControl;
  // Kept between calls, so that gathering and counting allocate nothing.
  mutable std::vector<DominoTileController*> scratch_;
  std::vector<ObstacleController*> obstacleScratch_;
  std::vector<ItemController*> itemScratch_;
};

}  // namespace Tarquel
