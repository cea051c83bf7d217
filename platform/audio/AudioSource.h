#pragma once
// A place sound comes from: its own clip (music: loop, pause, resume) and any number of overlapping
// one-shots. Volume and mute apply to both; mute silences without stopping or skipping anything.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioDevice;

class AudioSource {
 public:
  /// Takes one dedicated channel of `device`, which must outlive the source.
  explicit AudioSource(AudioDevice& device);
  /// Stops the own clip; one-shots already started finish on their own.
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const AudioClipPtr& clip() const { return clip_; }
  /// Changing the clip stops the one that was playing; the new one waits for Play().
  void SetClip(AudioClipPtr clip);
  bool loop() const { return loop_; }
  /// Takes effect at the next Play().
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  /// Clamped to 0..1 and applied to the mixer at once, to the own clip and to playing one-shots.
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  /// Muted sources keep playing at volume 0, so unmuting brings them back where they are.
  void SetMute(bool mute);

  /// Starts the own clip from its beginning. A missing or empty clip plays nothing.
  void Play();
  /// Holds the own clip where it is; Play() would start it over, UnPause() continues.
  void Pause();
  void UnPause();
  void Stop();
  /// Started and not stopped or paused; a clip that does not loop stops being played at its end
  /// (without an output device, only Stop() ends it).
  bool isPlaying() const;
  bool isPaused() const;

  /// Plays `clip` once at volume() x volumeScale on a channel of the shared pool, over whatever
  /// plays already (taking the oldest one-shot's channel when all are busy).
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  /// How many one-shots this source has started (empty clips start none).
  int oneShotsStarted() const { return oneShotsStarted_; }
  const AudioClipPtr& lastOneShot() const { return lastOneShot_; }
  /// Pool channels that still sound one of this source's one-shots.
  std::vector<int> oneShotChannels() const;

  /// The dedicated channel of the own clip, and the volume the mixer gives it now (0 while muted).
  int channel() const { return channel_; }
  float channelVolume() const;

 private:
  struct OneShot {
    int channel;
    std::uint64_t serial;  ///< the channel is still ours while its serial is unchanged
    float scale;
  };
  float Effective(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  bool StillOurs(const OneShot& shot) const;
  void ApplyVolume();

  AudioDevice& device_;
  int channel_;
  AudioClipPtr clip_;
  AudioClipPtr lastOneShot_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1.0f;
  int oneShotsStarted_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace platform
