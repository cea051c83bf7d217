/*
 * Pairs each clip name with the function that renders it; nothing is rendered until a caller
 * invokes an entry's make pointer.
 */
#include "tools/synth/Catalogue.h"

#include "tools/synth/Effects.h"
#include "tools/synth/Tracks.h"

namespace synth {

std::span<const ClipRecipe> Catalogue() {
  // Static storage keeps the returned span valid after the call; an automatic array would leave it
  // dangling.
  static const ClipRecipe kClips[] = {
      {"button", ButtonEffect},
      {"bounce", BounceEffect},
      {"dominoFall", DominoFallEffect},
      {"collectCoin", CollectCoinEffect},
      {"passedOnePack", PassedOnePackEffect},
      {"completedLevel", CompletedLevelEffect},
      {"levelFailed", LevelFailedEffect},
      {"rewarded", RewardedEffect},
      {"tick", TickEffect},
      {"unlock", UnlockEffect},
      {"background_green", BackgroundGreen},
      {"background_blue", BackgroundBlue},
      {"background_gray", BackgroundGray},
      {"background_yellow", BackgroundYellow},
      {"background_red", BackgroundRed},
  };
  return kClips;
}

}  // namespace synth
