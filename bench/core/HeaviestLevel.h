#pragma once
// The authored level with the most tiles in play once copied: the one a frame-cost or allocation
// figure is taken on.
#include <vector>

#include "app/GameScenes.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/LevelConfig.h"

namespace bench {

struct LevelSize {
  int level = 0;   ///< its number; 0 when there is no level
  int tiles = -1;
};

inline LevelSize HeaviestLevel(const app::GameAssets& assets) {
  LevelSize heaviest;
  for (const Tarquel::LevelConfig& level : assets.ingame.levels) {
    int tiles = 0;
    for (const auto& pack : level.listDominoPackTemplate) {
      std::vector<Tarquel::DominoTileController*> found;
      pack->GetComponentsInChildren(found, true);
      tiles += static_cast<int>(found.size());
    }
    if (tiles > heaviest.tiles) heaviest = {level.levelNumber, tiles};
  }
  return heaviest;
}

}  // namespace bench
