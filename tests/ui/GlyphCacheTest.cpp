/*
 * Bakes two font faces into a glyph atlas through an on-disk cache and checks that a cached run
 * gives the same result as a bake without one. The helpers load the fonts afresh, bake them
 * against a cache path and compare two results by pixels, packing position and glyphs; others
 * rewrite the cache file so that a later run meets damage. The cache tests share a reference bake
 * made without a cache, and use the reported outcome and the captured log to tell loaded, stale
 * and damaged files apart. The last test checks text measuring after a face has dropped its file
 * bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "../support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/GlyphCache.h"

using namespace platform;
using namespace platform::ui;

namespace {

constexpr int kAtlas = 1024;

struct Baked {
  std::vector<std::unique_ptr<Font>> fonts;
  std::unique_ptr<GlyphAtlas> atlas = std::make_unique<GlyphAtlas>(kAtlas, kAtlas);
  GlyphCacheOutcome outcome{};
};

// Loads the fonts afresh (as a new run would) and bakes them through the cache at `file`.
Baked BakeRun(const std::vector<const char*>& paths, const std::filesystem::path& file, int atlasSize = kAtlas) {
  Baked b;
  b.atlas = std::make_unique<GlyphAtlas>(atlasSize, atlasSize);
  // The bake takes plain pointers while b.fonts keeps ownership. They stay valid as the vector
  // grows and when b is returned, because only the unique_ptrs move, not the fonts they own.
  std::vector<Font*> raw;
  for (const char* p : paths) {
    auto font = Font::Load(p);
    EXPECT_TRUE(font) << p;
    // EXPECT_TRUE records a failure but carries on, so this return is what keeps a failed load
    // from being dereferenced. The caller then gets a shorter font list.
    if (!font) return b;
    b.fonts.push_back(std::move(*font));
    raw.push_back(b.fonts.back().get());
  }
  auto outcome = BakeFontsCached(raw, *b.atlas, file);
  EXPECT_TRUE(outcome) << (outcome ? "" : outcome.error().message);
  if (outcome) b.outcome = *outcome;
  return b;
}

void ExpectSameBake(const Baked& a, const Baked& b) {
  // ASSERT_EQ leaves only this helper, not the calling test, but that is enough to keep the loop
  // below from indexing b.fonts past its end.
  ASSERT_EQ(a.fonts.size(), b.fonts.size());
  EXPECT_TRUE(a.atlas->pixels() == b.atlas->pixels()) << "the atlas pixels differ";
  // The packing position belongs to the result: it decides where the next allocation goes, so
  // equal pixels alone would not prove an equal atlas.
  EXPECT_EQ(a.atlas->packing().shelfX, b.atlas->packing().shelfX);
  EXPECT_EQ(a.atlas->packing().shelfY, b.atlas->packing().shelfY);
  EXPECT_EQ(a.atlas->packing().shelfHeight, b.atlas->packing().shelfHeight);
  for (size_t f = 0; f < a.fonts.size(); ++f)
    for (uint32_t cp = Font::kFirstBaked; cp <= Font::kLastBaked; ++cp) {
      const Font::Glyph &x = a.fonts[f]->Baked(cp), &y = b.fonts[f]->Baked(cp);
      EXPECT_EQ(x.hasBitmap, y.hasBitmap) << cp;
      EXPECT_EQ(x.uv.x, y.uv.x) << cp;
      EXPECT_EQ(x.uv.y, y.uv.y) << cp;
      EXPECT_EQ(x.uv.width, y.uv.width) << cp;
      EXPECT_EQ(x.size.y, y.size.y) << cp;
      EXPECT_EQ(x.offset.x, y.offset.x) << cp;
      EXPECT_EQ(x.advance, y.advance) << cp;
    }
}

std::vector<char> ReadBytes(const std::filesystem::path& p) {
  // A file that cannot be opened yields an empty vector rather than an error.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const std::filesystem::path& p, const std::vector<char>& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next bake opens it. Truncation matters for damage that shortens the file,
  // since old bytes would otherwise remain behind the new ones.
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts `value` at `offset` and makes the trailing checksum (FNV-1a 64 of the bytes before it) match.
template <typename T>
void Resign(std::vector<char>& b, size_t offset, T value) {
  // T decides how many bytes are overwritten, so the argument's type has to match the stored
  // field: a float for 5000.0f, an int for 100000. The field must end before the last eight bytes,
  // which are replaced below.
  std::memcpy(b.data() + offset, &value, sizeof value);
  uint64_t h = 14695981039346656037ull;
  // Writing the bound as i + 8 keeps the unsigned arithmetic from wrapping for short buffers. With
  // 100 bytes, indices 0 to 91 are hashed and the result goes to 92 to 99. The cast to uint8_t
  // stops a negative char from sign-extending into the upper bits of h.
  for (size_t i = 0; i + 8 < b.size(); ++i) h = (h ^ static_cast<uint8_t>(b[i])) * 1099511628211ull;
  std::memcpy(b.data() + b.size() - 8, &h, 8);
}

// Messages are counted by their lines.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after a hit, so overlapping matches count too: "aa" is found
  // twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

const std::vector<const char*> kFonts = {DOMINOES_FONT_REGULAR_PATH, DOMINOES_FONT_BOLD_PATH};

class GlyphCacheTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, and file_ needs dir_. The "cache" folder is only named
  // here, so the first cached run has to make it.
  testsupport::TempDir dir_{"glyph-cache"};
  std::filesystem::path file_ = dir_.path() / "cache" / "glyphs.bin";
  Baked reference_ = BakeRun(kFonts, {});  // baked without any cache
};

TEST_F(GlyphCacheTest, AFirstRunBakesAndKeepsTheGlyphsALaterRunLoadsTheSameAtlas) {
  ASSERT_EQ(reference_.outcome, GlyphCacheOutcome::Baked);
  ScopedLogCapture log;
  const Baked first = BakeRun(kFonts, file_);
  EXPECT_EQ(first.outcome, GlyphCacheOutcome::Baked);
  ASSERT_TRUE(std::filesystem::is_regular_file(file_)) << "the folder is made and the bake kept";
  const Baked second = BakeRun(kFonts, file_);
  EXPECT_EQ(second.outcome, GlyphCacheOutcome::Loaded);
  ExpectSameBake(reference_, first);
  ExpectSameBake(reference_, second);
  EXPECT_EQ(log.Text(), "") << "a missing or good cache says nothing";
  // What is packed after a restore lands where it would after a bake (the icons follow the fonts).
  EXPECT_EQ(second.atlas->Allocate(30, 30)->y, reference_.atlas->Allocate(30, 30)->y);
}

TEST_F(GlyphCacheTest, ADamagedCacheIsNamedOnceBakedOverAndKeptAgain) {
  // The damage function gets the whole file by reference because some cases change its length as
  // well as its bytes.
  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> damage;
    const char* why = "";  // in the message
  };
  // The XOR cases always differ from the good file, since a nonzero mask alters a byte whatever it
  // held. The last two cases go through Resign: offset 80 + 4 * 4 = 96 receives 5000 and offset 72
  // receives 100000, both far beyond an atlas of 1024.
  const Case cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"cut short", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
      {"header only", [](std::vector<char>& b) { b.resize(12); }},
      {"a byte changed in the atlas", [](std::vector<char>& b) { b[b.size() - 2000] ^= 0x5a; }},
      {"a byte changed in a glyph", [](std::vector<char>& b) { b[120] ^= 0x01; }},
      {"not a cache", [](std::vector<char>& b) { std::memcpy(b.data(), "GIF89a\0\0", 8); }},
      {"grown", [](std::vector<char>& b) { b.insert(b.end(), 64, '\0'); }},
      // Made to pass the checksum: the values themselves are checked before anything is used.
      {"a glyph reaching outside the atlas", [](std::vector<char>& b) { Resign(b, 80 + 4 * 4, 5000.0f); },
       "out of range"},
      {"a shelf below the atlas", [](std::vector<char>& b) { Resign(b, 72, 100000); }, "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts a good cache in place for this case: the first round bakes it, later rounds find the
    // one the previous round rewrote. It runs outside the log capture, so only the damaged run's
    // messages are counted.
    BakeRun(kFonts, file_);
    std::vector<char> bytes = ReadBytes(file_);
    c.damage(bytes);
    WriteBytes(file_, bytes);
    {
      ScopedLogCapture log;
      const Baked again = BakeRun(kFonts, file_);
      EXPECT_EQ(again.outcome, GlyphCacheOutcome::Baked);
      ExpectSameBake(reference_, again);
      EXPECT_EQ(Count(log.Text(), "\n"), 1u) << log.Text();
      EXPECT_TRUE(log.Contains(file_.string())) << log.Text();
      EXPECT_TRUE(log.Contains("damaged")) << log.Text();
      EXPECT_TRUE(log.Contains(c.why)) << log.Text();
    }
    EXPECT_EQ(BakeRun(kFonts, file_).outcome, GlyphCacheOutcome::Loaded) << "the bake was written over the damage";
  }
}

TEST_F(GlyphCacheTest, ACacheOfOtherFontsOrAnotherAtlasIsStaleAndBakedOver) {
  BakeRun(kFonts, file_);
  {
    // The same two files in the other order: each font's glyphs would land elsewhere.
    ScopedLogCapture log;
    const Baked swapped = BakeRun({kFonts[1], kFonts[0]}, file_);
    EXPECT_EQ(swapped.outcome, GlyphCacheOutcome::Baked);
    EXPECT_EQ(Count(log.Text(), "\n"), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("other font files")) << log.Text();
    EXPECT_EQ(BakeRun({kFonts[1], kFonts[0]}, file_).outcome, GlyphCacheOutcome::Loaded);
  }
  {
    // The file now holds the swapped pair. The one-font run replaces it, so the 512 run differs
    // from the run before it in atlas size alone. One message each makes two.
    ScopedLogCapture log;
    EXPECT_EQ(BakeRun({kFonts[0]}, file_).outcome, GlyphCacheOutcome::Baked) << "one font fewer";
    EXPECT_EQ(BakeRun({kFonts[0]}, file_, 512).outcome, GlyphCacheOutcome::Baked) << "a smaller atlas";
    EXPECT_EQ(Count(log.Text(), "\n"), 2u) << log.Text();
  }
}

TEST_F(GlyphCacheTest, AFolderInTheWayIsNamedAndLeftAlone) {
  // Makes a directory under the cache file's own name, so the path exists but cannot be read as a
  // file. The bake must still succeed, with a single message for the whole run.
  std::filesystem::create_directories(file_);
  ScopedLogCapture log;
  const Baked baked = BakeRun(kFonts, file_);
  EXPECT_EQ(baked.outcome, GlyphCacheOutcome::Baked);
  ExpectSameBake(reference_, baked);
  EXPECT_EQ(Count(log.Text(), "\n"), 1u) << log.Text();
  EXPECT_TRUE(log.Contains("cannot be read")) << log.Text();
  EXPECT_TRUE(std::filesystem::is_directory(file_));
}

}  // namespace

namespace {

// Once baked, a face lets its file go: text must lay out as it did with the file at hand.
TEST(FontTest, KeepingOnlyTheMetricsLaysTextOutAsTheFileDid) {
  auto font = Font::Load(DOMINOES_FONT_REGULAR_PATH);
  ASSERT_TRUE(font) << font.error().message;
  // The face is baked while it still has its bytes; the widths, kerning, size and hash recorded
  // next are what it must still report without them.
  GlyphAtlas atlas(kAtlas, kAtlas);
  ASSERT_TRUE((*font)->Bake(atlas));
  // The third literal break is deliberate: a hexadecimal escape takes as many digits as follow, so
  // "\x97" directly before "2" would be read as one longer escape. The bytes are UTF-8 for a
  // multiplication sign and an accented e, which brings two-byte characters into the measuring.
  const char* lines[] = {"AVATAR", "To Wa Yo", "LEVEL: 12", "x\xc3\x97" "2 caf\xc3\xa9"};
  float widths[std::size(lines)];
  for (size_t i = 0; i < std::size(lines); ++i) widths[i] = (*font)->LineWidth(lines[i], 40.0f);
  const float kerned = (*font)->Kerning('A', 'V');
  // Without a pair that really kerns, the later comparison could pass with zero on both sides.
  ASSERT_LT(kerned, 0.0f) << "the face kerns A and V closer";
  const uint64_t size = (*font)->fileSize(), hash = (*font)->fileHash();

  (*font)->KeepMetricsOnly();
  for (size_t i = 0; i < std::size(lines); ++i) EXPECT_FLOAT_EQ((*font)->LineWidth(lines[i], 40.0f), widths[i]) << lines[i];
  EXPECT_FLOAT_EQ((*font)->Kerning('A', 'V'), kerned);
  EXPECT_EQ((*font)->fileSize(), size) << "the cache key outlives the bytes";
  EXPECT_EQ((*font)->fileHash(), hash);
  // A new, empty atlas rules out lack of space as the reason for the failure.
  GlyphAtlas again(kAtlas, kAtlas);
  EXPECT_FALSE((*font)->Bake(again)) << "nothing left to bake from is an error, not a crash";
}

}  // namespace
