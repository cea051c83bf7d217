/*
 * Generates and shapes signals sample by sample, then levels whole sounds. The filters, delay and
 * reverb carry state between Process calls, so samples must arrive in order and each signal needs
 * its own object. The whole-sound tools edit interleaved samples in place and measure the peak as
 * it then stands, so their order affects the result.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

uint64_t Rng::Next() {
  // splitmix64: tiny, well mixed, and identical on every compiler.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result stays just under 1.
float Rng::Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

float Rng::Bipolar() { return Unit() * 2.0f - 1.0f; }

float Adsr::At(float t, float gate) const {
  if (t < 0) return 0;
  auto held = [&](float u) {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0f + (sustain - 1.0f) * (u / decay);
    return sustain;
  };
  if (t < gate) return held(t);
  // The release starts from the level reached at the gate, not from sustain, so short notes do not
  // jump: attack 0.01 with gate 0.005 falls from 0.5.
  const float fromLevel = held(gate);
  const float u = t - gate;
  if (u >= release) return 0;
  // Quadratic release: quiet tails without the audible corner a linear ramp has at its end.
  const float r = 1.0f - u / release;
  return fromLevel * r * r;
}

namespace {
struct Rbj {
  double w, cosw, alpha;
  Rbj(double hz, double q) {
    // The cap keeps w at or below 0.9 pi, short of Nyquist, where the sine and with it alpha would
    // reach zero.
    w = kTau * std::min(hz, kSampleRate * 0.45) / kSampleRate;
    cosw = std::cos(w);
    alpha = std::sin(w) / (2.0 * q);
  }
};
}  // namespace

Biquad Biquad::Lowpass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1 + r.alpha;
  Biquad f;
  f.b0_ = (1 - r.cosw) / 2 / a0;
  f.b1_ = (1 - r.cosw) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * r.cosw / a0;
  f.a2_ = (1 - r.alpha) / a0;
  return f;
}

Biquad Biquad::Highpass(double hz, double q) {
  const Rbj r(hz, q);
  const double a0 = 1 + r.alpha;
  Biquad f;
  f.b0_ = (1 + r.cosw) / 2 / a0;
  f.b1_ = -(1 + r.cosw) / a0;
  f.b2_ = f.b0_;
  f.a1_ = -2 * r.cosw / a0;
  f.a2_ = (1 - r.alpha) / a0;
  return f;
}

Biquad Biquad::Bandpass(double hz, double q) {
  // Constant 0 dB peak gain, so a sharper band does not get louder.
  const Rbj r(hz, q);
  const double a0 = 1 + r.alpha;
  Biquad f;
  f.b0_ = r.alpha / a0;
  f.b1_ = 0;
  f.b2_ = -r.alpha / a0;
  f.a1_ = -2 * r.cosw / a0;
  f.a2_ = (1 - r.alpha) / a0;
  return f;
}

float Biquad::Process(float x) {
  // The history holds plain past inputs and outputs, not coefficient products, which lets Retune
  // swap coefficients mid-signal.
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void Biquad::Retune(const Biquad& other) {
  b0_ = other.b0_;
  b1_ = other.b1_;
  b2_ = other.b2_;
  a1_ = other.a1_;
  a2_ = other.a2_;
}

OnePoleLowpass::OnePoleLowpass(double hz) { SetCutoff(hz); }

// The share of the remaining gap closed per sample: 0 Hz freezes the output, high cutoffs approach
// 1 and follow the input.
void OnePoleLowpass::SetCutoff(double hz) { a_ = 1.0 - std::exp(-kTau * hz / kSampleRate); }

float OnePoleLowpass::Process(float x) {
  y_ += a_ * (x - y_);
  return static_cast<float>(y_);
}

namespace {
// Correction for a jump at phase 0, spread over one sample on either side. It rises to 1 just
// before the wrap and restarts at -1 after it, so a saw passes through 0 there instead of leaping
// from 1 to -1.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float SawBlep(double phase, double dt) {
  return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, dt));
}

float SquareBlep(double phase, double dt) {
  double v = phase < 0.5 ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
  return static_cast<float>(v);
}

// Room 0..1 maps to feedback 0.7..0.98; staying below 1 makes the tail die away.
Reverb::Reverb(float room, float damp) : feedback_(0.7f + 0.28f * room), damp_(damp) {
  // Mutually prime lengths (tuned at 44.1 kHz) keep the echoes from lining up into a pitch.
  static const int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int kAllpass[] = {556, 441, 341, 225};
  constexpr int kSpread = 23;
  for (int n : kCombs) {
    combsL_.push_back({std::vector<float>(n, 0.0f), 0, 0});
    combsR_.push_back({std::vector<float>(n + kSpread, 0.0f), 0, 0});
  }
  for (int n : kAllpass) {
    allpassL_.push_back({std::vector<float>(n, 0.0f), 0});
    allpassR_.push_back({std::vector<float>(n + kSpread, 0.0f), 0});
  }
}

float Reverb::RunComb(Comb& c, float in, float feedback, float damp) {
  // Reading before writing makes the delay exactly one buffer length. The store is a lowpass
  // inside the loop, so highs fade faster on each pass.
  const float out = c.buffer[c.index];
  c.store = out * (1.0f - damp) + c.store * damp;
  c.buffer[c.index] = in + c.store * feedback;
  if (++c.index == c.buffer.size()) c.index = 0;
  return out;
}

float Reverb::RunAllpass(Allpass& a, float in) {
  // An impulse of 1 leaves as -1 at once, then as 1, 0.5, 0.25 one buffer length apart, which
  // thickens the comb echoes.
  const float buffered = a.buffer[a.index];
  const float out = buffered - in;
  a.buffer[a.index] = in + buffered * 0.5f;
  if (++a.index == a.buffer.size()) a.index = 0;
  return out;
}

void Reverb::Process(float in, float& outL, float& outR) {
  const float x = in * 0.015f;  // the combs sum eight loud copies
  float l = 0, r = 0;
  for (auto& c : combsL_) l += RunComb(c, x, feedback_, damp_);
  for (auto& c : combsR_) r += RunComb(c, x, feedback_, damp_);
  for (auto& a : allpassL_) l = RunAllpass(a, l);
  for (auto& a : allpassR_) r = RunAllpass(a, r);
  outL = l;
  outR = r;
}

PingPongDelay::PingPongDelay(double seconds, float feedback, double toneHz)
    : left_(static_cast<std::size_t>(Frames(seconds)), 0.0f),
      right_(left_.size(), 0.0f),
      feedback_(feedback),
      toneL_(toneHz),
      toneR_(toneHz) {}

void PingPongDelay::Process(float in, float& outL, float& outR) {
  // Both sides are read before either is written. Tone filtering aside, an input of 1 returns left
  // after one delay, right after two at feedback, left after three at feedback squared.
  const float l = left_[index_];
  const float r = right_[index_];
  // The input enters on the left only; each side feeds the other, so echoes alternate.
  left_[index_] = toneL_.Process(in + r * feedback_);
  right_[index_] = toneR_.Process(l * feedback_);
  if (++index_ == left_.size()) index_ = 0;
  outL = l;
  outR = r;
}

float SoftClip(float x, float knee) {
  const float a = std::fabs(x);
  if (a <= knee) return x;
  // The curve leaves the knee with slope 1, so there is no corner: knee 0.5 and input 1 give about
  // 0.88.
  const float range = 1.0f - knee;
  const float bent = knee + range * std::tanh((a - knee) / range);
  return std::copysign(bent, x);
}

float Peak(const Sound& sound) {
  float peak = 0;
  for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

void NormalizePeak(Sound& sound, float dbfs) {
  const float peak = Peak(sound);
  if (peak <= 0) return;
  // A target of -3 dB is about 0.708, so a peak of 0.5 gets a gain near 1.42.
  const float gain = std::pow(10.0f, dbfs / 20.0f) / peak;
  for (float& s : sound.samples) s *= gain;
}

void FadeEdges(Sound& sound, double inSeconds, double outSeconds) {
  const std::size_t frames = sound.frames();
  // Both lengths are capped at the sound's own, so on a short sound the fades overlap and
  // multiply. A zero length skips its loop and the division in it.
  const auto fadeIn = std::min<std::size_t>(static_cast<std::size_t>(Frames(inSeconds)), frames);
  const auto fadeOut = std::min<std::size_t>(static_cast<std::size_t>(Frames(outSeconds)), frames);
  const auto ch = static_cast<std::size_t>(sound.channels);
  for (std::size_t i = 0; i < fadeIn; ++i) {
    const float g = 0.5f - 0.5f * static_cast<float>(std::cos(kTau * 0.5 * i / fadeIn));
    for (std::size_t c = 0; c < ch; ++c) sound.samples[i * ch + c] *= g;
  }
  for (std::size_t i = 0; i < fadeOut; ++i) {
    // i counts back from the last frame, which ends at exactly zero.
    const float g = 0.5f - 0.5f * static_cast<float>(std::cos(kTau * 0.5 * i / fadeOut));
    const std::size_t f = frames - 1 - i;
    for (std::size_t c = 0; c < ch; ++c) sound.samples[f * ch + c] *= g;
  }
}

void TrimTail(Sound& sound, float thresholdDb) {
  // The threshold is relative to the sound's own peak: -60 dB means a thousandth of it. In a
  // silent sound no sample exceeds it, so only the first frame and the margin remain.
  const float threshold = Peak(sound) * std::pow(10.0f, thresholdDb / 20.0f);
  const auto ch = static_cast<std::size_t>(sound.channels);
  std::size_t last = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i)
    if (std::fabs(sound.samples[i]) > threshold) last = i / ch;
  const std::size_t keep = std::min(sound.frames(), last + 1 + static_cast<std::size_t>(Frames(0.02)));
  sound.samples.resize(keep * ch);
}

}  // namespace synth
