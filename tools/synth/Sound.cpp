/*
 * Turns a clip into a complete WAV image in memory, header first and then the samples, and writes
 * it to disk in one call. Small helpers append each field to the same byte vector, so the order of
 * the calls is the layout of the file.
 */
#include "tools/synth/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {
namespace {

// RIFF is little-endian whatever the host is, so every field is written byte by byte.
void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Sound& sound, std::string& error) {
  const auto channels = static_cast<uint16_t>(sound.channels);
  const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
  // chunk's header, then the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * channels * 2u);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : sound.samples) {
    const float clamped = std::clamp(s, -1.0f, 1.0f);
    // Scaling by 32767 keeps both signs symmetric: -1 becomes -32767, and -32768 is never written.
    const auto v = static_cast<int16_t>(std::lround(clamped * 32767.0f));
    Put16(out, static_cast<uint16_t>(v));
  }

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  if (!stream) {
    error = "cannot open '" + file.string() + "' for writing";
    return false;
  }
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!stream) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

}  // namespace synth
