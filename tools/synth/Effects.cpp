/*
 * Renders short mono game sounds by summing damped sines, frequency-modulated tones, filtered
 * noise and instrument notes into a sample buffer. Some buffers then pass through WithRoom for a
 * reverb tail, and Finish turns the result into a Sound. Each noise-based effect seeds its own
 * generator with a constant, so its output does not depend on which effects ran before it.
 */
#include "tools/synth/Effects.h"

#include <cmath>

#include "tools/synth/Instruments.h"

namespace synth {
namespace {

// About 0.708 of full scale.
constexpr float kEffectPeakDb = -3.0f;

/// Sends the dry effect through a small room and folds the stereo reverb back to mono.
Mono WithRoom(const Mono& dry, float wet, float room, double extraSeconds) {
  Reverb reverb(room, 0.5f);
  // The extra time is fed with silence so the reverb can ring on after the dry sound ends.
  Mono out(dry.size() + static_cast<std::size_t>(Frames(extraSeconds)), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float x = i < dry.size() ? dry[i] : 0.0f;
    float l, r;
    reverb.Process(x, l, r);
    out[i] = x + wet * 0.5f * (l + r);
  }
  return out;
}

/// Every effect ends the same way: no step at either edge, no silent tail, the same peak level.
Sound Finish(Mono samples, double maxSeconds, double fadeOutSeconds) {
  Sound sound;
  sound.channels = 1;
  sound.samples = std::move(samples);
  // The order matters: trimming and capping come first so the fade lands on the real end, and
  // normalizing comes last because the earlier steps may remove or lower the loudest sample.
  TrimTail(sound, -60.0f);
  if (sound.seconds() > maxSeconds) sound.samples.resize(static_cast<std::size_t>(Frames(maxSeconds)));
  FadeEdges(sound, 0.001, fadeOutSeconds);
  NormalizePeak(sound, kEffectPeakDb);
  return sound;
}

/// A damped sine: the resonance of a small wooden or plastic body.
void AddMode(Mono& out, double hz, float decaySeconds, float gain, int at = 0) {
  // Time counts from the hit, so the sine starts at zero there and adds no step. After
  // decaySeconds the level is down to about 37 percent.
  for (std::size_t i = 0; i + static_cast<std::size_t>(at) < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    out[i + static_cast<std::size_t>(at)] += gain * std::exp(-t / decaySeconds) * static_cast<float>(std::sin(kTau * hz * t));
  }
}

/// A burst of band-passed noise: the contact itself.
void AddNoiseBurst(Mono& out, Rng& rng, double hz, double q, float decaySeconds, float gain, int at = 0) {
  // The filter starts fresh for each burst, but the generator is shared: a second burst continues
  // the sequence and differs from the first. Adding a burst or changing the buffer length
  // therefore alters later ones.
  auto band = Biquad::Bandpass(hz, q);
  for (std::size_t i = 0; i + static_cast<std::size_t>(at) < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    out[i + static_cast<std::size_t>(at)] += gain * std::exp(-t / decaySeconds) * band.Process(rng.Bipolar());
  }
}

/// Takes the hiss off noise-based contacts: phone speakers make the top octave sound harsh.
void Soften(Mono& out, double hz) {
  auto low = Biquad::Lowpass(hz);
  for (float& s : out) s = low.Process(s);
}

}  // namespace

Sound ButtonEffect() {
  Rng rng(0xB077);
  Mono out(static_cast<std::size_t>(Frames(0.12)), 0.0f);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The pitch settles from a quarter above onto C6 within 15 ms: a pop rather than a beep.
    const double hz = NoteHz(84) * (1.0 + 0.25 * std::exp(-t / 0.015));
    // The pitch moves, so phase is summed step by step; multiplying the current pitch by t would
    // bend it wrongly.
    phase += hz / kSampleRate;
    // The modulation fades faster than the tone, leaving a bright start and then nearly a pure
    // sine.
    const double mod = 0.6 * std::exp(-t / 0.01) * std::sin(kTau * 2.0 * phase);
    out[i] = std::exp(-t / 0.035f) * static_cast<float>(std::sin(kTau * phase + mod));
  }
  AddNoiseBurst(out, rng, 2500.0, 1.0, 0.002f, 0.4f);
  return Finish(std::move(out), 0.15, 0.02);
}

