#pragma once
// Shared by the audio tests: the dummy output driver and clips made in memory.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio_test {

/// CTest sets the dummy driver; this covers running the test binary by hand.
inline void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

/// A quiet sine long enough to be still playing while a test looks at it.
inline platform::AudioClipPtr LongTone(double seconds = 5.0) {
  std::vector<int16_t> samples(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(3000.0 * std::sin(6.283185307 * 440.0 * static_cast<double>(i) / 22050.0));
  return platform::AudioClip::FromSamples("tone", samples, 1, 22050).value();
}

}  // namespace audio_test
