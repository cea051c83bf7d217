/*
 * Composes five looping music tracks from note tables. Each function fills in the loop settings,
 * creates a mixer and a generator with a fixed seed, walks the bars adding accompaniment from a
 * chord table, lays a melody over it and renders last, when every note is in the mixer. Positions
 * are in beats from the start of the loop, with a bar taken as four beats, so the bar count in the
 * settings, the chord table and the bar loop must agree. Noise-based voices share the track's
 * generator, so adding or moving one changes the random values the later ones draw.
 */
#include "tools/synth/Tracks.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "tools/synth/LoopMixer.h"

namespace synth {
namespace {

// Music peaks a little lower than the effects: the loops play under them.
constexpr float kMusicPeakDb = -3.0f;

// The tones are picked by index from arpeggio and strum patterns, so their order matters as well
// as their pitch. A chord of three notes puts 0 in the last place, and its track must then read
// only the first three.
struct Chord {
  int bass;                 ///< MIDI note of the bass root
  std::array<int, 4> tones; ///< voicing, low to high
};

/// One note of a written line: start and length in beats, MIDI pitch.
struct Line {
  double beat;
  int midi;
  double length;
};

/// A bass step: beat within the bar, semitones above the chord's root, length in beats.
struct BassStep {
  // An offset of 7 is the fifth above the root and 12 the octave, so one pattern fits every chord.
  double beat;
  int offset;
  double length;
};

// Instruments take gate times in seconds while the tables count beats, so lengths follow the
// tempo: one beat is 0.6 s at 100 bpm.
float Seconds(const LoopMixer& m, double beats) { return static_cast<float>(beats * m.BeatSeconds()); }

}  // namespace

Sound BackgroundGreen() {
  LoopSettings s;
  s.bpm = 112;
  s.bars = 8;
  s.reverbRoom = 0.6f;
  s.reverbWet = 0.8f;
  s.delayBeats = 0.75;
  s.delayFeedback = 0.3f;
  LoopMixer m(s);
  Rng rng(0x6A11E1);

  const std::array<Chord, 8> chords{{
      {38, {62, 66, 69, 74}}, {35, {59, 62, 66, 71}}, {43, {55, 59, 62, 67}}, {45, {57, 61, 64, 69}},
      {38, {62, 66, 69, 74}}, {35, {59, 62, 66, 71}}, {40, {52, 55, 59, 64}}, {45, {57, 61, 64, 69}},
  }};
  // Indices into the chord's tones, one per half beat. In the first bar, an octave up, they give
  // 74, 81, 78, 81, 86, 81, 78, 81.
  const std::array<int, 8> arp{0, 2, 1, 2, 3, 2, 1, 2};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    for (int step = 0; step < 8; ++step) {
      const float accent = step % 2 == 0 ? 0.30f : 0.22f;
      m.Add(Marimba(NoteHz(c.tones[arp[step]] + 12), 1.0f, 0.32f), b0 + step * 0.5, accent, -0.35f, 0.25f, 0.1f);
    }
    // The last step plays the fifth and leads into the next bar. Gates are cut to 0.9 of the
    // written length, which separates repeated notes on the same pitch.
    for (const BassStep& b : {BassStep{0.0, 0, 1.0}, BassStep{1.5, 0, 0.5}, BassStep{2.0, 0, 1.0}, BassStep{3.5, 7, 0.4}})
      m.Add(Bass(NoteHz(c.bass + b.offset), Seconds(m, b.length) * 0.9f, 1.0f, 0.25f), b0 + b.beat, 0.5f, 0.0f, 0.05f);
    m.Add(Kick(1.0f, 55.0f), b0, 0.45f, 0.0f, 0.05f);
    m.Add(Kick(1.0f, 55.0f), b0 + 2, 0.4f, 0.0f, 0.05f);
    m.Add(Clap(1.0f, rng), b0 + 1, 0.16f, 0.1f, 0.4f);
    m.Add(Clap(1.0f, rng), b0 + 3, 0.16f, 0.1f, 0.4f);
    for (int step = 0; step < 8; ++step)
      m.Add(Shaker(1.0f, rng), b0 + step * 0.5, step % 2 ? 0.14f : 0.09f, 0.45f, 0.1f);
  }

