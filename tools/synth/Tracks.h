#pragma once
// The five background loops, one per environment theme.
#include "tools/synth/Sound.h"

namespace synth {

/// D major, 112 BPM, 8 bars: marimba arpeggios, glockenspiel tune, round bass, shaker and clap.
Sound BackgroundGreen();
/// F major, 75 BPM, 6 bars: slow string pads, FM bells with echo, sine bass; no drums.
Sound BackgroundBlue();
/// A minor, 100 BPM, 8 bars: square blips through a ping-pong echo, pulsing bass, soft kick and hats.
Sound BackgroundGray();
/// G major, 120 BPM, 8 bars: strummed plucked strings, whistled tune, bouncy bass, claps and shaker.
Sound BackgroundYellow();
/// E minor, 126 BPM, 10 bars: octave bass, electric-piano off-beats, square lead, full light kit.
Sound BackgroundRed();

}  // namespace synth
