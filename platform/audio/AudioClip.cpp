/*
 * Turns sound files, in-memory samples and existing clips into shared, immutable clips. Files
 * below 1 MiB, and larger ones that the header check turns down, are decoded through one SDL
 * stream path, which in-memory samples also take once wrapped as a WAV image. A larger plain PCM
 * file keeps just its path and computed length, and its music stream is opened for each play. The
 * format the mixer has open decides whether a clip holds samples or a length alone, so the mixer
 * must be open before loading for decoded clips to be heard.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"

namespace platform {
namespace {

// The three outputs are filled in only when this returns true; callers must not use them
// otherwise.
bool MixerOpen(int& frequency, Uint16& format, int& channels) { return Mix_QuerySpec(&frequency, &format, &channels) != 0; }

// Divides by the frame size, one sample for each channel, then by the rate: 176400 bytes of 16-bit
// stereo at 44100 Hz are 44100 frames of 4 bytes, so 1 second. An unusable format gives 0, which
// the loaders treat as holding no samples.
double SecondsOf(Uint32 bytes, int frequency, Uint16 format, int channels) {
  const int frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (frameBytes <= 0 || frequency <= 0) return 0;
  return static_cast<double>(bytes) / frameBytes / frequency;
}

// Files at least this large are streamed.
constexpr std::uintmax_t kStreamFrom = 1u << 20;

// Starts at the last byte, the most significant one, so the result doesn't depend on the machine's
// byte order: 44 AC (hex) gives 0xAC44, which is 44100.
uint32_t LE(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// The seconds of a plain PCM WAV file whose chunks agree with its size; none for anything else
// (another encoding, a damaged header, samples cut short), which is then decoded at once and
// refused or taken as the decoder sees it.
std::optional<double> PcmWavSeconds(const std::filesystem::path& file, std::uintmax_t size) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  // These stay 0 until a format chunk is read, so a data chunk that comes first fails the channel
  // check below.
  uint32_t channels = 0, rate = 0, bits = 0, block = 0;
  std::uintmax_t at = 12;
  // The bound keeps a file made of countless tiny chunks from being walked to its end.
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
    const uint32_t length = LE(head + 4, 4);
    at += 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (length < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
      if (LE(fmt, 2) != 1) return std::nullopt;  // not plain PCM
      channels = LE(fmt + 2, 2);
      rate = LE(fmt + 4, 4);
      block = LE(fmt + 12, 2);
      bits = LE(fmt + 14, 2);
      // Sixteen bytes are already consumed, and RIFF pads odd chunks to an even length: a length
      // of 18 skips 2 more bytes.
      in.seekg(static_cast<std::streamoff>(length - 16 + (length & 1)), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      const bool sound = (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate > 0 &&
                         rate <= 384000 && block == channels * bits / 8;
      // The data must hold at least one whole frame and end within the file; the sum is done in
      // the wider type of `at`, so a huge length can't wrap around in 32 bits.
      if (!sound || length < block || at + length > size) return std::nullopt;
      return static_cast<double>(length / block) / rate;
    } else {
      in.seekg(static_cast<std::streamoff>(length + (length & 1)), std::ios::cur);
    }
    at += length + (length & 1);
    // Seeking past the end of a file need not fail, so the tracked position is compared with the
    // size as well.
    if (!in || at > size) return std::nullopt;
  }
  return std::nullopt;
}

void PutLE(std::vector<Uint8>& out, Uint32 v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<Uint8>((v >> (8 * i)) & 0xFF));
}

}  // namespace

AudioClip::~AudioClip() {
  // Freeing after the mixer closed is safe: the mixer only scans its channels while they exist.
  if (chunk_) Mix_FreeChunk(chunk_);
}

Result<AudioClipPtr> AudioClip::FromRWops(std::string name, std::string what, SDL_RWops* rw) {
  if (!rw) return Error{"audio clip " + what + ": cannot open: " + SDL_GetError()};
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (MixerOpen(frequency, format, channels)) {
    // The 1 hands `rw` over to the loader, which closes it on failure too; no path here may close
    // it again.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) return Error{"audio clip " + what + ": cannot decode: " + Mix_GetError()};
    const double length = SecondsOf(chunk->alen, frequency, format, channels);
    if (length <= 0) {
      Mix_FreeChunk(chunk);
      return Error{"audio clip " + what + ": holds no samples"};
    }
    return AudioClipPtr(new AudioClip(std::move(name), length, chunk));
  }
  // No mixer: decode with SDL alone so that a damaged file is still reported, then keep the length only.
  SDL_AudioSpec desc;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &desc, &buffer, &bytes))
    return Error{"audio clip " + what + ": cannot decode: " + SDL_GetError()};
  const double length = SecondsOf(bytes, desc.freq, desc.format, desc.channels);
  SDL_FreeWAV(buffer);
  if (length <= 0) return Error{"audio clip " + what + ": holds no samples"};
  // A clip with a length but no chunk is not empty(), so sources still treat it as playing in a
  // silent run.
  return AudioClipPtr(new AudioClip(std::move(name), length, nullptr));
}

Mix_Music* AudioClip::OpenStream() const {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // A closed mixer returns before the failure flag is touched, so the stream can still be opened
  // once a mixer exists.
  if (!streamed() || streamFailed_ || !MixerOpen(frequency, format, channels)) return nullptr;
  Mix_Music* music = Mix_LoadMUS(streamFile_.string().c_str());
  if (music == nullptr) {
    streamFailed_ = true;
    LogWarning("audio clip '" + streamFile_.string() + "': cannot stream: " + Mix_GetError() + " (it plays nothing)");
  }
  return music;
}

Result<AudioClipPtr> AudioClip::Load(const std::filesystem::path& file) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // If the size can't be read, the normal decode path runs and reports the failed open with the
  // file's name.
  if (!ec && size >= kStreamFrom)
    if (const std::optional<double> seconds = PcmWavSeconds(file, size)) {
      // Held as non-const until the path is set, because streamed() depends on it and AudioClipPtr
      // gives const access only.
      std::shared_ptr<AudioClip> clip(new AudioClip(file.stem().string(), *seconds, nullptr));
      clip->streamFile_ = file;
      return AudioClipPtr(std::move(clip));
    }
  return FromRWops(file.stem().string(), "'" + file.string() + "'", SDL_RWFromFile(file.string().c_str(), "rb"));
}

AudioClipPtr AudioClip::LoadOrEmpty(const std::filesystem::path& file) {
  auto clip = Load(file);
  if (clip) return *clip;
  LogWarning(clip.error().message + " (the game plays on without it)");
  return Empty(file.stem().string());
}

AudioClipPtr AudioClip::Empty(std::string name) { return AudioClipPtr(new AudioClip(std::move(name), 0, nullptr)); }

Result<AudioClipPtr> AudioClip::FromSamples(std::string name, std::span<const int16_t> interleaved, int channels,
                                            int frequency) {
  PLATFORM_ASSERT(channels == 1 || channels == 2);
  PLATFORM_ASSERT(frequency > 0);
  // Wrapping the samples in a WAV image lets the mixer do the conversion, exactly as for files.
  const auto dataBytes = static_cast<Uint32>(interleaved.size() * 2);
  std::vector<Uint8> wav;
  wav.reserve(44 + dataBytes);
  auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own 8-byte head: 4 for the WAVE tag, 24 for the format chunk and
  // 8 for the data head make 36. For 1000 mono samples that is 2036, in an image of 2044 bytes.
  PutLE(wav, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  PutLE(wav, 16, 4);
  PutLE(wav, 1, 2);
  PutLE(wav, static_cast<Uint32>(channels), 2);
  PutLE(wav, static_cast<Uint32>(frequency), 4);
  PutLE(wav, static_cast<Uint32>(frequency * channels * 2), 4);
  PutLE(wav, static_cast<Uint32>(channels * 2), 2);
  PutLE(wav, 16, 2);
  tag("data");
  PutLE(wav, dataBytes, 4);
  for (int16_t s : interleaved) PutLE(wav, static_cast<Uint16>(s), 2);
  const std::string what = "'" + name + "'";
  // SDL reads `wav` in place without copying it, so the vector has to live until decoding is done,
  // which it is when this call returns.
  return FromRWops(std::move(name), what, SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())));
}

AudioClipPtr AudioClip::Pitched(const AudioClipPtr& source, double ratio) {
  // Written as a negated range so that a NaN ratio is rejected too.
  if (!source || source->empty() || source->streamed() || !(ratio >= 0.25 && ratio <= 4.0) || ratio == 1.0)
    return source;
  std::string name = source->name() + "@" + std::to_string(ratio);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // With no samples to resample, only the length is scaled: 2 seconds at ratio 2 become 1.
  if (source->chunk() == nullptr || !MixerOpen(frequency, format, channels) || channels <= 0)
    return AudioClipPtr(new AudioClip(std::move(name), source->length() / ratio, nullptr));
  const bool s16 = format == AUDIO_S16SYS, f32 = format == AUDIO_F32SYS;
  if (!s16 && !f32) return source;
  const size_t sampleBytes = s16 ? 2 : 4;
  const size_t frameBytes = sampleBytes * static_cast<size_t>(channels);
  const size_t inFrames = source->chunk()->alen / frameBytes;
  // Rounds down, so 1000 frames at ratio 1.5 give 666.
  const auto outFrames = static_cast<size_t>(static_cast<double>(inFrames) / ratio);
  if (inFrames < 2 || outFrames < 1) return source;
  auto* buffer = static_cast<Uint8*>(SDL_malloc(outFrames * frameBytes));
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  if (buffer == nullptr || chunk == nullptr) {
    SDL_free(buffer);
    SDL_free(chunk);
    return source;
  }
  const Uint8* in = source->chunk()->abuf;
  // Copies the bytes out rather than casting the pointer, which avoids alignment and aliasing
  // trouble; both formats come back as float on their own scale.
  auto read = [&](size_t frame, int ch) {
    const Uint8* p = in + frame * frameBytes + static_cast<size_t>(ch) * sampleBytes;
    if (s16) {
      int16_t v;
      std::memcpy(&v, p, 2);
      return static_cast<float>(v);
    }
    float v;
    std::memcpy(&v, p, 4);
    return v;
  };
  // Straight-line interpolation between neighbouring frames: enough for short effects a few
  // semitones away, where the aliasing of a plain resampler stays far below the clip itself.
  for (size_t i = 0; i < outFrames; ++i) {
    const double at = static_cast<double>(i) * ratio;
    // At ratio 1.5, output frame 3 lies at 4.5, halfway between input frames 4 and 5. Both indexes
    // are capped at the last frame, so the end of the clip repeats that frame instead of reading
    // beyond the buffer.
    const size_t a = std::min(static_cast<size_t>(at), inFrames - 1), b = std::min(a + 1, inFrames - 1);
    const auto t = static_cast<float>(at - static_cast<double>(a));
    for (int ch = 0; ch < channels; ++ch) {
      const float v = read(a, ch) + (read(b, ch) - read(a, ch)) * t;
      Uint8* out = buffer + i * frameBytes + static_cast<size_t>(ch) * sampleBytes;
      if (s16) {
        // Clamped first, since converting a float outside the 16-bit range is undefined.
        const auto s = static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        std::memcpy(out, &s, 2);
      } else {
        std::memcpy(out, &v, 4);
      }
    }
  }
  // Owned by the chunk: Mix_FreeChunk frees both with SDL_free.
  chunk->allocated = 1;
  chunk->abuf = buffer;
  chunk->alen = static_cast<Uint32>(outFrames * frameBytes);
  // The chunk was allocated by hand, so its volume has to be set; taking the source's keeps both
  // equally loud.
  chunk->volume = source->chunk()->volume;
  return AudioClipPtr(new AudioClip(std::move(name), SecondsOf(chunk->alen, frequency, format, channels), chunk));
}

}  // namespace platform
