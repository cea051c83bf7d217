/*
 * Computes single notes sample by sample into fresh mono buffers, and sums such buffers into a
 * longer one. Struck and plucked voices size their buffer from a decay time; held voices take a
 * gate time and let an envelope object set both length and level. Noise and random start phases
 * are drawn from the caller's generator, passed by reference, so the order in which voices are
 * rendered decides which random values each one gets. Filters and phases are local to a call, so
 * nothing else carries over from note to note.
 */
#include "tools/synth/Instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Every voice begins with a few milliseconds of ramp, so no onset is a step.
constexpr float kOnsetRamp = 0.002f;

// The first sample gets exactly 0, at 1 ms the gain is 0.5, and from 2 ms (about 88 frames) it
// stays at 1. Voices shaped by an attack envelope of their own do without it.
float Onset(float t) { return t < kOnsetRamp ? t / kOnsetRamp : 1.0f; }

}  // namespace

Mono Marimba(double hz, float velocity, float decaySeconds) {
  // Six decay times take the body down to e^-6, about 0.0025 of its start, so cutting the buffer
  // there leaves only a tiny step. The default 0.45 s gives 2.7 s of sound.
  const float length = decaySeconds * 6.0f;
  Mono out(static_cast<std::size_t>(Frames(length)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float index = 2.2f * std::exp(-t / 0.012f);
    const double mod = index * std::sin(kTau * 4.0 * hz * t);
    // A quiet partial at ten times the pitch gives the wooden knock of the mallet.
    const float knock = 0.05f * std::exp(-t / 0.004f) * static_cast<float>(std::sin(kTau * 9.9 * hz * t));
    const float body = static_cast<float>(std::sin(kTau * hz * t + mod));
    out[i] = velocity * Onset(t) * (body * std::exp(-t / decaySeconds) + knock);
  }
  return out;
}

Mono Bell(double hz, float velocity, float decaySeconds) {
  const float length = decaySeconds * 5.0f;
  Mono out(static_cast<std::size_t>(Frames(length)));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The index closes five times faster than the loudness. With a decay of 1 s, after 0.2 s it
    // has dropped from 1.2 to 0.44 while the level is still 0.82, so the metallic partials go
    // first.
    const float index = 1.2f * std::exp(-t / (decaySeconds * 0.2f));
    const double mod = index * std::sin(kTau * 3.5 * hz * t);
    const float tone = static_cast<float>(std::sin(kTau * hz * t + mod));
    const float octave = 0.25f * std::exp(-t / (decaySeconds * 0.5f)) * static_cast<float>(std::sin(kTau * 2.0 * hz * t));
    out[i] = velocity * Onset(t) * std::exp(-t / decaySeconds) * (tone + octave);
  }
  return out;
}

Mono EPiano(double hz, float gateSeconds, float velocity) {
  const Adsr env{0.002f, 0.8f, 0.35f, 0.35f};
  Mono out(static_cast<std::size_t>(Frames(env.Length(gateSeconds))));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The index starts at 1.5 and settles at 0.3 rather than 0, so a held note keeps some
    // overtones. The modulator runs at the note's own pitch, which keeps the partials of the body
    // harmonic.
    const float index = 0.3f + 1.2f * std::exp(-t / 0.25f);
    const double mod = index * std::sin(kTau * hz * t);
    const float body = static_cast<float>(std::sin(kTau * hz * t + mod));
    const float tine = 0.12f * std::exp(-t / 0.03f) * static_cast<float>(std::sin(kTau * 14.0 * hz * t));
    out[i] = velocity * env.At(t, gateSeconds) * (body + tine);
  }
  return out;
}

Mono Pad(double hz, float gateSeconds, float velocity, float cutoffHz, Rng& rng) {
  const Adsr env{0.7f, 0.8f, 0.8f, 1.4f};
  Mono out(static_cast<std::size_t>(Frames(env.Length(gateSeconds))));
  const double detune[3] = {-0.11, 0.0, 0.12};  // semitones
  double phase[3];
  for (double& p : phase) p = rng.Unit();  // free-running oscillators: no phase-locked thump
  // Two filters in series fall off twice as steeply as one. Each holds its own state, so they
  // cannot be merged into a single object called twice.
  auto lowA = Biquad::Lowpass(cutoffHz, 0.6);
  auto lowB = Biquad::Lowpass(cutoffHz, 0.6);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    float sum = 0;
    for (int v = 0; v < 3; ++v) {
      // The upper voice at 0.12 semitones is a factor of 2^0.01: for 440 Hz it runs at about 443.1
      // Hz and beats against the middle one some three times a second.
      const double f = hz * std::pow(2.0, detune[v] / 12.0);
      const double dt = f / kSampleRate;
      sum += SawBlep(phase[v], dt);
      phase[v] += dt;
      if (phase[v] >= 1.0) phase[v] -= 1.0;
    }
    out[i] = velocity * env.At(t, gateSeconds) * lowB.Process(lowA.Process(sum / 3.0f));
  }
  return out;
}

