#pragma once
// The real game, headless, played by scripted launches: one runtime per process.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/LevelConfig.h"
#include "gameplay/PackVariant.h"

namespace platform {
class GameObject;
}

namespace solver {

struct Launch {
  float angle = 0;     ///< degrees from +z towards +x
  float distance = 0;  ///< aim distance on the depth-10 plane (launch speed = distance * 500 / 60)
};

/// What one scene of play came to.
struct Outcome {
  bool completed = false;  ///< the level completed
  int packsCleared = 0;
  int standing = 0;        ///< tiles of the current pack left standing at the end
  int coins = 0;           ///< coins collected in the scene
  int launchesUsed = 0;
  float force = 0;         ///< the level force the session drew
  bool outOfLaunches = false;  ///< the piece was ready again but no launch was left
};

class GameDriver {
 public:
  /// Loads the content of `contentDir`; throws nothing: `error()` says what failed.
  explicit GameDriver(const std::string& contentDir);
  ~GameDriver();
  const std::string& error() const;

  /// The authored levels, and the pack templates in file order.
  const std::vector<Tarquel::LevelConfig>& levels() const;
  std::vector<platform::GameObject*> packTemplates() const;
  platform::GameObject* FindTemplate(const std::string& name) const;
  /// The record the game plays for `levelNumber` (generated past the authored ones).
  Tarquel::LevelConfig LevelFor(int levelNumber);
  platform::GameObject* MakeVariant(const Tarquel::PackVariantDef& def);

  /// Plays `pack` alone with the level force fixed at `force`.
  Outcome PlayPack(platform::GameObject* pack, float force, const std::vector<Launch>& launches);
  /// Plays level `levelNumber` as the game does, its force and pack order drawn from `seed`.
  Outcome PlayLevel(int levelNumber, uint64_t seed, const std::vector<Launch>& launches);

 private:
  Outcome Play(const std::vector<Launch>& launches);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace solver