  // The line fills all 32 beats and ends on 73, the third of the A chord, a semitone below the
  // root of the opening D chord, so the end pulls back to the start.
  const Line tune[] = {
      {0, 78, 1},    {1, 81, 1},     {2, 86, 1.5},  {3.5, 83, 0.5}, {4, 81, 1},    {5, 78, 1},
      {6, 74, 2},    {8, 79, 1},     {9, 83, 1},    {10, 86, 1},    {11, 83, 1},   {12, 85, 1.5},
      {13.5, 83, .5}, {14, 81, 2},   {16, 78, 1},   {17, 81, 1},    {18, 86, 1},   {19, 88, 1},
      {20, 90, 1.5}, {21.5, 88, .5}, {22, 86, 2},   {24, 83, 1},    {25, 79, 1},   {26, 76, 1},
      {27, 79, 1},   {28, 81, 1.5},  {29.5, 79, .5}, {30, 76, 1},   {31, 73, 1},
  };
  // A bell has no gate, so the written length works through the decay: 0.45 s for one beat, 0.55 s
  // for two. The final note rings past beat 32, and the mixer folds that part onto the start.
  for (const Line& n : tune) m.Add(Bell(NoteHz(n.midi), 1.0f, 0.35f + 0.1f * static_cast<float>(n.length)), n.beat, 0.2f, 0.3f, 0.35f, 0.2f);
  return m.Render(kMusicPeakDb);
}

Sound BackgroundBlue() {
  LoopSettings s;
  s.bpm = 75;
  s.bars = 6;
  s.reverbRoom = 0.85f;
  s.reverbDamp = 0.5f;
  s.reverbWet = 1.2f;
  s.delayBeats = 0.75;
  s.delayFeedback = 0.4f;
  s.delayWet = 0.7f;
  LoopMixer m(s);
  Rng rng(0xB1E0);

  const std::array<Chord, 6> chords{{
      {41, {53, 57, 60, 64}}, {38, {50, 57, 60, 65}}, {34, {58, 62, 65, 69}},
      {36, {55, 60, 65, 67}}, {33, {57, 60, 64, 67}}, {34, {58, 62, 65, 72}},
  }};
  // Spreads the four chord tones from left to right, lowest first.
  const std::array<float, 4> spread{-0.5f, -0.15f, 0.15f, 0.5f};
  for (int bar = 0; bar < 6; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    for (int v = 0; v < 4; ++v)
      m.Add(Pad(NoteHz(c.tones[v]), Seconds(m, 3.6), 1.0f, 1100.0f, rng), b0, 0.11f, spread[v], 0.5f);
    // The roots in this table are low, down to 33 (55 Hz), so the bass plays them an octave
    // higher. Brightness 0 keeps its filter from sweeping, which suits the slow track.
    m.Add(Bass(NoteHz(c.bass + 12), Seconds(m, 1.8), 1.0f, 0.0f), b0, 0.4f, 0.0f, 0.1f);
    m.Add(Bass(NoteHz(c.bass + 12), Seconds(m, 1.6), 1.0f, 0.0f), b0 + 2, 0.3f, 0.0f, 0.1f);
    // A quiet celesta ripple keeps the slow chords moving.
    for (int step = 0; step < 8; ++step) {
      // Stepping by 3 modulo 4 visits all four tones, as the two share no factor: the order is 0,
      // 3, 2, 1, twice a bar. The first bar gives 65, 76, 72, 69.
      const int tone = c.tones[(step * 3) % 4] + 12;
      m.Add(Bell(NoteHz(tone), 1.0f, 0.5f), b0 + step * 0.5, 0.05f, step % 2 ? 0.6f : -0.6f, 0.5f, 0.3f);
    }
  }

  const Line tune[] = {
      {0, 81, 1.5},  {1.5, 84, 1.5}, {3, 88, 1},   {4.5, 86, 1.5}, {6, 81, 2},   {8, 81, 1},
      {9, 86, 1.5},  {10.5, 84, 1.5}, {12, 79, 2}, {14, 77, 2},    {16, 88, 1.5}, {17.5, 84, 1.5},
      {19, 79, 1},   {20, 86, 1.5},  {21.5, 84, 1}, {22.5, 81, 1.5},
  };
  // A decay of 1.1 s makes buffers of 5.5 s, nearly seven beats at this tempo, so melody notes
  // overlap and blend into one another.
  for (const Line& n : tune) m.Add(Bell(NoteHz(n.midi), 1.0f, 1.1f), n.beat, 0.2f, 0.2f, 0.6f, 0.4f);
  return m.Render(kMusicPeakDb);
}

