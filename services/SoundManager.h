#pragma once
// Plays the game's sound effects and its one looping music track, and keeps the two on/off switches
// in the preference store. The switches mute a source; they never stop or skip a sound.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "services/SoundClip.h"

namespace Tarquel {

class SoundManager : public platform::ComponentT<SoundManager> {
 public:
  /// An audio source opened in Awake on the device the application provides and closed in
  /// OnDestroy; a copy of the manager opens its own.
  class Source {
   public:
    Source() = default;
    Source(const Source&) {}
    Source& operator=(const Source&) = delete;
    platform::AudioSource* operator->() const { return source_.get(); }
    platform::AudioSource& operator*() const { return *source_; }
    explicit operator bool() const { return source_ != nullptr; }

   private:
    friend class SoundManager;
    std::unique_ptr<platform::AudioSource> source_;
  };

  /// The source of the effects, played over each other.
  Source soundSource;
  /// The source of the music.
  Source musicSource;

  // The sound vocabulary: field names are the names content/sounds.json assigns clips to.
  SoundClip background_green;
  SoundClip background_blue;
  SoundClip background_gray;
  SoundClip background_yellow;
  SoundClip background_red;
  SoundClip button;
  SoundClip bounce;
  SoundClip dominoFall;
  SoundClip collectCoin;
  SoundClip passedOnePack;
  SoundClip completedLevel;
  SoundClip levelFailed;
  SoundClip rewarded;
  SoundClip tick;
  SoundClip unlock;

  /// Authored settings of a source, applied when it is opened.
  struct SourceSettings {
    float volume = 1.0f;
    bool loop = false;
  };
  SourceSettings soundSourceSettings{1.0f, false};
  /// Silent until the first fade brings the music up.
  SourceSettings musicSourceSettings{0.0f, true};

  /// The volume the music fades up to.
  static constexpr float kMusicVolume = 0.3f;

  struct ClipField {
    std::string_view name;
    SoundClip SoundManager::*member;
  };
  /// Every SoundClip field by name, in declaration order.
  static std::span<const ClipField> ClipFields();

  /// True when the integer under "SOUND_KEY" (default 1) is 0; read from the store on every call.
  bool IsSoundOff() const;
  /// The same for "MUSIC_KEY".
  bool IsMusicOff() const;

  /// Plays the clip once on the effects source at full volume scale, over what it plays already.
  void PlayOneSound(const SoundClip& clip);
  /// As PlayOneSound, one step higher each time it follows the last within kChainGap scaled
  /// seconds (a chain of falling tiles climbs), up to kChainSteps - 1 steps of a semitone;
  /// a pause starts the next chain at the clip's own pitch.
  void PlayChainSound(const SoundClip& clip);
  static constexpr double kChainGap = 0.4;
  static constexpr int kChainSteps = 10;
  /// The step of the last chain sound played, 0 for the first of a chain.
  int ChainStep() const { return chainStep_; }
  /// With music on: loops the clip on the music source and fades it up to 0.3 over
  /// `volumeUpTime` scaled seconds. With music off: nothing changes (the old clip stays).
  void PlayMusic(const SoundClip& clip, float volumeUpTime);
  /// Holds the music where it is.
  void PauseMusic();
  /// Continues the music from where it was paused.
  void ResumeMusic();
  /// Stops the music at once, then brings the source's volume to 0 over `volumeDownTime` scaled seconds.
  void StopMusic(float volumeDownTime);
  /// Flips the sound switch in the store and mutes or unmutes the effects source.
  void ToggleSound();
  /// Flips the music switch and mutes or unmutes the music source; never starts or stops music.
  void ToggleMusic();

  void Awake() override;
  /// Stores both switches as on where absent, then mutes what is off: once per run of the game.
  void Start() override;
  void OnDestroy() override;

 private:
  platform::Task CRVolumeUp(float time);
  platform::Task CRVolumeDown(float time);
  void PrepareChain(const platform::AudioClipPtr& clip);

  // The chain clip at each step, made once per clip (the mixer has no pitch of its own).
  platform::AudioClipPtr chainSource_;
  std::vector<platform::AudioClipPtr> chainVariants_;
  double lastChainTime_ = -1e9;
  int chainLength_ = 0;
  int chainStep_ = 0;
};

}  // namespace Tarquel
