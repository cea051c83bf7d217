#pragma once
// Mixes the notes of one music loop and renders it so that its end runs into its start without a seam.
#include "tools/synth/Instruments.h"

namespace synth {

struct LoopSettings {
  double bpm = 120;
  int beatsPerBar = 4;
  int bars = 8;
  float reverbRoom = 0.7f;
  float reverbDamp = 0.4f;
  float reverbWet = 1.0f;
  double delayBeats = 0.75;   ///< echo time, in beats
  float delayFeedback = 0.35f;
  float delayWet = 0.6f;
};

class LoopMixer {
 public:
  explicit LoopMixer(const LoopSettings& settings);

  double BeatSeconds() const { return 60.0 / settings_.bpm; }
  int LoopFrames() const { return loopFrames_; }
  int BeatFrame(double beat) const;

  /// Places a rendered note at `beat` (from the loop start); `pan` -1 left .. 1 right; the sends
  /// are the amounts that go to the reverb and the echo besides the dry signal.
  void Add(const Mono& note, double beat, float gain, float pan, float reverb = 0, float delay = 0);

  /// Stereo loop of exactly the loop's bars. Everything that rings past the end (note releases,
  /// echoes, reverb) is rendered on and folded back onto the start, as it would sound in the second
  /// round of the loop; the result is then limited softly and set to peak at `peakDb`.
  Sound Render(float peakDb);

 private:
  LoopSettings settings_;
  int loopFrames_;
  int tailFrames_;
  std::vector<float> left_, right_, reverbSend_, delaySend_;
};

}  // namespace synth
