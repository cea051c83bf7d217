#pragma once
// A sound asset: decoded once, shared by every source that plays it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Result.h"

struct Mix_Chunk;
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
  /// file (music) is only checked here, its header against its size, and decoded when first played:
  /// of several loops one plays at a time, and each takes megabytes once decoded.
  static Result<AudioClipPtr> Load(const std::filesystem::path& file);
  /// Load, but a failure logs one warning naming the file and gives an empty clip, so play goes on.
  static AudioClipPtr LoadOrEmpty(const std::filesystem::path& file);
  /// A clip that plays nothing (a missing asset).
  static AudioClipPtr Empty(std::string name);
  /// A clip from 16-bit interleaved samples in memory (tests, sounds made at run time).
  static Result<AudioClipPtr> FromSamples(std::string name, std::span<const int16_t> interleaved, int channels,
                                          int frequency);
  /// A copy of `source` played `ratio` times as fast (2: an octave up, and half as long), resampled
  /// once here, since the mixer has no pitch of its own. An empty source, a ratio outside 0.25..4 or
  /// a mixer format other than 16-bit or float samples gives `source` itself.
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
  /// The decoded samples in the mixer's format; null when empty or loaded without an open mixer. A
  /// long file is decoded on the first call (a failure then is logged once and plays nothing).
  Mix_Chunk* chunk() const;
  /// Whether the samples are in memory yet.
  bool decoded() const { return chunk_ != nullptr; }

 private:
  AudioClip(std::string name, double length, Mix_Chunk* chunk) : name_(std::move(name)), length_(length), chunk_(chunk) {}
  static Result<AudioClipPtr> FromRWops(std::string name, std::string what, SDL_RWops* rw);

  std::string name_;
  double length_ = 0;
  mutable Mix_Chunk* chunk_ = nullptr;
  std::filesystem::path deferred_;  // the file still to decode, when checked only
  mutable bool decodeTried_ = false;
};

}  // namespace platform
