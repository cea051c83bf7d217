#pragma once
// One sound of the game's vocabulary: an authored clip that may be missing.
#include "platform/audio/AudioClip.h"

namespace Tarquel {

class SoundClip {
 public:
  /// The clip to play; none (or an empty clip) plays nothing.
  platform::AudioClipPtr audioClip;

  const platform::AudioClipPtr& AudioClip() const { return audioClip; }
};

}  // namespace Tarquel
