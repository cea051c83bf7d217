#include "tools/synth/LoopMixer.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
// Long enough for the echo and the reverb to fall below -80 dB, so folding leaves no step behind.
constexpr double kTailSeconds = 8.0;
}  // namespace

LoopMixer::LoopMixer(const LoopSettings& settings)
    : settings_(settings),
      loopFrames_(Frames(60.0 / settings.bpm * settings.beatsPerBar * settings.bars)),
      tailFrames_(Frames(kTailSeconds)),
      left_(static_cast<std::size_t>(loopFrames_ + tailFrames_), 0.0f),
      right_(left_.size(), 0.0f),
      reverbSend_(left_.size(), 0.0f),
      delaySend_(left_.size(), 0.0f) {}

int LoopMixer::BeatFrame(double beat) const { return Frames(beat * BeatSeconds()); }

void LoopMixer::Add(const Mono& note, double beat, float gain, float pan, float reverb, float delay) {
  const int start = BeatFrame(beat);
  // Constant-power pan: a note keeps its loudness wherever it sits.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kTau / 8.0;
  const auto gl = static_cast<float>(std::cos(angle)) * gain;
  const auto gr = static_cast<float>(std::sin(angle)) * gain;
  for (std::size_t i = 0; i < note.size(); ++i) {
    const std::size_t f = static_cast<std::size_t>(start) + i;
    if (f >= left_.size()) break;  // beyond the tail: already below audibility
    const float s = note[i];
    left_[f] += s * gl;
    right_[f] += s * gr;
    reverbSend_[f] += s * gain * reverb;
    delaySend_[f] += s * gain * delay;
  }
}

Sound LoopMixer::Render(float peakDb) {
  const std::size_t total = left_.size();
  Reverb reverb(settings_.reverbRoom, settings_.reverbDamp);
  PingPongDelay delay(settings_.delayBeats * BeatSeconds(), settings_.delayFeedback, 4500.0);
  std::vector<float> outL(total), outR(total);
  for (std::size_t i = 0; i < total; ++i) {
    float rl, rr, dl, dr;
    // The echoes are also sent to the reverb, so they sit in the same room as the dry notes.
    delay.Process(delaySend_[i], dl, dr);
    reverb.Process(reverbSend_[i] + 0.3f * (dl + dr), rl, rr);
    outL[i] = left_[i] + settings_.reverbWet * rl + settings_.delayWet * dl;
    outR[i] = right_[i] + settings_.reverbWet * rr + settings_.delayWet * dr;
  }

  const auto loop = static_cast<std::size_t>(loopFrames_);
  std::vector<double> foldL(loop, 0.0), foldR(loop, 0.0);
  for (std::size_t i = 0; i < total; ++i) {
    foldL[i % loop] += outL[i];
    foldR[i % loop] += outR[i];
  }

  // Exact mean removal keeps the loop periodic; a high-pass filter would not.
  double meanL = 0, meanR = 0;
  for (std::size_t i = 0; i < loop; ++i) {
    meanL += foldL[i];
    meanR += foldR[i];
  }
  meanL /= static_cast<double>(loop);
  meanR /= static_cast<double>(loop);

  Sound sound;
  sound.channels = 2;
  sound.samples.resize(loop * 2);
  for (std::size_t i = 0; i < loop; ++i) {
    sound.samples[2 * i] = static_cast<float>(foldL[i] - meanL);
    sound.samples[2 * i + 1] = static_cast<float>(foldR[i] - meanR);
  }
  // Limiting sample by sample has no memory, so the loop stays periodic through it.
  NormalizePeak(sound, 0.0f);
  for (float& s : sound.samples) s = SoftClip(s, 0.6f);
  NormalizePeak(sound, peakDb);

  // Start on the quietest frame of the few milliseconds before the downbeat: that stretch holds only
  // ringing tails, so the seam falls in smooth sound, not on an attack, and a player that does not
  // loop gaplessly starts and ends near zero. The downbeat comes at most 5 ms into the file.
  const std::size_t frames = sound.frames();
  const std::size_t from = frames - static_cast<std::size_t>(Frames(0.005));
  const std::size_t to = frames - static_cast<std::size_t>(Frames(0.0005));
  std::size_t best = from;
  float bestLevel = 10.0f;
  for (std::size_t i = from; i < to; ++i) {
    const float level = std::fabs(sound.samples[2 * i]) + std::fabs(sound.samples[2 * i + 1]);
    if (level < bestLevel) {
      bestLevel = level;
      best = i;
    }
  }
  std::rotate(sound.samples.begin(), sound.samples.begin() + static_cast<std::ptrdiff_t>(2 * best),
              sound.samples.end());
  return sound;
}

}  // namespace synth
