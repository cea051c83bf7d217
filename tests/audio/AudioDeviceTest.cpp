/*
 * Checks that the game keeps running without sound output. A failed open logs a single line and
 * later calls on a source add nothing to the log, while a device asked to be silent logs nothing
 * at all.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace platform;

namespace {

int CountLines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  // A last line without a newline still counts: "a\nb" gives 1 + 1 = 2, "a\n" gives 1, and empty
  // text gives 0 because back() is not reached.
  return lines + (!text.empty() && text.back() != '\n');
}

TEST(AudioDeviceTest, WithoutAnOutputTheGameRunsSilentAfterOneMessage) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  {
    ScopedLogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(log.Contains("no output device")) << log.Text();

    // Everything after the message is quiet, yet keeps its state for the game.
    AudioSource music(device);
    music.SetClip(audio_test::LongTone(1.0));
    music.SetLoop(true);
    music.Play();
    music.SetVolume(0.3f);
    music.PlayOneShot(audio_test::LongTone(0.5));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_NEAR(music.channelVolume(), 0.3f, 1e-6);
    EXPECT_EQ(music.oneShotsStarted(), 1);
    EXPECT_EQ(CountLines(log.Text()), 1) << log.Text();
  }
  // The 1 overwrites the bad driver name set above; with 0 it would stay in the environment and
  // this open would use it again.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice reopened;
  EXPECT_TRUE(reopened.isOpen()) << "a failed open must leave SDL ready for the next try";
}

TEST(AudioDeviceTest, SilentByRequestSaysNothing) {
  ScopedLogCapture log;
  AudioDeviceDef def;
  def.silent = true;
  AudioDevice device(def);
  EXPECT_FALSE(device.isOpen());
  EXPECT_TRUE(log.Text().empty()) << log.Text();
}

}  // namespace
