/*
 * Drives two audio sources, one for effects and one for music, under two switches kept in the
 * preference store. Awake opens the sources and has to run before any play, pause or toggle call,
 * since those use the sources without a check; Start then applies the stored switches as mutes.
 * Music volume is moved by coroutines that step once a frame, while chain sounds pick from a
 * cached set of pitched copies of one clip. The toggles write the store and the mute together, so
 * the two stay in step.
 */
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/PreferenceKey.h"
#include "services/Preferences.h"

namespace Tarquel {
namespace {

// The clamp matters on the last step of a fade, where t / time usually passes 1: the result then
// lands on b instead of overshooting it.
float Lerp(float a, float b, float e) { return a + (b - a) * std::clamp(e, 0.0f, 1.0f); }

}  // namespace

std::span<const SoundManager::ClipField> SoundManager::ClipFields() {
  // Static storage keeps the returned span valid after the call. A new SoundClip field needs a row
  // here to be reachable by name.
  static const ClipField kFields[] = {
      {"background_green", &SoundManager::background_green},
      {"background_blue", &SoundManager::background_blue},
      {"background_gray", &SoundManager::background_gray},
      {"background_yellow", &SoundManager::background_yellow},
      {"background_red", &SoundManager::background_red},
      {"button", &SoundManager::button},
      {"bounce", &SoundManager::bounce},
      {"dominoFall", &SoundManager::dominoFall},
      {"collectCoin", &SoundManager::collectCoin},
      {"passedOnePack", &SoundManager::passedOnePack},
      {"completedLevel", &SoundManager::completedLevel},
      {"levelFailed", &SoundManager::levelFailed},
      {"rewarded", &SoundManager::rewarded},
      {"tick", &SoundManager::tick},
      {"unlock", &SoundManager::unlock},
  };
  return kFields;
}

void SoundManager::Awake() {
  platform::AudioDevice* device = runtime().Get<platform::AudioDevice>();
  PLATFORM_ASSERT(device != nullptr);  // the application provides the device, silent when headless
  soundSource.source_ = std::make_unique<platform::AudioSource>(*device);
  musicSource.source_ = std::make_unique<platform::AudioSource>(*device);
  soundSource->SetVolume(soundSourceSettings.volume);
  soundSource->SetLoop(soundSourceSettings.loop);
  musicSource->SetVolume(musicSourceSettings.volume);
  musicSource->SetLoop(musicSourceSettings.loop);
}

void SoundManager::OnDestroy() {
  // The sources give their channels back to the device, which outlives the runtime.
  soundSource.source_.reset();
  musicSource.source_.reset();
}

void SoundManager::Start() {
  platform::PreferenceStore& store = Preferences(*this);
  // Only absent keys are written, so a player's earlier choice of 0 survives the next start.
  if (!store.HasKey(PreferenceKey::SOUND_PPK)) store.SetInt(PreferenceKey::SOUND_PPK, 1);
  if (!store.HasKey(PreferenceKey::MUSIC_PPK)) store.SetInt(PreferenceKey::MUSIC_PPK, 1);
  if (IsSoundOff()) soundSource->SetMute(true);
  if (IsMusicOff()) musicSource->SetMute(true);
  // Made before play, so a falling row resamples nothing.
  PrepareChain(dominoFall.AudioClip());
}

// Only a stored 0 means off; an absent key reads as 1, so the answer is right even before Start
// has filled the store.
bool SoundManager::IsSoundOff() const { return Preferences(*this).GetInt(PreferenceKey::SOUND_PPK, 1) == 0; }

bool SoundManager::IsMusicOff() const { return Preferences(*this).GetInt(PreferenceKey::MUSIC_PPK, 1) == 0; }

void SoundManager::PlayOneSound(const SoundClip& clip) { soundSource->PlayOneShot(clip.AudioClip(), 1.0f); }

void SoundManager::PrepareChain(const platform::AudioClipPtr& clip) {
  // The emptiness test covers a null clip on the first call: it equals the initial chainSource_,
  // yet the variants must still be built because PlayChainSound indexes them. Only one clip is
  // cached, so alternating between two clips rebuilds the whole set each time.
  if (clip == chainSource_ && !chainVariants_.empty()) return;
  chainSource_ = clip;
  chainVariants_.clear();
  // Each step multiplies the pitch by the twelfth root of two: step 0 gives 1.0 and step 9 about
  // 1.68. Dividing by 12.0 rather than 12 keeps the fraction, which integer division would drop.
  for (int step = 0; step < kChainSteps; ++step)
    chainVariants_.push_back(platform::AudioClip::Pitched(clip, std::pow(2.0, step / 12.0)));
}

void SoundManager::PlayChainSound(const SoundClip& clip) {
  PrepareChain(clip.AudioClip());
  const double now = time().time();
  // The gap is measured from the previous sound, not from the start of the chain, so a chain can
  // last as long as its sounds keep coming. The far-past initial lastChainTime_ makes the very
  // first sound start at 0.
  chainLength_ = now - lastChainTime_ <= kChainGap ? chainLength_ + 1 : 0;
  lastChainTime_ = now;
  // Two tiles a step: a long row climbs through the whole range instead of topping out at once.
  chainStep_ = std::min(chainLength_ / 2, kChainSteps - 1);
  soundSource->PlayOneShot(chainVariants_[static_cast<size_t>(chainStep_)], 1.0f);
}

void SoundManager::PlayMusic(const SoundClip& clip, float volumeUpTime) {
  // Returning here means that switching music on later only unmutes the source; this clip is not
  // remembered and needs another PlayMusic call.
  if (IsMusicOff()) return;
  musicSource->SetClip(clip.AudioClip());
  musicSource->SetLoop(true);
  musicSource->Play();
  StartCoroutine(CRVolumeUp(volumeUpTime));
}

void SoundManager::PauseMusic() { musicSource->Pause(); }

void SoundManager::ResumeMusic() { musicSource->UnPause(); }

void SoundManager::StopMusic(float volumeDownTime) {
  musicSource->Stop();
  StartCoroutine(CRVolumeDown(volumeDownTime));
}

void SoundManager::ToggleSound() {
  platform::PreferenceStore& store = Preferences(*this);
  // Read before the store is written, because the write changes the answer. With 1 stored, turnOn
  // is false, so 0 is stored and the source is muted.
  const bool turnOn = IsSoundOff();
  store.SetInt(PreferenceKey::SOUND_PPK, turnOn ? 1 : 0);
  soundSource->SetMute(!turnOn);
}

void SoundManager::ToggleMusic() {
  platform::PreferenceStore& store = Preferences(*this);
  const bool turnOn = IsMusicOff();
  store.SetInt(PreferenceKey::MUSIC_PPK, turnOn ? 1 : 0);
  musicSource->SetMute(!turnOn);
}

// Fades do not cancel each other: a fade started while another runs writes the volume beside it
// every frame until the older one ends.
platform::Task SoundManager::CRVolumeUp(float time) {
  float t = 0;
  while (t < time) {
    // The parameter hides the time() accessor, hence this->. Time is added before the volume is
    // set, so a one-second fade in frames of 0.25 s gives 0.075, 0.15, 0.225 and 0.3.
    t += this->time().deltaTime();
    musicSource->SetVolume(Lerp(0.0f, kMusicVolume, t / time));
    co_await platform::WaitForNextFrame();
  }
}

platform::Task SoundManager::CRVolumeDown(float time) {
  float t = 0;
  // Taken when the fade begins, so it falls from wherever an unfinished rise has left the volume,
  // not from kMusicVolume.
  const float currentVolume = musicSource->volume();
  while (t < time) {
    t += this->time().deltaTime();
    musicSource->SetVolume(Lerp(currentVolume, 0.0f, t / time));
    co_await platform::WaitForNextFrame();
  }
}

}  // namespace Tarquel