Sound BackgroundGray() {
  LoopSettings s;
  s.bpm = 100;
  s.bars = 8;
  s.reverbRoom = 0.7f;
  s.reverbWet = 0.8f;
  s.delayBeats = 0.75;
  s.delayFeedback = 0.45f;
  s.delayWet = 0.7f;
  LoopMixer m(s);
  Rng rng(0x64A7);

  const std::array<Chord, 8> chords{{
      {45, {57, 60, 64, 69}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 67}},
      {45, {57, 60, 64, 69}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 64, 65}}, {40, {55, 59, 64, 67}},
  }};
  // Sixteen steps of a quarter beat fill one bar. The echo time of 0.75 beats is three such steps,
  // so repeats land on the grid of the sequence.
  const std::array<int, 16> arp{0, 2, 3, 2, 1, 3, 2, 0, 3, 2, 1, 2, 0, 3, 1, 2};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    m.Add(Kick(1.0f, 50.0f), b0, 0.5f, 0.0f);
    m.Add(Kick(1.0f, 50.0f), b0 + 2, 0.45f, 0.0f);
    for (int beat = 0; beat < 4; ++beat) m.Add(Hat(1.0f, 0.025f, rng), b0 + beat + 0.5, 0.16f, 0.3f, 0.1f);
    for (int step = 0; step < 8; ++step)
      m.Add(Bass(NoteHz(c.bass + (step == 7 ? 12 : 0)), Seconds(m, 0.4), 1.0f, 0.35f), b0 + step * 0.5,
            step % 2 ? 0.32f : 0.42f, 0.0f);
    // The sequence only starts in the second bar of each half, so the loop breathes.
    if (bar % 4 != 0) {
      for (int step = 0; step < 16; ++step) {
        const float accent = step % 4 == 0 ? 0.24f : 0.16f;
        m.Add(Blip(NoteHz(c.tones[arp[step]] + 12), Seconds(m, 0.2), 1.0f, 1600.0f), b0 + step * 0.25, accent,
              step % 2 ? 0.25f : -0.25f, 0.15f, 0.35f);
      }
    }
    // Skips the lowest chord tone, leaving that register to the bass, and places the other three
    // hard left, centre and hard right.
    for (int v = 0; v < 3; ++v)
      m.Add(Pad(NoteHz(c.tones[v + 1]), Seconds(m, 3.7), 1.0f, 700.0f, rng), b0, 0.07f, v - 1.0f, 0.5f);
  }
  // The two bells fall on beats 0 and 16, the first beats of the two bars in which the sequence is
  // silent.
  m.Add(Bell(NoteHz(88), 1.0f, 0.9f), 0, 0.12f, -0.3f, 0.6f, 0.5f);
  m.Add(Bell(NoteHz(84), 1.0f, 0.9f), 16, 0.12f, 0.3f, 0.6f, 0.5f);
  return m.Render(kMusicPeakDb);
}

