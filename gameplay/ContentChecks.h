#pragma once
// Checks of authored levels and packs made once at load, each failure naming file, record and parts.
#include <string>
#include <vector>

#include "gameplay/LevelConfig.h"
#include "platform/core/Result.h"

namespace platform {
class GameObject;
}

namespace Tarquel {

/// Level numbers from 1, positive finite forces with the lower bound not above the upper, and one
/// to eight pack templates per level. The error names `file` and the level.
platform::Status CheckLevelRecords(const std::vector<LevelConfig>& levels, const std::string& file);

/// Two pieces of a pack that interpenetrate at their authored places.
struct PackOverlap {
  std::string first, second;  ///< object names within the pack
};

/// Every pair of tiles, and of tile and obstacle, whose colliders overlap by more than a hair at
/// their authored places (standing tiles would burst apart the moment they turn solid).
std::vector<PackOverlap> FindPackOverlaps(const platform::GameObject& pack);

/// An error naming `file`, the pack and its first overlapping pieces, when there are any.
platform::Status CheckPackLayout(const platform::GameObject& pack, const std::string& file);

}  // namespace Tarquel