Sound BounceEffect() {
  Rng rng(0xB0B0);
  Mono out(static_cast<std::size_t>(Frames(0.25)), 0.0f);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const double hz = NoteHz(50) + (NoteHz(57) - NoteHz(50)) * std::exp(-t / 0.04);  // A3 down to D3
    phase += hz / kSampleRate;
    const double mod = 1.2 * std::exp(-t / 0.03) * std::sin(kTau * 1.5 * phase);
    out[i] = std::exp(-t / 0.06f) * static_cast<float>(std::sin(kTau * phase + mod));
  }
  Mono thump(out.size(), 0.0f);
  AddNoiseBurst(thump, rng, 700.0, 0.8, 0.008f, 1.2f);
  OnePoleLowpass soft(1500.0);
  // Tone and thump share one lowpass, so the contact noise loses its edge along with the body.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = soft.Process(out[i] + thump[i]);
  return Finish(std::move(out), 0.3, 0.04);
}

Sound DominoFallEffect() {
  Rng rng(0xD0D0);
  Mono out(static_cast<std::size_t>(Frames(0.09)), 0.0f);
  AddNoiseBurst(out, rng, 3200.0, 1.8, 0.005f, 1.0f);
  // These pitches are not whole-number multiples of one another, which gives a knock rather than a
  // note; the lowest rings longest.
  AddMode(out, 1850.0, 0.012f, 0.45f);
  AddMode(out, 3350.0, 0.006f, 0.25f);
  AddMode(out, 420.0, 0.018f, 0.3f);
  // The tile's far edge lands a moment after the first contact.
  AddNoiseBurst(out, rng, 2600.0, 2.0, 0.004f, 0.35f, Frames(0.022));
  AddMode(out, 1700.0, 0.01f, 0.15f, Frames(0.022));
  Soften(out, 7000.0);
  return Finish(std::move(out), 0.1, 0.02);
}

Sound CollectCoinEffect() {
  Mono dry(static_cast<std::size_t>(Frames(0.5)), 0.0f);
  const int second = Frames(0.075);
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const bool high = static_cast<int>(i) >= second;
    // Time restarts at the second note, so its decay and phase begin afresh.
    const float local = high ? t - static_cast<float>(second) / kSampleRate : t;
    const double hz = high ? NoteHz(88) : NoteHz(83);
    const float decay = high ? 0.13f : 0.05f;
    // Ratio 2 keeps the spectrum harmonic: a chime, not a bell.
    const double mod = 0.9 * std::exp(-local / 0.05) * std::sin(kTau * 2.0 * hz * local);
    float s = std::exp(-local / decay) * static_cast<float>(std::sin(kTau * hz * local + mod));
    // The first note ramps to zero over its last 200 samples, avoiding a click at the switch: 100
    // samples before it the factor is 0.5.
    if (!high && i + 200 > static_cast<std::size_t>(second)) s *= static_cast<float>(second - static_cast<int>(i)) / 200.0f;
    dry[i] = s * (local < 0.001f ? local / 0.001f : 1.0f);
  }
  return Finish(WithRoom(dry, 0.25f, 0.4f, 0.3), 0.8, 0.05);
}

Sound PassedOnePackEffect() {
  Mono dry;
  const int notes[] = {72, 76, 79, 84};
  // C5, E5, G5 and C6 start 70 ms apart.
  for (int n = 0; n < 4; ++n) MixInto(dry, Marimba(NoteHz(notes[n]), 1.0f, n == 3 ? 0.3f : 0.15f), Frames(0.07 * n), 0.6f);
  return Finish(WithRoom(dry, 0.3f, 0.5f, 0.4), 1.0, 0.08);
}

Sound CompletedLevelEffect() {
  Mono dry;
  const int run[] = {67, 72, 76, 79};
  for (int n = 0; n < 4; ++n) MixInto(dry, Marimba(NoteHz(run[n]), 1.0f, 0.15f), Frames(0.09 * n), 0.55f);
  const int chord[] = {84, 88, 91};
  // The chord lands at 360 ms, exactly where a fifth note of the 90 ms run would fall.
  for (int n : chord) MixInto(dry, Bell(NoteHz(n), 1.0f, 0.3f), Frames(0.36), 0.3f);
  MixInto(dry, Marimba(NoteHz(60), 1.0f, 0.3f), Frames(0.36), 0.4f);
  return Finish(WithRoom(dry, 0.35f, 0.6f, 0.5), 1.4, 0.25);
}

