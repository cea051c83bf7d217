#pragma once
// Small signal-processing pieces the instruments and the mixdown are built from.
#include <cstdint>
#include <vector>

#include "tools/synth/Sound.h"

namespace synth {

inline constexpr double kTau = 6.283185307179586;

/// Frequency of a MIDI note number (69 = A4 = 440 Hz), equal temperament.
double NoteHz(double midi);
/// Frames in `seconds` at kSampleRate, rounded.
int Frames(double seconds);

/// Deterministic noise: the same seed always gives the same sequence on every platform.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  /// Uniform in -1..1.
  float Bipolar();
  /// Uniform in 0..1.
  float Unit();

 private:
  uint64_t state_;
};

/// Attack, decay, sustain level, release; times in seconds. The release starts at the gate end.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.2f;

  /// Level at time `t` after the note on, for a note held `gate` seconds.
  float At(float t, float gate) const;
  /// How long the note sounds at all: gate plus release.
  float Length(float gate) const { return gate + release; }
};

/// RBJ biquad; the filters keep their state, so one object filters one signal.
class Biquad {
 public:
  static Biquad Lowpass(double hz, double q = 0.7071);
  static Biquad Highpass(double hz, double q = 0.7071);
  static Biquad Bandpass(double hz, double q);
  float Process(float x);
  /// Takes the coefficients of `other` and keeps this filter's state (sweeps without clicks).
  void Retune(const Biquad& other);

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

class OnePoleLowpass {
 public:
  explicit OnePoleLowpass(double hz);
  void SetCutoff(double hz);
  float Process(float x);

 private:
  double a_ = 0, y_ = 0;
};

/// Band-limited sawtooth by polyBLEP; `phase` in 0..1, `dt` = frequency / sample rate.
float SawBlep(double phase, double dt);
/// Band-limited square (pulse of width 0.5) by polyBLEP.
float SquareBlep(double phase, double dt);

/// Stereo reverb after the classic parallel-comb / series-allpass layout, with its left and right
/// delays spread apart so that a mono send comes back wide.
class Reverb {
 public:
  /// `room` 0..1 sets the decay, `damp` 0..1 the darkening of the tail.
  Reverb(float room, float damp);
  void Process(float in, float& outL, float& outR);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0;
  };
  struct Allpass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };
  static float RunComb(Comb& c, float in, float feedback, float damp);
  static float RunAllpass(Allpass& a, float in);

  float feedback_;
  float damp_;
  std::vector<Comb> combsL_, combsR_;
  std::vector<Allpass> allpassL_, allpassR_;
};

/// Ping-pong feedback delay: the echo alternates between the sides.
class PingPongDelay {
 public:
  PingPongDelay(double seconds, float feedback, double toneHz);
  void Process(float in, float& outL, float& outR);

 private:
  std::vector<float> left_, right_;
  std::size_t index_ = 0;
  float feedback_;
  OnePoleLowpass toneL_, toneR_;
};

/// Transparent below `knee`, then bends smoothly towards 1 and never passes it.
float SoftClip(float x, float knee);

/// Largest absolute sample.
float Peak(const Sound& sound);
/// Scales so the peak sits at `dbfs` (a silent sound is left alone).
void NormalizePeak(Sound& sound, float dbfs);
/// Raised-cosine fades over the first `inSeconds` and the last `outSeconds`.
void FadeEdges(Sound& sound, double inSeconds, double outSeconds);
/// Drops the end once everything after it stays below `thresholdDb` (keeps a short margin).
void TrimTail(Sound& sound, float thresholdDb);

}  // namespace synth
