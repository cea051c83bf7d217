// Runs the sound synthesizer as the build does and checks every file it writes.
#include <gtest/gtest.h>

#include <memory>

#include "../support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These are clip names, not file names: Load adds ".wav", and the synthesizer takes the same names
// as arguments.
const char* const kEffects[] = {"button", "bounce", "dominoFall", "collectCoin", "passedOnePack",
                                "completedLevel", "levelFailed", "rewarded", "tick", "unlock"};
const char* const kMusic[] = {"background_green", "background_blue", "background_gray", "background_yellow",
                              "background_red"};

struct Wav {
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved
  // The sample count covers both channels, hence the division by channels: 88200 stereo samples at
  // 44100 Hz last one second.
  double seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Little-endian, and the caller must make sure four bytes exist at the offset. Each byte passes
// through uint8_t because a signed char of 0x80 or more would fill the upper bits with ones. The
// bytes 44 AC 00 00 give 0xAC44, which is 44100.
uint32_t U32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// A strict reader of the canonical 44-byte header: the game's loader is lenient, this is not.
::testing::AssertionResult ParseWav(const std::string& b, Wav& wav) {
  // Must come first: the checks below read fixed offsets up to byte 43.
  if (b.size() < 44) return ::testing::AssertionFailure() << "shorter than a header";
  // compare returns 0 on a match, so any non-zero result here is a mismatch.
  if (b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE") || b.compare(12, 4, "fmt ") || b.compare(36, 4, "data"))
    return ::testing::AssertionFailure() << "not a canonical RIFF/WAVE layout";
  // The RIFF size leaves out its own 8 bytes of tag and length: a 1044-byte file states 1036 here
  // and 1000 as its data size.
  if (U32(b, 4) != b.size() - 8) return ::testing::AssertionFailure() << "RIFF size " << U32(b, 4);
  if (U32(b, 16) != 16 || U16(b, 20) != 1) return ::testing::AssertionFailure() << "not plain PCM";
  wav.channels = U16(b, 22);
  wav.rate = static_cast<int>(U32(b, 24));
  // This also protects the remainder taken below, which would divide by zero with no channels.
  if (wav.channels < 1 || wav.channels > 2) return ::testing::AssertionFailure() << wav.channels << " channels";
  if (U16(b, 34) != 16) return ::testing::AssertionFailure() << "not 16-bit";
  // For 44100 Hz stereo this means 176400 bytes per second and 4 bytes per frame; for mono, 88200
  // and 2.
  if (U32(b, 28) != static_cast<uint32_t>(wav.rate * wav.channels * 2) || U16(b, 32) != wav.channels * 2)
    return ::testing::AssertionFailure() << "byte rate or block align inconsistent";
  const uint32_t data = U32(b, 40);
  // The data has to fill the rest of the file exactly and end on a whole frame, so no other chunk
  // may follow it.
  if (data != b.size() - 44 || data % (2u * wav.channels) != 0) return ::testing::AssertionFailure() << "data size " << data;
  wav.samples.resize(data / 2);
  std::memcpy(wav.samples.data(), b.data() + 44, data);  // the test host is little-endian like RIFF
  return ::testing::AssertionSuccess();
}

double PeakDb(const Wav& wav) {
  int peak = 0;
  // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
  for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  // Relative to full scale: a peak of 16384 gives about -6 dB. Silence gives minus infinity, which
  // fails the lower bound in the tests.
  return 20.0 * std::log10(peak / 32768.0);
}

// Goes through the shell, so paths need quotes and redirections work. The result is the raw status
// from system(), which is why callers compare it only with zero.
int RunSynth(const std::string& arguments) { return std::system((std::string("\"") + DOMINOES_SYNTH + "\" " + arguments).c_str()); }

class SynthTest : public ::testing::Test {
 protected:
  // A folder of its own per process: CTest runs the cases of this suite side by side.
  static void SetUpTestSuite() {
    folder = std::make_unique<testsupport::TempDir>("dominoes-synth-test");
    dir = folder->path();
    // The synthesizer runs once for the whole suite. Its status is stored so that each test can
    // assert it before loading files.
    exitCode = RunSynth("--out \"" + dir.string() + "\"");
  }
  static void TearDownTestSuite() { folder.reset(); }

  static Wav Load(const char* name) {
    Wav wav;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(ParseWav(ReadAll(dir / (std::string(name) + ".wav")), wav)) << name;
    return wav;
  }

  static inline std::unique_ptr<testsupport::TempDir> folder;
  static inline fs::path dir;
  static inline int exitCode = -1;
};

TEST_F(SynthTest, EffectsAreShortMonoAndLevelled) {
  ASSERT_EQ(exitCode, 0);
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const Wav wav = Load(name);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_GT(wav.seconds(), 0.02);
    EXPECT_LT(wav.seconds(), 1.5);
    // The two limits put the peak between roughly 8230 and 30930 out of 32768.
    EXPECT_LT(PeakDb(wav), -0.5) << "no sample at full scale";
    EXPECT_GT(PeakDb(wav), -12.0);
    // Faded edges: the first and last samples are practically zero, so a start or a cut never clicks.
    EXPECT_LT(std::abs(wav.samples.front()), 100);
    EXPECT_LT(std::abs(wav.samples.back()), 100);
  }
}

TEST_F(SynthTest, MusicLoopsWithoutASeam) {
  ASSERT_EQ(exitCode, 0);
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    const Wav wav = Load(name);
    EXPECT_EQ(wav.rate, 44100);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_GE(wav.seconds(), 12.0);
    EXPECT_LE(wav.seconds(), 24.0);
    EXPECT_LT(PeakDb(wav), -0.5);
    EXPECT_GT(PeakDb(wav), -12.0);

    for (int c = 0; c < 2; ++c) {
      std::vector<double> x;
      // Takes one channel out of the interleaved data: indices 0, 2, 4 for the left and 1, 3, 5
      // for the right.
      for (std::size_t i = static_cast<std::size_t>(c); i < wav.samples.size(); i += 2) x.push_back(wav.samples[i]);
      const std::size_t n = x.size();
      // The seam, read as if the file repeats, should look like any other point of the music: its
      // second difference (a jump shows up there, a steep but smooth wave does not) is compared with
      // the busiest 10 % of the points inside the loop.
      std::vector<double> curvature;
      // A straight ramp gives 0, while a step such as 0, 0, 1000, 1000 gives 1000 on both sides of
      // the jump.
      for (std::size_t i = 1; i + 1 < n; ++i) curvature.push_back(std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
      std::sort(curvature.begin(), curvature.end());
      const double typicalHigh = curvature[curvature.size() * 9 / 10];
      // The same formula wrapped around the end: first centred on the last sample, with x[0] as
      // its successor, then on the first sample, with x[n - 1] before it.
      const double seamA = std::abs(x[0] - 2 * x[n - 1] + x[n - 2]);
      const double seamB = std::abs(x[1] - 2 * x[0] + x[n - 1]);
      EXPECT_LE(seamA, typicalHigh) << "channel " << c;
      EXPECT_LE(seamB, typicalHigh) << "channel " << c;
      EXPECT_LE(std::abs(x[n - 1] - x[0]), 0.2 * 32768) << "channel " << c;

      double mean = 0;
      for (double v : x) mean += v;
      mean /= static_cast<double>(n);
      // The mean may be at most about 164 steps away from zero.
      EXPECT_LT(std::abs(mean), 0.005 * 32768) << "DC offset, channel " << c;
    }
  }
}

TEST_F(SynthTest, OutputIsDeterministicAndNamesAreChecked) {
  ASSERT_EQ(exitCode, 0);
  // Lies inside the suite's folder, so it is removed with it. The test does not create it; the
  // synthesizer has to.
  const fs::path again = dir / "again";
  ASSERT_EQ(RunSynth("--out \"" + again.string() + "\" tick background_gray"), 0);
  EXPECT_EQ(ReadAll(again / "tick.wav"), ReadAll(dir / "tick.wav"));
  EXPECT_EQ(ReadAll(again / "background_gray.wav"), ReadAll(dir / "background_gray.wav"));
  EXPECT_FALSE(fs::exists(again / "button.wav")) << "only the named clips are written";
  // The redirection hides the error message that this run is expected to print.
  EXPECT_NE(RunSynth("--out \"" + again.string() + "\" no_such_clip 2>/dev/null"), 0);
}

}  // namespace
