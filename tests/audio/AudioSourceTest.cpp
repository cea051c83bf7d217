/*
 * Drives audio sources on a device with four effect channels and checks playback state, volume,
 * mute and the channels of one-shots. Each test runs twice, once on the dummy output and once
 * silent, so what a source reports must not depend on an open output. The fixture makes the device
 * and a long tone before the test body; the sources are locals of the body, so they are destroyed
 * before the device they were made with.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "tests/audio/AudioTestSupport.h"

using namespace platform;

namespace {

// Every behaviour must hold with a real mixer (dummy driver) and without any output at all.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The driver is chosen through the environment, so this has to come before the device is made.
    audio_test::UseDummyDriver();
    AudioDeviceDef def;
    def.effectChannels = 4;
    def.silent = GetParam();
    device = std::make_unique<AudioDevice>(def);
    // A silent device counts as not open. The assert is fatal, so the body is skipped if the dummy
    // output did not open; otherwise that run would only repeat the silent one.
    ASSERT_EQ(device->isOpen(), !GetParam());
    tone = audio_test::LongTone();
  }

  std::unique_ptr<AudioDevice> device;
  AudioClipPtr tone;
};

TEST_P(AudioSourceTest, PauseKeepsTheClipOnItsChannelAndStopEndsIt) {
  AudioSource music(*device);
  music.SetClip(tone);
  music.SetLoop(true);
  EXPECT_FALSE(music.isPlaying());

  music.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(music.isPaused());

  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_TRUE(music.isPaused());
  // Paused, not halted: the mixer still holds the clip and its position.
  EXPECT_TRUE(device->IsChannelPlaying(music.channel()));

  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(music.isPaused());

  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(music.isPaused());
  EXPECT_FALSE(device->IsChannelPlaying(music.channel()));
  music.UnPause();  // nothing to continue after a stop
  EXPECT_FALSE(music.isPlaying());

  music.Play();
  EXPECT_TRUE(music.isPlaying());
  music.SetClip(audio_test::LongTone(1.0));
  EXPECT_FALSE(music.isPlaying()) << "a new clip waits for Play";
}

TEST_P(AudioSourceTest, VolumeIsClampedAndReachesTheMixerChannel) {
  AudioSource music(*device);
  music.SetClip(tone);
  music.Play();
  struct Case {
    float set, expected;
  };
  // 1.5 is cut to 1 and -0.2 to 0; the ordinary value after them shows that a clamped setting
  // leaves nothing behind.
  for (Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.75f, 0.75f}}) {
    music.SetVolume(c.set);
    EXPECT_FLOAT_EQ(music.volume(), c.expected);
    // The tolerance is one step of a scale with 128 steps. On such a scale 0.3 x 128 = 38.4 cut to
    // 38 reads back as 0.2969, which is 0.0031 off and passes.
    EXPECT_NEAR(music.channelVolume(), c.expected, 1.0 / 128) << "set " << c.set;
  }
}

TEST_P(AudioSourceTest, MuteSilencesWithoutStoppingAndUnmuteRestores) {
  AudioSource music(*device);
  AudioSource effects(*device);
  music.SetClip(tone);
  music.SetLoop(true);
  music.SetVolume(0.5f);
  music.Play();
  effects.PlayOneShot(tone, 0.5f);

  music.SetMute(true);
  effects.SetMute(true);
  effects.PlayOneShot(tone);  // started while muted: counted and sounding, at volume 0
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.channelVolume(), 0.0f);
  // Fatal because channels[0] and channels[1] are read further down.
  ASSERT_EQ(effects.oneShotChannels().size(), 2u);
  for (int ch : effects.oneShotChannels()) {
    EXPECT_TRUE(device->IsChannelPlaying(ch));
    EXPECT_FLOAT_EQ(device->ChannelVolume(ch), 0.0f);
  }

  music.SetMute(false);
  effects.SetMute(false);
  EXPECT_NEAR(music.channelVolume(), 0.5f, 1.0 / 128);
  // The list runs from oldest to newest: index 0 was started at scale 0.5, index 1 while muted at
  // full scale. Each has to keep its own scale during the mute, or both would come back at the
  // same volume.
  const auto channels = effects.oneShotChannels();
  EXPECT_NEAR(device->ChannelVolume(channels[0]), 0.5f, 1.0 / 128) << "volume x scale 0.5";
  EXPECT_NEAR(device->ChannelVolume(channels[1]), 1.0f, 1.0 / 128);
}

TEST_P(AudioSourceTest, OneShotsOverlapAndTheOldestIsTakenWhenThePoolIsFull) {
  AudioSource effects(*device);
  effects.PlayOneShot(tone);
  effects.PlayOneShot(tone);
  EXPECT_EQ(effects.oneShotsStarted(), 2);
  auto channels = effects.oneShotChannels();
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_NE(channels[0], channels[1]);
  const int first = channels[0];

  // The pool has four channels: the fifth one-shot must replace the first, not be dropped.
  for (int i = 0; i < 3; ++i) effects.PlayOneShot(tone);
  EXPECT_EQ(effects.oneShotsStarted(), 5);
  channels = effects.oneShotChannels();
  EXPECT_EQ(channels.size(), 4u);
  // A set drops duplicates, so this fails if the reused channel is listed both for the old
  // one-shot and for the new one.
  EXPECT_EQ(std::set<int>(channels.begin(), channels.end()).size(), 4u);
  // Starts 1 to 4 fill the pool and start 5 takes over the channel of start 1. That channel moves
  // from the front of the list to the back, as its sound is now the newest.
  EXPECT_EQ(channels.back(), first);
}

TEST_P(AudioSourceTest, MissingOrEmptyClipsPlayNothing) {
  AudioSource source(*device);
  source.PlayOneShot(nullptr);
  source.PlayOneShot(AudioClip::Empty("missing"));
  EXPECT_EQ(source.oneShotsStarted(), 0);
  EXPECT_TRUE(source.oneShotChannels().empty());

  // No clip has been set at this point, and below an empty one is; Play leaves the source stopped
  // in both cases.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.SetClip(AudioClip::Empty("missing"));
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(OpenAndSilent, AudioSourceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Silent" : "DummyOutput"; });

}  // namespace