Mono Pluck(double hz, float velocity, float decaySeconds, float brightness, Rng& rng) {
  // At 440 Hz the period is 100.23 frames, split into 100 whole frames and a fraction of 0.23. The
  // pitch must be positive and no higher than the sample rate, because a whole part of 0 would
  // make the modulo in the loop undefined.
  const double period = kSampleRate / hz;
  const auto n = static_cast<std::size_t>(period);
  const float frac = static_cast<float>(period - static_cast<double>(n));
  std::vector<float> line(n + 2);
  // The pick: filtered noise, darker for a softer string.
  OnePoleLowpass pick(800.0 + 7000.0 * brightness);
  for (float& s : line) s = pick.Process(rng.Bipolar());
  // The loop filter weakens a constant offset less than any tone, so an offset in the noise would
  // outlast the note. It is taken out before the string starts.
  float mean = 0;
  for (float s : line) mean += s;
  mean /= static_cast<float>(line.size());
  for (float& s : line) s -= mean;

  // Loss per round trip chosen so the string falls by 60 dB in about 1.5 x decaySeconds.
  const float perSample = std::pow(0.001f, 1.0f / (1.5f * decaySeconds * kSampleRate));
  // The loss is applied once per trip, so the per-sample factor is raised to the period. A 440 Hz
  // note with a decay of 0.5 s keeps about 0.979 each time round; a lower note makes fewer trips
  // and loses more on each.
  const float loss = std::pow(perSample, static_cast<float>(period));
  const float blend = 0.35f + 0.15f * brightness;
  Mono out(static_cast<std::size_t>(Frames(decaySeconds * 1.6f)));
  std::size_t pos = 0;
  float previous = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float a = line[pos];
    const float b = line[(pos + 1) % line.size()];
    // Linear read between two taps gives the fractional part of the period (the tuning).
    const float sample = a + (b - a) * frac;
    const float filtered = (sample * (1.0f - blend) + previous * blend) * loss;
    previous = sample;
    line[pos] = filtered;
    pos = (pos + 1) % n;
    const float t = static_cast<float>(i) / kSampleRate;
    out[i] = velocity * Onset(t) * sample;
  }
  return out;
}

Mono Bass(double hz, float gateSeconds, float velocity, float brightness) {
  const Adsr env{0.004f, 0.25f, 0.6f, 0.12f};
  Mono out(static_cast<std::size_t>(Frames(env.Length(gateSeconds))));
  // These starting coefficients are replaced at frame 0, before the first sample is filtered. The
  // sweep runs from hz * (1.5 + 6 * brightness) down towards hz * 1.5: a 98 Hz note at brightness
  // 0.5 goes from 441 Hz to 147 Hz, and at brightness 0 the cutoff stands still.
  auto low = Biquad::Lowpass(200.0, 0.8);
  double phase = 0;
  const double dt = hz / kSampleRate;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // New coefficients every 32 frames are smooth enough for a sweep.
    if (i % 32 == 0) low.Retune(Biquad::Lowpass(hz * (1.5 + 6.0 * brightness * std::exp(-t / 0.08)), 0.8));
    const float saw = SawBlep(phase, dt);
    const float sine = static_cast<float>(std::sin(kTau * phase));
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    out[i] = velocity * env.At(t, gateSeconds) * (0.8f * sine + 0.35f * low.Process(saw));
  }
  return out;
}

Mono Whistle(double hz, float gateSeconds, float velocity, Rng& rng) {
  const Adsr env{0.04f, 0.1f, 0.85f, 0.12f};
  Mono out(static_cast<std::size_t>(Frames(env.Length(gateSeconds))));
  auto breath = Biquad::Bandpass(hz * 2.0, 2.0);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Vibrato comes in after the note has settled, as a player would add it.
    const float depth = 0.004f * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
    const double f = hz * (1.0 + depth * std::sin(kTau * 5.5 * t));
    // The pitch varies, so the phase is summed step by step. Taking sin(kTau * f * t) instead
    // would make the vibrato swing wider the longer the note lasts.
    phase += f / kSampleRate;
    if (phase >= 1.0) phase -= 1.0;
    const float tone = static_cast<float>(std::sin(kTau * phase) + 0.08 * std::sin(2 * kTau * phase));
    out[i] = velocity * env.At(t, gateSeconds) * (tone + 0.12f * breath.Process(rng.Bipolar()));
  }
  return out;
}

