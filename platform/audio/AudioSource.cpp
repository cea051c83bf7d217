#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"

namespace platform {

AudioSource::AudioSource(AudioDevice& device) : device_(device), channel_(device.AcquireSourceChannel()) {
  // One more than the pool: a one-shot that takes over our own oldest channel is pruned only next time.
  oneShots_.reserve(static_cast<std::size_t>(device.effectChannelCount()) + 1);
  device_.SetChannelVolume(channel_, Effective(1.0f));
}

AudioSource::~AudioSource() { device_.ReleaseSourceChannel(channel_); }

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  device_.Halt(channel_);
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  device_.SetChannelVolume(channel_, Effective(1.0f));
  for (const OneShot& shot : oneShots_)
    if (StillOurs(shot)) device_.SetChannelVolume(shot.channel, Effective(shot.scale));
}

void AudioSource::Play() {
  if (!clip_ || clip_->empty()) {
    device_.Halt(channel_);
    return;
  }
  device_.SetChannelVolume(channel_, Effective(1.0f));
  device_.Play(channel_, *clip_, loop_ ? -1 : 0);
}

void AudioSource::Pause() { device_.Pause(channel_); }

void AudioSource::UnPause() { device_.Resume(channel_); }

void AudioSource::Stop() { device_.Halt(channel_); }

bool AudioSource::isPlaying() const { return device_.IsChannelPlaying(channel_) && !device_.IsChannelPaused(channel_); }

bool AudioSource::isPaused() const { return device_.IsChannelPaused(channel_); }

bool AudioSource::StillOurs(const OneShot& shot) const {
  return device_.ChannelSerial(shot.channel) == shot.serial && device_.IsChannelPlaying(shot.channel);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip || clip->empty()) return;
  // Forget finished and stolen ones first, so the list never grows past the pool.
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !StillOurs(shot); });
  OneShot shot{0, 0, std::max(volumeScale, 0.0f)};
  shot.channel = device_.TakeEffectChannel(shot.serial);
  // The volume goes on before the clip starts, or the first buffer would play at the previous level.
  device_.SetChannelVolume(shot.channel, Effective(shot.scale));
  device_.Play(shot.channel, *clip, 0);
  oneShots_.push_back(shot);
  ++oneShotsStarted_;
  lastOneShot_ = clip;
}

std::vector<int> AudioSource::oneShotChannels() const {
  std::vector<int> channels;
  for (const OneShot& shot : oneShots_)
    if (StillOurs(shot)) channels.push_back(shot.channel);
  return channels;
}

float AudioSource::channelVolume() const { return device_.ChannelVolume(channel_); }

}  // namespace platform
