#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "../support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <SDL_mixer.h>  // the stream's own volume and state, as the mixer has them

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "tests/audio/AudioTestSupport.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class AudioClipTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    audio_test::UseDummyDriver();
    AudioDeviceDef def;
    def.silent = GetParam();
    device = std::make_unique<AudioDevice>(def);
    dir = folder.path();  // a folder of its own: CTest runs these cases side by side
  }

  std::unique_ptr<AudioDevice> device;
  testsupport::TempDir folder{"dominoes-audio-clip"};
  fs::path dir;
};

TEST_P(AudioClipTest, MissingFileGivesOneMessageAndASilentClip) {
  const fs::path file = dir / "nowhere.wav";
  auto result = AudioClip::Load(file);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find(file.string()), std::string::npos) << result.error().message;

  ScopedLogCapture log;
  AudioClipPtr clip = AudioClip::LoadOrEmpty(file);
  ASSERT_TRUE(clip);
  EXPECT_TRUE(clip->empty());
  EXPECT_EQ(clip->name(), "nowhere");
  EXPECT_TRUE(log.Contains(file.string()));
  EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text();

  AudioSource source(*device);
  source.PlayOneShot(clip);
  source.SetClip(clip);
  source.Play();
  EXPECT_EQ(source.oneShotsStarted(), 0);
  EXPECT_FALSE(source.isPlaying());
}

TEST_P(AudioClipTest, DamagedFilesAreRefusedByName) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"text.wav", "this is not a sound"},
      {"truncated.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16)},
      {"empty.wav", ""},
  };
  for (const Case& c : cases) {
    const fs::path file = dir / c.name;
    std::ofstream(file, std::ios::binary) << c.bytes;
    auto result = AudioClip::Load(file);
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_NE(result.error().message.find(file.string()), std::string::npos) << result.error().message;
  }
}

// The sound assignments and the synthesized files must agree: every clip the game names loads.
TEST_P(AudioClipTest, EverySynthesizedClipOfTheSoundListLoads) {
  std::ifstream in(fs::path(DOMINOES_SOURCE_DIR) / "content/sounds.json");
  ASSERT_TRUE(in);
  const auto sounds = nlohmann::json::parse(in);
  ASSERT_EQ(sounds.at("clips").size(), 15u);
  for (const auto& [field, file] : sounds.at("clips").items()) {
    auto clip = AudioClip::Load(fs::path(DOMINOES_TEST_SOUND_DIR) / file.get<std::string>());
    ASSERT_TRUE(clip.ok()) << clip.error().message;
    EXPECT_EQ((*clip)->name(), field);
    const bool music = field.starts_with("background_");
    EXPECT_EQ((*clip)->streamed(), music) << field;
    EXPECT_EQ((*clip)->chunk() != nullptr, device->isOpen() && !music) << field;
    EXPECT_GT((*clip)->length(), music ? 12.0 : 0.02) << field;
    EXPECT_LT((*clip)->length(), music ? 24.0 : 1.5) << field;
  }
}

// A plain 16-bit mono WAV of `frames` samples at 44.1 kHz.
std::string PcmWav(uint32_t frames) {
  std::string w;
  auto le = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  w += "RIFF";
  le(36 + frames * 2, 4);
  w += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(1, 2);
  le(44100, 4);
  le(88200, 4);
  le(2, 2);
  le(16, 2);
  w += "data";
  le(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) le(static_cast<uint16_t>((i % 100) * 300), 2);
  return w;
}

TEST_P(AudioClipTest, ALongFileIsCheckedAtLoadAndStreamedWhenPlayed) {
  const uint32_t frames = 44100 * 14;  // 1.2 MB: music-sized
  const fs::path file = dir / "loop.wav";
  std::ofstream(file, std::ios::binary) << PcmWav(frames);
  auto clip = AudioClip::Load(file);
  ASSERT_TRUE(clip.ok()) << clip.error().message;
  EXPECT_TRUE((*clip)->streamed());
  EXPECT_NEAR((*clip)->length(), 14.0, 1e-6) << "the length comes from the header";
  AudioSource source(*device);
  source.SetClip(*clip);
  source.SetLoop(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FALSE((*clip)->decoded()) << "a stream is never held whole";
  EXPECT_EQ(AudioClip::Pitched(*clip, 2.0), *clip) << "a stream cannot be resampled ahead";

  // A header that promises more samples than the file holds is not taken on trust: the file is
  // decoded at once, as a short one is, and judged by the decoder.
  std::string cut = PcmWav(frames);
  cut.resize(cut.size() / 2);
  std::ofstream(dir / "cut.wav", std::ios::binary | std::ios::trunc) << cut;
  auto shorter = AudioClip::Load(dir / "cut.wav");
  if (shorter.ok()) {
    EXPECT_LT((*shorter)->length(), 7.5);
  }
  std::ofstream(dir / "head.wav", std::ios::binary | std::ios::trunc) << PcmWav(frames).substr(0, 30)
                                                                       << std::string(2 << 20, '\0');
  EXPECT_FALSE(AudioClip::Load(dir / "head.wav").ok()) << "a long file with a broken header is refused at load";
}

// The mixer has one music stream: the sources that play long files share it, the one that started
// last holds it, and pausing, volume and the master volume reach it as they reach a channel.
TEST_P(AudioClipTest, LongFilesShareTheOneStream) {
  std::ofstream(dir / "a.wav", std::ios::binary) << PcmWav(44100 * 13);
  std::ofstream(dir / "b.wav", std::ios::binary) << PcmWav(44100 * 13);
  auto a = AudioClip::Load(dir / "a.wav");
  auto b = AudioClip::Load(dir / "b.wav");
  ASSERT_TRUE(a.ok() && b.ok());
  AudioSource first(*device), second(*device);
  first.SetClip(*a);
  first.SetLoop(true);
  first.SetVolume(0.5f);
  first.Play();
  first.Pause();
  EXPECT_TRUE(first.isPaused());
  first.UnPause();
  EXPECT_TRUE(first.isPlaying());
  second.SetClip(*b);
  second.Play();
  EXPECT_TRUE(second.isPlaying());
  EXPECT_EQ(first.isPlaying(), !device->isOpen()) << "the stream moved to the second source";
  device->SetMasterVolume(0.5f);
  second.SetVolume(0.8f);
  if (device->isOpen()) {
    EXPECT_EQ(Mix_VolumeMusic(-1), 51) << "0.8 of the source times 0.5 of the master";
  }
  second.Stop();
  EXPECT_FALSE(second.isPlaying());
  if (device->isOpen()) {
    EXPECT_FALSE(Mix_PlayingMusic());
  }
  first.Play();
  EXPECT_TRUE(first.isPlaying()) << "a stopped stream can be started again";

  // The file gone between the check and the play: one warning, then silence, never a crash.
  std::ofstream(dir / "gone.wav", std::ios::binary) << PcmWav(44100 * 13);
  auto gone = AudioClip::Load(dir / "gone.wav");
  ASSERT_TRUE(gone.ok());
  fs::remove(dir / "gone.wav");
  ScopedLogCapture log;
  second.SetClip(*gone);
  second.Play();
  second.Play();
  EXPECT_EQ(second.isPlaying(), !device->isOpen()) << "a silent device only keeps what was asked";
  EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), device->isOpen() ? 1 : 0) << log.Text();
  if (device->isOpen()) {
    EXPECT_TRUE(log.Contains("gone.wav")) << log.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(OpenAndSilent, AudioClipTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Silent" : "DummyOutput"; });

}  // namespace
