#pragma once
// A sound asset: decoded once (or, for long music, streamed from its file), shared by every source
// that plays it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Result.h"

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace platform {

class AudioClip;
/// Clips are shared: the sound service and any number of sources may hold the same one.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  /// Reads and decodes a WAV file. With the mixer open the clip is converted to the output format;
  /// without it (silent runs) the file is still read and checked, so a broken file fails the same way,
  /// and the clip keeps its length but plays nothing. The error names the file. A long plain PCM
  /// file (music) is only checked here, its header against its size, and is streamed from the file
  /// when played: decoded whole, each loop would hold megabytes for as long as it is loaded.
  static Result<AudioClipPtr> Load(const std::filesystem::path& file);
  /// Load, but a failure logs one warning naming the file and gives an empty clip, so play goes on.
  static AudioClipPtr LoadOrEmpty(const std::filesystem::path& file);
  /// A clip that plays nothing (a missing asset).
  static AudioClipPtr Empty(std::string name);
  /// A clip from 16-bit interleaved samples in memory (tests, sounds made at run time).
  static Result<AudioClipPtr> FromSamples(std::string name, std::span<const int16_t> interleaved, int channels,
                                          int frequency);
  /// A copy of `source` played `ratio` times as fast (2: an octave up, and half as long), resampled
  /// once here, since the mixer has no pitch of its own. An empty or streamed source, a ratio outside
  /// 0.25..4 or a mixer format other than 16-bit or float samples gives `source` itself.
  static AudioClipPtr Pitched(const AudioClipPtr& source, double ratio);

  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  /// The file name without its folder and extension, or the name given.
  const std::string& name() const { return name_; }
  /// Seconds of sound; 0 for an empty clip.
  double length() const { return length_; }
  /// True when the clip has no sound at all (a failed load); sources then play nothing.
  bool empty() const { return length_ <= 0; }
  /// The decoded samples in the mixer's format; null when empty, streamed, or loaded without an
  /// open mixer.
  Mix_Chunk* chunk() const { return chunk_; }
  /// Whether the samples are in memory (never for a streamed clip).
  bool decoded() const { return chunk_ != nullptr; }
  /// A long file played from disk through the mixer's one music stream.
  bool streamed() const { return !streamFile_.empty(); }
  /// Opens the stream of a streamed clip for one play, or null (not streamed, no mixer, or the file
  /// went bad since it was checked: logged the first time, and the clip then plays nothing). The
  /// caller frees it with Mix_FreeMusic.
  _Mix_Music* OpenStream() const;

 private:
  AudioClip(std::string name, double length, Mix_Chunk* chunk) : name_(std::move(name)), length_(length), chunk_(chunk) {}
  static Result<AudioClipPtr> FromRWops(std::string name, std::string what, SDL_RWops* rw);

  std::string name_;
  double length_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  std::filesystem::path streamFile_;
  mutable bool streamFailed_ = false;
};

}  // namespace platform
