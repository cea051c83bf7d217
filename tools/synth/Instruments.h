#pragma once
// Each instrument renders one note as a mono buffer that starts at the note on and ends when the
// note is silent; the music mixer and the effects place and pan these buffers.
#include <vector>

#include "tools/synth/Dsp.h"

namespace synth {

using Mono = std::vector<float>;

/// Struck bar: FM with a 1:4 ratio and an index that falls in milliseconds, so only the attack is bright.
Mono Marimba(double hz, float velocity, float decaySeconds = 0.45f);
/// Inharmonic FM bell (1:3.5) with a slowly closing index: a shimmer that settles into a pure tone.
Mono Bell(double hz, float velocity, float decaySeconds);
/// Electric-piano tone: FM 1:1 body plus a faint high tine at the attack.
Mono EPiano(double hz, float gateSeconds, float velocity);
/// Three detuned band-limited saws under a low-pass, with slow ADSR: a soft string pad.
Mono Pad(double hz, float gateSeconds, float velocity, float cutoffHz, Rng& rng);
/// Plucked string by Karplus-Strong; `brightness` 0..1 sets the pick and the loss filter.
Mono Pluck(double hz, float velocity, float decaySeconds, float brightness, Rng& rng);
/// Round bass: sine with a touch of saw through an envelope-swept low-pass.
Mono Bass(double hz, float gateSeconds, float velocity, float brightness);
/// Breathy whistle: sine with delayed vibrato and a little band-passed breath.
Mono Whistle(double hz, float gateSeconds, float velocity, Rng& rng);
/// Soft square blip through a decaying low-pass (minimal electronic sequences).
Mono Blip(double hz, float gateSeconds, float velocity, float cutoffHz);

Mono Kick(float velocity, float pitchHz = 52.0f);
Mono Snare(float velocity, Rng& rng);
Mono Hat(float velocity, float decaySeconds, Rng& rng);
Mono Shaker(float velocity, Rng& rng);
Mono Clap(float velocity, Rng& rng);

/// Adds `src` scaled by `gain` into `dst` from frame `at`, growing `dst` when needed.
void MixInto(Mono& dst, const Mono& src, int at, float gain);

}  // namespace synth
