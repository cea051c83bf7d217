#pragma once
// The root of one playable pack: gathers its tiles, obstacles and coins at its first set-up and
// answers the session's whole-pack questions.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

class DominoTileController;
class ObstacleController;
class ItemController;

class DominoPackController : public platform::ComponentT<DominoPackController> {
 public:
  /// Prepares the pack after the session placed and activated it; gathers its lists once.
  void OnSetup();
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
  mutable std::vector<DominoTileController*> scratch_;  // kept between calls: counting allocates nothing
};

}  // namespace Tarquel
