#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "../support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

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
    EXPECT_EQ((*clip)->chunk() != nullptr, device->isOpen());
    const bool music = field.starts_with("background_");
    EXPECT_GT((*clip)->length(), music ? 12.0 : 0.02) << field;
    EXPECT_LT((*clip)->length(), music ? 24.0 : 1.5) << field;
  }
}

INSTANTIATE_TEST_SUITE_P(OpenAndSilent, AudioClipTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Silent" : "DummyOutput"; });

}  // namespace
