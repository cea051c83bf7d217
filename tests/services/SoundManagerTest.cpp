/*
 * Tests the sound and music switches, the music fades and the loading of clips from a table. The
 * switches live in the store as 1 or 0, are written at the first start if absent and reach the two
 * audio sources as mute. Effects still start on a muted source, while PlayMusic does nothing when
 * music is off. The fade test reads the volume after each frame, as a fade advances by frame time.
 * The tests with bad files capture the log and require one line for each of them.
 */
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ServicesFixture.h"
#include "platform/core/Log.h"

namespace servicestest {
namespace {

using Tarquel::SoundManager;

class SoundTest : public ServicesTest {
 protected:
  // Usable once StartHub has run, as both accessors go through the current hub.
  platform::AudioSource& effects() { return *sound().soundSource; }
  platform::AudioSource& music() { return *sound().musicSource; }
};

TEST_F(SoundTest, FirstStartStoresBothSwitchesOn) {
  StartHub();
  EXPECT_EQ(store.GetInt("SOUND_KEY", -1), 1);
  EXPECT_EQ(store.GetInt("MUSIC_KEY", -1), 1);
  EXPECT_FALSE(sound().IsSoundOff());
  EXPECT_FALSE(sound().IsMusicOff());
  EXPECT_FALSE(effects().mute());
  EXPECT_FALSE(music().mute());
}

struct Switches {
  int sound;  // -1: absent
  int music;
};

class StoredSwitchesTest : public SoundTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(StoredSwitchesTest, AreKeptAndAppliedToTheSourcesAtStart) {
  const Switches s = GetParam();
  if (s.sound >= 0) store.SetInt("SOUND_KEY", s.sound);
  if (s.music >= 0) store.SetInt("MUSIC_KEY", s.music);
  StartHub();
  // An absent switch is stored as 1 at the start, and a stored one keeps its value. With {-1, 0}
  // the sound switch becomes 1 while music stays 0 and muted, so filling in one must not reset the
  // other.
  EXPECT_EQ(store.GetInt("SOUND_KEY", -1), s.sound < 0 ? 1 : s.sound);
  EXPECT_EQ(store.GetInt("MUSIC_KEY", -1), s.music < 0 ? 1 : s.music);
  EXPECT_EQ(effects().mute(), s.sound == 0);
  EXPECT_EQ(music().mute(), s.music == 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, StoredSwitchesTest,
                         ::testing::Values(Switches{0, 0}, Switches{0, 1}, Switches{1, 0}, Switches{-1, 0},
                                           Switches{0, -1}));

TEST_F(SoundTest, TogglesStoreTheSwitchAndOnlyMute) {
  StartHub();
  sound().ToggleSound();
  EXPECT_EQ(store.GetInt("SOUND_KEY", -1), 0);
  EXPECT_TRUE(sound().IsSoundOff());
  EXPECT_TRUE(effects().mute());
  const int started = effects().oneShotsStarted();
  sound().PlayOneSound(sound().bounce);
  EXPECT_EQ(effects().oneShotsStarted(), started + 1) << "effects still start on the muted source";
  sound().ToggleSound();
  EXPECT_EQ(store.GetInt("SOUND_KEY", -1), 1);
  EXPECT_FALSE(effects().mute());

  sound().PlayMusic(sound().background_blue, 0.5f);
  sound().ToggleMusic();
  EXPECT_EQ(store.GetInt("MUSIC_KEY", -1), 0);
  EXPECT_TRUE(music().mute());
  EXPECT_TRUE(music().isPlaying()) << "switching music off does not stop it";
}

TEST_F(SoundTest, MusicOffIgnoresPlayMusicUntilTheNextCallAfterSwitchingOn) {
  store.SetInt("MUSIC_KEY", 0);
  StartHub();
  const float volume = music().volume();
  sound().PlayMusic(sound().background_green, 0.5f);
  // Forty frames outlast the 30 of a 0.5 s fade, so a fade started despite the switch would have
  // shown in the volume.
  Frames(40);
  EXPECT_EQ(music().clip(), nullptr) << "no clip assigned";
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(music().volume(), volume);
  sound().ToggleMusic();
  Frames(2);
  EXPECT_FALSE(music().isPlaying()) << "switching music on brings no music by itself";
  sound().PlayMusic(sound().background_green, 0.5f);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().clip(), sound().background_green.AudioClip());
  EXPECT_TRUE(music().loop());
}

TEST_F(SoundTest, FadeUpAndDownFrameByFrame) {
  StartHub();
  EXPECT_EQ(music().volume(), 0.0f) << "the music source starts silent";
  // A volume of 0.8 before the call shows that the fade starts from zero, not from the current
  // volume: the first value is 0.3 / 30 = 0.01.
  music().SetVolume(0.8f);
  sound().PlayMusic(sound().background_red, 0.5f);
  // The first step runs in the call, with the last frame's time step.
  std::vector<float> up{music().volume()};
  for (int i = 0; i < 34; ++i) {
    rt->Frame(kFrame);
    up.push_back(music().volume());
  }
  // Index k - 1 holds step k, since step 1 ran in the call. Step 30 is at index 29 and must equal
  // 0.3 exactly, while the earlier steps allow for rounding.
  for (int k = 1; k < 30; ++k) EXPECT_NEAR(up[k - 1], 0.3f * k / 30.0f, 1e-6f) << "step " << k;
  for (size_t k = 29; k < up.size(); ++k) EXPECT_EQ(up[k], 0.3f) << "the fade ends on exactly 0.3";

  sound().StopMusic(0.25f);
  EXPECT_FALSE(music().isPlaying()) << "silent in the same frame";
  std::vector<float> down{music().volume()};
  for (int i = 0; i < 20; ++i) {
    rt->Frame(kFrame);
    down.push_back(music().volume());
  }
  // A fade of 0.25 s has 15 steps: the first leaves 0.3 x 14 / 15 = 0.28, and the 15th, at index
  // 14, is exactly zero. The volume goes on falling although the source no longer plays.
  for (int k = 1; k < 15; ++k) EXPECT_NEAR(down[k - 1], 0.3f * (1 - k / 15.0f), 1e-6f) << "step " << k;
  for (size_t k = 14; k < down.size(); ++k) EXPECT_EQ(down[k], 0.0f);
}

TEST_F(SoundTest, FadeOfZeroKeepsTheVolumeSoMusicAfterAStopIsSilent) {
  StartHub();
  sound().PlayMusic(sound().background_gray, 0.1f);
  Frames(10);
  sound().StopMusic(0.1f);
  Frames(10);
  // The stop left the volume at zero, and a fade of zero length does not raise it, so the track
  // plays without being heard.
  sound().PlayMusic(sound().background_gray, 0.0f);
  Frames(3);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().volume(), 0.0f);
}

TEST_F(SoundTest, PauseAndResumeKeepTrackAndVolume) {
  StartHub();
  sound().PlayMusic(sound().background_yellow, 0.1f);
  Frames(10);
  sound().PauseMusic();
  EXPECT_TRUE(music().isPaused());
  EXPECT_FALSE(music().isPlaying());
  sound().ResumeMusic();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().volume(), 0.3f);
}