Mono Blip(double hz, float gateSeconds, float velocity, float cutoffHz) {
  const Adsr env{0.003f, 0.12f, 0.3f, 0.08f};
  Mono out(static_cast<std::size_t>(Frames(env.Length(gateSeconds))));
  double phase = 0;
  const double dt = hz / kSampleRate;
  auto low = Biquad::Lowpass(cutoffHz, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The cutoff sinks from hz + cutoffHz towards hz, so the fundamental is never left far above
    // it. For 440 Hz and 1600 Hz it starts at 2040 Hz and is near 1029 Hz after 70 ms.
    if (i % 32 == 0) low.Retune(Biquad::Lowpass(hz + cutoffHz * std::exp(-t / 0.07f), 1.2));
    const float sq = SquareBlep(phase, dt);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    out[i] = velocity * env.At(t, gateSeconds) * low.Process(sq) * 0.7f;
  }
  return out;
}

Mono Kick(float velocity, float pitchHz) {
  Mono out(static_cast<std::size_t>(Frames(0.45)));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The pitch drop makes the punch: with the default 52 Hz it starts at 142 Hz and is near 85 Hz
    // after 30 ms.
    const double f = pitchHz + 90.0 * std::exp(-t / 0.03);
    phase += f / kSampleRate;
    // The exponential alone would still be at 0.06 when the buffer ends and would click; the
    // linear factor brings it to zero there.
    const float amp = std::exp(-t / 0.16f) * (1.0f - t / 0.45f);
    out[i] = velocity * Onset(t) * amp * static_cast<float>(std::sin(kTau * phase));
  }
  return out;
}

Mono Snare(float velocity, Rng& rng) {
  Mono out(static_cast<std::size_t>(Frames(0.3)));
  auto band = Biquad::Bandpass(3000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const float noise = band.Process(rng.Bipolar()) * std::exp(-t / 0.06f);
    const float tone = 0.5f * std::exp(-t / 0.04f) * static_cast<float>(std::sin(kTau * 185.0 * t));
    // The linear fade closes noise and tone together at the end of the 0.3 s buffer.
    out[i] = velocity * Onset(t) * (noise * 1.6f + tone) * (1.0f - t / 0.3f);
  }
  return out;
}

Mono Hat(float velocity, float decaySeconds, Rng& rng) {
  Mono out(static_cast<std::size_t>(Frames(decaySeconds * 6.0f)));
  auto high = Biquad::Highpass(7000.0, 0.7);
  auto high2 = Biquad::Highpass(7000.0, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Measured against the buffer size instead of a fixed time, so the fade reaches the end for
    // whatever decay is asked for.
    const float fall = 1.0f - static_cast<float>(i) / static_cast<float>(out.size());
    out[i] = velocity * Onset(t) * high2.Process(high.Process(rng.Bipolar())) * std::exp(-t / decaySeconds) * fall;
  }
  return out;
}

Mono Shaker(float velocity, Rng& rng) {
  const float length = 0.12f;
  Mono out(static_cast<std::size_t>(Frames(length)));
  auto band = Biquad::Bandpass(6500.0, 1.2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // A swell and fall: the beads hit the shell over a few milliseconds, not at once.
    const float env = std::sin(3.14159265f * std::pow(t / length, 0.6f));
    // Squaring softens both ends of the swell, which starts at zero and so needs no onset ramp.
    // The exponent 0.6 puts the peak at about 38 ms of the 120 ms, giving a quick rise and a
    // longer fall.
    out[i] = velocity * band.Process(rng.Bipolar()) * env * env * 1.8f;
  }
  return out;
}

Mono Clap(float velocity, Rng& rng) {
  Mono out(static_cast<std::size_t>(Frames(0.25)));
  auto band = Biquad::Bandpass(1300.0, 1.1);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // Three quick hands, then the room.
    float env = std::exp(-t / 0.05f) * 0.6f;
    // Each hit falls from 1 to 0 in 10 ms and the louder of hit and room wins. At 16 ms the second
    // hit gives 0.5 against 0.44 for the room, so the hit is heard.
    for (float hit : {0.0f, 0.011f, 0.022f})
      if (t >= hit && t < hit + 0.01f) env = std::max(env, 1.0f - (t - hit) / 0.01f);
    out[i] = velocity * Onset(t) * band.Process(rng.Bipolar()) * env * 2.2f * (1.0f - t / 0.25f);
  }
  return out;
}

// A negative start is moved to 0, so the clip is shifted and not trimmed. Samples add to what is
// there and may pass 1, as no limiting is done here. With 120 frames in `dst`, 50 in `src` and
// `at` 100, the result has 150 frames, 20 of them overlapping. The two buffers must be different
// objects, since growing one would change the other's size during the loop.
void MixInto(Mono& dst, const Mono& src, int at, float gain) {
  if (at < 0) at = 0;
  const auto start = static_cast<std::size_t>(at);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

}  // namespace synth