Sound LevelFailedEffect() {
  Mono dry;
  const int notes[] = {67, 64, 60};
  for (int n = 0; n < 3; ++n) {
    const bool last = n == 2;
    Mono note = EPiano(NoteHz(notes[n]), last ? 0.45f : 0.18f, 1.0f);
    if (last) {
      // The last note sinks a little, as a sigh does; resampling bends pitch and time together.
      Mono bent(note.size());
      double pos = 0;
      for (float& s : bent) {
        const auto k = static_cast<std::size_t>(pos);
        s = k + 1 < note.size() ? note[k] + (note[k + 1] - note[k]) * static_cast<float>(pos - k) : 0.0f;
        // The read step shrinks from 1 to 0.96 as the position nears half a second, then holds,
        // lowering the pitch by about 0.7 of a semitone. Reading never overtakes writing, so the
        // bent copy fits the same length.
        pos += 1.0 - 0.04 * std::min(1.0, pos / Frames(0.5));
      }
      note = std::move(bent);
    }
    MixInto(dry, note, Frames(0.24 * n), 0.5f);
  }
  OnePoleLowpass soft(2500.0);
  for (float& s : dry) s = soft.Process(s);
  return Finish(WithRoom(dry, 0.3f, 0.5f, 0.4), 1.3, 0.2);
}

Sound RewardedEffect() {
  Mono out(static_cast<std::size_t>(Frames(0.15)), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    const double hz = NoteHz(100);  // E7
    // The pitch is fixed here, so phase can come straight from t without a running sum.
    const double mod = 0.7 * std::exp(-t / 0.02) * std::sin(kTau * 2.0 * hz * t);
    out[i] = std::exp(-t / 0.035f) * static_cast<float>(std::sin(kTau * hz * t + mod));
  }
  return Finish(std::move(out), 0.2, 0.03);
}

Sound TickEffect() {
  Rng rng(0x71C);
  Mono out(static_cast<std::size_t>(Frames(0.05)), 0.0f);
  AddNoiseBurst(out, rng, 2500.0, 1.5, 0.002f, 0.8f);
  // The two modes are an octave apart and outlast the 2 ms noise click, giving the tick a faint
  // pitch.
  AddMode(out, 2200.0, 0.006f, 0.5f);
  AddMode(out, 1100.0, 0.009f, 0.3f);
  Soften(out, 7000.0);
  return Finish(std::move(out), 0.06, 0.015);
}

Sound UnlockEffect() {
  Rng rng(0x0C1C);
  Mono dry(static_cast<std::size_t>(Frames(0.4)), 0.0f);
  // A whoosh: noise through a band that sweeps upwards.
  auto band = Biquad::Bandpass(500.0, 2.0);
  for (std::size_t i = 0; i < dry.size(); ++i) {
    const float t = static_cast<float>(i) / kSampleRate;
    // The band climbs from 500 to 6000 Hz in equal ratios, passing about 1732 Hz halfway. Updating
    // every 32 samples saves work, and Retune keeps the filter history so the steps do not click.
    if (i % 32 == 0) band.Retune(Biquad::Bandpass(500.0 * std::pow(12.0, t / 0.4), 2.0));
    const float env = std::sin(3.14159265f * t / 0.4f);
    dry[i] = 0.5f * env * env * band.Process(rng.Bipolar());
  }
  const int sparkle[] = {84, 88, 91, 96};
  // The bells enter from 250 ms, as the whoosh fades; the last one coincides with the marimba
  // chord at 400 ms.
  for (int n = 0; n < 4; ++n) MixInto(dry, Bell(NoteHz(sparkle[n]), 1.0f, n == 3 ? 0.35f : 0.15f), Frames(0.25 + 0.05 * n), 0.3f);
  for (int n : {72, 76, 79}) MixInto(dry, Marimba(NoteHz(n), 1.0f, 0.3f), Frames(0.4), 0.25f);
  return Finish(WithRoom(dry, 0.35f, 0.6f, 0.5), 1.3, 0.2);
}

}  // namespace synth