// A 16-bit mono WAV file of a few samples.
void WriteWav(const std::filesystem::path& file) {
  std::string bytes = "RIFF";
  auto put = [&](uint32_t v, int n) {
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const uint32_t samples = 64;
  // The RIFF size counts what follows it: 36 bytes of headers plus 64 x 2 bytes of samples, 164 in
  // all.
  put(36 + samples * 2, 4);
  bytes += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(22050, 4), put(44100, 4), put(2, 2), put(16, 2);
  bytes += "data";
  put(samples * 2, 4);
  // The last sample is 63 x 300 = 18900, which fits into signed 16 bits.
  for (uint32_t i = 0; i < samples; ++i) put(i * 300, 2);
  std::ofstream(file, std::ios::binary) << bytes;
}

// A line that holds the part twice counts once, and a last line without a newline is counted too;
// an empty text gives 0.
size_t CountLinesWith(const std::string& text, const std::string& part) {
  size_t lines = 0;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    if (text.substr(from, end - from).find(part) != std::string::npos) ++lines;
    from = end + 1;
  }
  return lines;
}

TEST_F(SoundTest, AMissingOrDamagedSoundFileIsNamedOnceAndPlayGoesOnWithoutIt) {
  TempDir dir;
  WriteWav(dir.path() / "good.wav");
  std::ofstream(dir.path() / "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
  nlohmann::json table = {{"clips", nlohmann::json::object()}};
  for (const auto& field : SoundManager::ClipFields()) table["clips"][std::string(field.name)] = "good.wav";
  table["clips"]["tick"] = "gone.wav";
  table["clips"]["unlock"] = "broken.wav";
  std::ofstream(dir.path() / "sounds.json") << table.dump();

  platform::ScopedLogCapture log;
  // Replaces the clips made by SetUp, and has to happen before StartHub builds the hub from
  // content. The log capture is already in place, so it sees the messages of the load.
  content.sounds = Tarquel::LoadHubSounds(dir.path() / "sounds.json", dir.path());
  EXPECT_EQ(CountLinesWith(log.Text(), "gone.wav"), 1u) << log.Text();
  EXPECT_EQ(CountLinesWith(log.Text(), "broken.wav"), 1u) << log.Text();
  EXPECT_EQ(CountLinesWith(log.Text(), "good.wav"), 0u) << log.Text();
  EXPECT_EQ(content.sounds.clips.count("tick"), 0u);
  EXPECT_EQ(content.sounds.clips.size(), SoundManager::ClipFields().size() - 2);

  StartHub();
  const int started = effects().oneShotsStarted();
  sound().PlayOneSound(sound().tick);
  sound().PlayOneSound(sound().unlock);
  EXPECT_EQ(effects().oneShotsStarted(), started) << "a missing clip plays nothing";
  sound().PlayOneSound(sound().bounce);
  EXPECT_EQ(effects().oneShotsStarted(), started + 1);
}

TEST_F(SoundTest, ADamagedSoundTableIsNamedOnce) {
  TempDir dir;
  std::ofstream(dir.path() / "sounds.json") << "{ \"clips\": ";
  platform::ScopedLogCapture log;
  EXPECT_TRUE(Tarquel::LoadHubSounds(dir.path() / "sounds.json", dir.path()).clips.empty());
  EXPECT_EQ(CountLinesWith(log.Text(), "sounds.json"), 1u) << log.Text();
}

TEST_F(SoundTest, TheAuthoredTableGivesEverySoundABuiltClip) {
  const std::filesystem::path table = std::filesystem::path(DOMINOES_SOURCE_DIR) / "content" / "sounds.json";
  // Without the authored table the test is skipped, not failed. With it, each clip field needs a
  // clip that has samples, and the load must log nothing.
  if (!std::filesystem::exists(table)) GTEST_SKIP() << "no authored sound table yet";
  platform::ScopedLogCapture log;
  const Tarquel::HubSounds sounds = Tarquel::LoadHubSounds(table, DOMINOES_SOUND_DIR);
  EXPECT_EQ(sounds.clips.size(), SoundManager::ClipFields().size()) << log.Text();
  EXPECT_TRUE(log.Text().empty()) << log.Text();
  for (const auto& [name, clip] : sounds.clips) EXPECT_FALSE(clip->empty()) << name;
  EXPECT_TRUE(sounds.musicSource.loop);
}

}  // namespace
}  // namespace servicestest