Sound BackgroundYellow() {
  LoopSettings s;
  s.bpm = 120;
  s.bars = 8;
  s.reverbRoom = 0.55f;
  s.reverbWet = 0.7f;
  s.delayBeats = 0.5;
  s.delayFeedback = 0.25f;
  s.delayWet = 0.4f;
  LoopMixer m(s);
  Rng rng(0x5E110);

  const std::array<Chord, 8> chords{{
      {43, {67, 71, 74, 79}}, {48, {67, 72, 76, 79}}, {50, {66, 69, 74, 78}}, {43, {67, 71, 74, 79}},
      {40, {67, 71, 76, 79}}, {48, {67, 72, 76, 79}}, {50, {66, 69, 74, 78}}, {43, {67, 71, 74, 79}},
  }};
  // Down strokes on the beats, up strokes between: the classic island strum.
  const std::array<std::pair<double, bool>, 6> strum{{{0, true}, {1, true}, {1.5, false}, {2.5, false}, {3, true}, {3.5, false}}};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    for (auto [beat, down] : strum) {
      for (int string = 0; string < 4; ++string) {
        // An up stroke runs through the strings from high to low. The pan below follows the string
        // and not the stroke order, so each string stays in its place.
        const int idx = down ? string : 3 - string;
        // The mixer takes beats, so the delay is converted from seconds: 12 ms is 0.024 beats at
        // 120 bpm, and the last string sounds 36 ms after the first.
        const double lag = string * 0.012 / m.BeatSeconds();  // 12 ms between strings
        m.Add(Pluck(NoteHz(c.tones[idx] - 12), 1.0f, 0.5f, down ? 0.55f : 0.4f, rng), b0 + beat + lag,
              down ? 0.16f : 0.11f, -0.3f + 0.15f * idx, 0.2f);
      }
    }
    for (const BassStep& b : {BassStep{0.0, 0, 1.0}, BassStep{2.0, 7, 1.0}, BassStep{3.5, 0, 0.4}})
      m.Add(Bass(NoteHz(c.bass + b.offset), Seconds(m, b.length) * 0.7f, 1.0f, 0.5f), b0 + b.beat, 0.5f, 0.0f, 0.05f);
    m.Add(Kick(1.0f, 58.0f), b0, 0.45f, 0.0f);
    m.Add(Kick(1.0f, 58.0f), b0 + 2, 0.4f, 0.0f);
    m.Add(Clap(1.0f, rng), b0 + 1, 0.2f, -0.1f, 0.35f);
    m.Add(Clap(1.0f, rng), b0 + 3, 0.2f, -0.1f, 0.35f);
    for (int step = 0; step < 8; ++step)
      m.Add(Shaker(1.0f, rng), b0 + step * 0.5, step % 2 ? 0.15f : 0.1f, 0.5f, 0.1f);
  }

  // The last note ends at beat 31.5, which leaves half a beat of rest before the melody comes
  // round again.
  const Line tune[] = {
      {0, 74, 1},     {1, 79, 1},     {2, 83, 1.5},  {3.5, 81, .5},  {4, 79, 1},     {5, 76, 1},
      {6, 72, 2},     {8, 81, 1},     {9, 78, .5},   {9.5, 81, .5},  {10, 86, 1.5},  {11.5, 84, .5},
      {12, 83, 2},    {14.5, 81, .5}, {15, 79, 1},   {16, 79, 1},    {17, 83, 1},    {18, 88, 1.5},
      {19.5, 86, .5}, {20, 84, 1},    {21, 83, .5},  {21.5, 81, .5}, {22, 79, 2},    {24, 78, 1},
      {25, 81, 1},    {26, 86, 1},    {27, 84, 1},   {28, 83, 1.5},  {29.5, 81, .5}, {30, 79, 1.5},
  };
  for (const Line& n : tune)
    m.Add(Whistle(NoteHz(n.midi), Seconds(m, n.length) * 0.9f, 1.0f, rng), n.beat, 0.22f, 0.1f, 0.3f, 0.25f);
  return m.Render(kMusicPeakDb);
}

