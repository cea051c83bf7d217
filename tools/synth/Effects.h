#pragma once
// The short sound effects of the game, mono, each under a second and a half.
#include "tools/synth/Sound.h"

namespace synth {

Sound ButtonEffect();          ///< soft pop tuned to C6, 0.12 s
Sound BounceEffect();          ///< rubbery thud falling from A3, 0.25 s
Sound DominoFallEffect();      ///< wooden click: band-passed noise and two body modes, 0.09 s
Sound CollectCoinEffect();     ///< two-note chime B5 then E6
Sound PassedOnePackEffect();   ///< rising marimba arpeggio C5 E5 G5 C6
Sound CompletedLevelEffect();  ///< arpeggio into a C major bell chord
Sound LevelFailedEffect();     ///< gentle falling G4 E4 C4 with a last droop
Sound RewardedEffect();        ///< tiny bright tink (repeated by the coin counters)
Sound TickEffect();            ///< very short wooden tick
Sound UnlockEffect();          ///< filtered whoosh rising into a sparkle of bells

}  // namespace synth
