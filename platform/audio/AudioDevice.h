#pragma once
// The audio output and its mixer channels. Without an output (no device, or a headless run) every
// operation still keeps its state, so game logic and tests behave the same, only nothing is heard.
#include <cstdint>
#include <vector>

struct _Mix_Music;

namespace platform {

class AudioClip;

struct AudioDeviceDef {
  int frequency = 44100;
  int effectChannels = 16;  ///< pool shared by the one-shots of every source
  int sourceChannels = 8;   ///< one dedicated channel per source, for its own clip
  int chunkFrames = 1024;   ///< mixer buffer; smaller is lower latency, larger is safer from underruns
  bool silent = false;      ///< open no output at all (headless runner); logs nothing
};

/// One device at a time: the mixer underneath is process-wide. It must outlive its sources.
class AudioDevice {
 public:
  /// Opens stereo output at def.frequency. If that fails, logs one warning and runs silent.
  explicit AudioDevice(const AudioDeviceDef& def = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// True when sound really reaches an output (the dummy driver counts as one).
  bool isOpen() const { return open_; }
  int effectChannelCount() const { return def_.effectChannels; }

  /// A dedicated channel for a source's own clip; asserts when all are taken.
  int AcquireSourceChannel();
  void ReleaseSourceChannel(int channel);

  /// A pool channel for a one-shot: the first free one, else the one started longest ago, which is
  /// halted. `serial` receives a number that identifies this use of the channel (see ChannelSerial).
  int TakeEffectChannel(std::uint64_t& serial);
  /// Changes every time the channel is taken; a source compares it to know the channel is still its own.
  std::uint64_t ChannelSerial(int channel) const { return channels_[static_cast<std::size_t>(channel)].serial; }

  /// Starts `clip` on `channel` from its beginning; `loops` -1 repeats forever. An empty clip plays nothing.
  /// A streamed clip plays through the mixer's one music stream, which the channel holds until it is
  /// halted or plays something else; a streamed clip started on another channel takes the stream over
  /// and this one stops.
  void Play(int channel, const AudioClip& clip, int loops);
  void Halt(int channel);
  void Pause(int channel);
  void Resume(int channel);
  /// 0..1, applied to the mixer at once.
  void SetChannelVolume(int channel, float volume);
  /// The volume the mixer channel has now (0..1, in 1/128 steps when open).
  float ChannelVolume(int channel) const;
  /// Scales every channel at once (0..1): the game is muted in the background and ducked while
  /// paused without any source losing its own volume.
  void SetMasterVolume(float volume);
  float masterVolume() const { return master_; }
  /// Started and not halted; a clip that does not loop stops by itself at its end (when open).
  bool IsChannelPlaying(int channel) const;
  bool IsChannelPaused(int channel) const;

 private:
  struct Channel {
    std::uint64_t serial = 0;
    bool taken = false;    ///< dedicated channels only
    bool playing = false;  ///< what was asked; the mixer is asked too when open
    bool looping = false;
    bool paused = false;
    bool streamed = false;  ///< what plays is (or was) the music stream
    float volume = 1.0f;
  };
  Channel& At(int channel);
  const Channel& At(int channel) const;
  bool HoldsStream(int channel) const { return open_ && channel == streamChannel_; }
  void ApplyStreamVolume();
  void StopStream();

  AudioDeviceDef def_;
  bool open_ = false;
  bool sdlAudio_ = false;
  std::uint64_t nextSerial_ = 1;
  float master_ = 1.0f;
  std::vector<Channel> channels_;
  _Mix_Music* stream_ = nullptr;
  int streamChannel_ = -1;
};

}  // namespace platform
