#pragma once
// A rendered clip: float samples in -1..1, interleaved when stereo, always at kSampleRate.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;

struct Sound {
  int channels = 1;
  std::vector<float> samples;  ///< interleaved frames

  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

/// Writes a 16-bit PCM WAV (RIFF, mono or stereo); samples are clamped and rounded.
/// Returns false and fills `error` (naming the file) when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Sound& sound, std::string& error);

}  // namespace synth
