#pragma once
// Levels past the last authored one: made from pack variations that the solver proved clearable
// when the content was built (content/endless.json), chosen by the level number alone.
#include <string>
#include <vector>

#include "gameplay/LevelConfig.h"
#include "gameplay/PackVariant.h"
#include "platform/core/Result.h"

namespace platform {
class Runtime;
}

namespace Tarquel {

/// One variation the solver cleared at both ends of the endless force range.
struct ProvenVariant {
  PackVariantDef def;
  float clearShare = 0;  ///< share of the solver's one-launch fan that clears it at the weakest force
};

/// The force range and pack count of generated level `n` (n past the last authored level); they
/// rise slowly and stop at a cap, so the proof's force range bounds every generated level.
struct EndlessSchedule {
  static constexpr float kFirstMinForce = 84;
  static constexpr float kMinForceCap = 96;
  static constexpr float kForceSpread = 26;
  /// Both ends of every generated level's force lie in [kFirstMinForce, kMinForceCap + kForceSpread].
  static float MinForce(int levelsPast);
  static float MaxForce(int levelsPast) { return MinForce(levelsPast) + kForceSpread; }
  static int PackCount(int levelsPast);
};

class EndlessLevels {
 public:
  /// Reads the proven variations; a missing file gives none (authored levels then come round
  /// again). An error names the file and the entry.
  static platform::Result<EndlessLevels> Load(const std::string& file);

  const std::vector<ProvenVariant>& variants() const { return variants_; }
  void SetVariants(std::vector<ProvenVariant> variants);

  /// The record of level `levelNumber`, which lies `levelsPast` (>= 1) numbers past the last
  /// authored level. The same number gives the same record on every machine; its templates are made
  /// in the runtime's template scene on first use. Empty packs when no variation is known.
  LevelConfig Generate(platform::Runtime& runtime, int levelNumber, int levelsPast) const;

 private:
  std::vector<ProvenVariant> variants_;  // easiest first
};

}  // namespace Tarquel