Sound BackgroundRed() {
  LoopSettings s;
  s.bpm = 126;
  s.bars = 10;
  s.reverbRoom = 0.5f;
  s.reverbWet = 0.6f;
  s.delayBeats = 0.75;
  s.delayFeedback = 0.3f;
  s.delayWet = 0.45f;
  LoopMixer m(s);
  Rng rng(0x4ED);

  // Two four-chord rounds and then two more bars, A minor and B major. The 63 in the B major chord
  // lies a semitone under the 64 of the opening E minor chord and leads the loop back to it.
  const std::array<Chord, 10> chords{{
      {40, {64, 67, 71, 0}}, {36, {64, 67, 72, 0}}, {43, {62, 67, 71, 0}}, {38, {62, 66, 69, 0}},
      {40, {64, 67, 71, 0}}, {36, {64, 67, 72, 0}}, {43, {62, 67, 71, 0}}, {38, {62, 66, 69, 0}},
      {45, {64, 69, 72, 0}}, {35, {63, 66, 71, 0}},
  }};
  for (int bar = 0; bar < 10; ++bar) {
    const Chord& c = chords[bar];
    const double b0 = bar * 4.0;
    for (int beat = 0; beat < 4; ++beat) m.Add(Kick(1.0f, 54.0f), b0 + beat, 0.48f, 0.0f);
    m.Add(Snare(1.0f, rng), b0 + 1, 0.26f, 0.05f, 0.3f);
    m.Add(Snare(1.0f, rng), b0 + 3, 0.26f, 0.05f, 0.3f);
    for (int step = 0; step < 8; ++step) {
      // The last half beat of the bar gets a longer hat: a decay of 0.1 s gives 0.6 s of sound,
      // against about 0.13 s for the closed ones.
      const bool open = step == 7;
      m.Add(Hat(1.0f, open ? 0.1f : 0.022f, rng), b0 + step * 0.5, step % 2 ? 0.15f : 0.1f, 0.35f, 0.05f);
      m.Add(Bass(NoteHz(c.bass + (step % 2 ? 12 : 0)), Seconds(m, 0.4), 1.0f, 0.7f), b0 + step * 0.5,
            step % 2 ? 0.3f : 0.38f, 0.0f);
    }
    // Chords are struck halfway between the kicks. Stopping at three voices keeps the filler 0
    // from being played as a pitch.
    for (int beat = 0; beat < 4; ++beat)
      for (int v = 0; v < 3; ++v)
        m.Add(EPiano(NoteHz(c.tones[v]), Seconds(m, 0.3), 1.0f), b0 + beat + 0.5, 0.07f, -0.4f + 0.2f * v, 0.25f);
  }

  const Line tune[] = {
      {0, 83, .5},   {.5, 79, .5},  {1, 76, .5},   {1.5, 79, .5},  {2, 83, 1},    {3, 81, .5},   {3.5, 79, .5},
      {4, 79, 1.5},  {5.5, 76, .5}, {6, 72, 1.5},  {7.5, 74, .5},  {8, 74, .5},   {8.5, 79, .5}, {9, 83, .5},
      {9.5, 86, .5}, {10, 83, 1},   {11, 81, .5},  {11.5, 79, .5}, {12, 78, 1.5}, {13.5, 81, .5}, {14, 74, 2},
      {16, 83, .5},  {16.5, 79, .5}, {17, 76, .5}, {17.5, 79, .5}, {18, 83, 1},   {19, 81, .5},  {19.5, 79, .5},
      {20, 79, 1},   {21, 84, 1},   {22, 83, 1},   {23, 79, .5},   {23.5, 76, .5}, {24, 86, 1},   {25, 83, .5},
      {25.5, 79, .5}, {26, 74, 1},  {27, 79, .5},  {27.5, 81, .5}, {28, 78, 1},   {29, 81, .5},  {29.5, 86, .5},
      {30, 84, 1},   {31, 81, .5},  {31.5, 78, .5}, {32, 76, .5},  {32.5, 81, .5}, {33, 84, .5},  {33.5, 88, .5},
      {34, 84, 1},   {35, 81, .5},  {35.5, 84, .5}, {36, 87, 1},   {37, 83, .5},  {37.5, 78, .5}, {38, 75, 1},
      {39, 78, .5},  {39.5, 81, .5},
  };
  // Gates of 0.8 of the written length keep the quick notes apart: half a beat sounds for about
  // 0.19 s at 126 bpm before its release.
  for (const Line& n : tune)
    m.Add(Blip(NoteHz(n.midi), Seconds(m, n.length) * 0.8f, 1.0f, 2400.0f), n.beat, 0.26f, 0.15f, 0.2f, 0.3f);
  return m.Render(kMusicPeakDb);
}

}  // namespace synth
