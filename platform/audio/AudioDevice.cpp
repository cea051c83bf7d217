#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
// SDL_mixer's device and channels are the process's, not an object's: this flag is the check that
// two devices never share them, so it must be process-wide too.
bool gDeviceExists = false;

// ALSA prints every failed probe of a missing card to stderr ("ALSA lib confmisc.c:...") before
// SDL gives up, and our one warning below says the same in a line. The library is the one SDL
// loads itself, by the same name, so a handler set here is the one its probes call.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaErrors() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW);  // kept open: the handler must stay set
    if (alsa == nullptr) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&QuietAlsa);
    return true;
  }();
  (void)done;
}
}  // namespace

AudioDevice::AudioDevice(const AudioDeviceDef& def) : def_(def) {
  PLATFORM_ASSERT(!gDeviceExists);
  PLATFORM_ASSERT(def.effectChannels > 0 && def.sourceChannels > 0);
  gDeviceExists = true;
  channels_.resize(static_cast<std::size_t>(def.effectChannels + def.sourceChannels));
  if (def.silent) return;

  std::string failure;
  SilenceAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure = SDL_GetError();
  } else {
    sdlAudio_ = true;
    if (Mix_OpenAudio(def.frequency, AUDIO_S16SYS, 2, def.chunkFrames) != 0) failure = Mix_GetError();
  }
  if (!failure.empty()) {
    LogWarning("Audio: no output device could be opened (" + failure + "); the game runs without sound");
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    return;
  }
  open_ = true;
  Mix_AllocateChannels(static_cast<int>(channels_.size()));
  // Nothing of ours plays on "any free channel"; reserving them all keeps other callers off ours.
  Mix_ReserveChannels(static_cast<int>(channels_.size()));
  for (int i = 0; i < static_cast<int>(channels_.size()); ++i) Mix_Volume(i, MIX_MAX_VOLUME);
}

AudioDevice::~AudioDevice() {
  StopStream();
  if (open_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gDeviceExists = false;
}

void AudioDevice::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_MasterVolume(static_cast<int>(std::lround(master_ * MIX_MAX_VOLUME)));
  ApplyStreamVolume();
}

// The mixer's master volume leaves its music stream alone, so the stream takes both here.
void AudioDevice::ApplyStreamVolume() {
  if (stream_ != nullptr)
    Mix_VolumeMusic(static_cast<int>(std::lround(At(streamChannel_).volume * master_ * MIX_MAX_VOLUME)));
}

void AudioDevice::StopStream() {
  if (stream_ == nullptr) return;
  Mix_HaltMusic();
  Mix_FreeMusic(stream_);
  stream_ = nullptr;
  streamChannel_ = -1;
}

AudioDevice::Channel& AudioDevice::At(int channel) {
  PLATFORM_ASSERT(channel >= 0 && channel < static_cast<int>(channels_.size()));
  return channels_[static_cast<std::size_t>(channel)];
}

const AudioDevice::Channel& AudioDevice::At(int channel) const {
  PLATFORM_ASSERT(channel >= 0 && channel < static_cast<int>(channels_.size()));
  return channels_[static_cast<std::size_t>(channel)];
}

int AudioDevice::AcquireSourceChannel() {
  for (int i = def_.effectChannels; i < static_cast<int>(channels_.size()); ++i) {
    if (!At(i).taken) {
      At(i).taken = true;
      At(i).serial = nextSerial_++;
      return i;
    }
  }
  PLATFORM_ASSERT(!"more audio sources than AudioDeviceDef::sourceChannels");
  return -1;
}

void AudioDevice::ReleaseSourceChannel(int channel) {
  Halt(channel);
  At(channel).taken = false;
}

int AudioDevice::TakeEffectChannel(std::uint64_t& serial) {
  int chosen = -1;
  for (int i = 0; i < def_.effectChannels && chosen < 0; ++i)
    if (!IsChannelPlaying(i)) chosen = i;
  if (chosen < 0) {
    // All busy: the one-shot that began longest ago has had the most of its sound heard.
    chosen = 0;
    for (int i = 1; i < def_.effectChannels; ++i)
      if (At(i).serial < At(chosen).serial) chosen = i;
    Halt(chosen);
  }
  serial = At(chosen).serial = nextSerial_++;
  return chosen;
}

void AudioDevice::Play(int channel, const AudioClip& clip, int loops) {
  Channel& c = At(channel);
  if (clip.empty()) {
    Halt(channel);
    return;
  }
  c.playing = true;
  c.looping = loops < 0;
  c.paused = false;
  c.streamed = clip.streamed();
  if (!open_) return;
  // A streamed clip takes the stream whoever holds it; a chunk gives up this channel's.
  if (clip.streamed() || HoldsStream(channel)) StopStream();
  Mix_HaltChannel(channel);
  if (clip.streamed()) {
    stream_ = clip.OpenStream();
    if (stream_ == nullptr) {
      c.playing = false;
      return;
    }
    streamChannel_ = channel;
    // A chunk's loops count repeats after the first play, the stream's count plays in all.
    if (Mix_PlayMusic(stream_, loops < 0 ? -1 : loops + 1) < 0) {
      LogWarning("Audio: cannot play '" + clip.name() + "': " + Mix_GetError());
      StopStream();
      c.playing = false;
      return;
    }
    ApplyStreamVolume();
  } else if (clip.chunk() != nullptr && Mix_PlayChannel(channel, clip.chunk(), loops) < 0) {
    LogWarning("Audio: cannot play '" + clip.name() + "': " + Mix_GetError());
    c.playing = false;
  }
}

void AudioDevice::Halt(int channel) {
  Channel& c = At(channel);
  c.playing = false;
  c.paused = false;
  if (HoldsStream(channel)) StopStream();
  if (open_) Mix_HaltChannel(channel);
}

void AudioDevice::Pause(int channel) {
  Channel& c = At(channel);
  if (!IsChannelPlaying(channel)) return;
  c.paused = true;
  if (HoldsStream(channel)) {
    Mix_PauseMusic();
  } else if (open_) {
    Mix_Pause(channel);
  }
}

void AudioDevice::Resume(int channel) {
  Channel& c = At(channel);
  if (!c.paused) return;
  c.paused = false;
  if (HoldsStream(channel)) {
    Mix_ResumeMusic();
  } else if (open_) {
    Mix_Resume(channel);
  }
}

void AudioDevice::SetChannelVolume(int channel, float volume) {
  Channel& c = At(channel);
  c.volume = volume < 0 ? 0.0f : (volume > 1 ? 1.0f : volume);
  if (HoldsStream(channel)) ApplyStreamVolume();
  if (open_) Mix_Volume(channel, static_cast<int>(std::lround(c.volume * MIX_MAX_VOLUME)));
}

float AudioDevice::ChannelVolume(int channel) const {
  if (open_) return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
  return At(channel).volume;
}

bool AudioDevice::IsChannelPlaying(int channel) const {
  const Channel& c = At(channel);
  if (!c.playing) return false;
  // The mixer ends a clip that does not loop by itself; a paused channel still counts as playing.
  if (open_ && c.streamed) return HoldsStream(channel) && Mix_PlayingMusic() != 0;
  if (open_) return Mix_Playing(channel) != 0;
  return true;
}

bool AudioDevice::IsChannelPaused(int channel) const { return IsChannelPlaying(channel) && At(channel).paused; }

}  // namespace platform
