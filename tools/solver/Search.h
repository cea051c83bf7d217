#pragma once
// The launch search: a fan of angles and drag lengths, refined around the best, then second and
// third launches after a failed first one.
#include <vector>

#include "tools/solver/GameDriver.h"

namespace solver {

struct SearchSettings {
  float angleFrom = -72, angleTo = 72, angleStep = 2;
  std::vector<float> distances{0.6f, 0.75f, 0.9f, 1.05f, 1.2f, 1.35f, 1.5f, 1.65f, 1.8f, 1.95f, 2.1f, 2.25f, 2.4f};
  bool stopAtFirstClear = false;  ///< a proof only: no share is measured
  std::vector<Launch> tryFirst;   ///< launches known to clear before (a proof table's witnesses)
  /// The coarse fan of the CI and of the proof of variations.
  static SearchSettings Coarse();
};

/// One pack at one force. Plain data: it crosses process boundaries.
struct PackResult {
  int trials = 0;          ///< one-launch fan size
  int clears = 0;          ///< of which clear the pack
  bool cleared[3] = {};    ///< within one, two, three launches
  bool thirdPossible = false;  ///< a third launch could be made at all (the rules grant one revive)
  int tiles = 0;
  int bestStanding = 0;    ///< tiles left by the best one-launch attempt
  int coins = 0;           ///< coins collected by the best one-launch attempt
  Launch witness[3] = {};  ///< a clearing sequence (one launch when one suffices)
  int witnessLength = 0;
  int launchesPlayed = 0;
  float seconds = 0;
  float Share() const { return trials > 0 ? static_cast<float>(clears) / static_cast<float>(trials) : 0.0f; }
};

PackResult SolvePack(GameDriver& game, platform::GameObject* pack, float force, const SearchSettings& settings);

/// A whole level as the game plays it for a seed: its drawn force and pack order.
struct LevelResult {
  int packs = 0;
  int packsCleared = 0;
  bool completed = false;
  int launches = 0;
  float force = 0;
  int launchesPlayed = 0;
  float seconds = 0;
};

LevelResult SolveLevel(GameDriver& game, int levelNumber, uint64_t seed, const SearchSettings& settings);

}  // namespace solver
