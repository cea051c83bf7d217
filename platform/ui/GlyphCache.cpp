/*
 * Restores the fonts' baked glyphs from a file, or bakes them and saves the result.
 * BakeFontsCached loads the whole file with ReadAll and hands the bytes to Restore; when that
 * refuses them, or there is nothing to read, it bakes each font in order and passes what Serialize
 * produces to Write. Serialize and Restore walk the same fields in the same order and share
 * PutKey, so a change to one needs its match in the other and a new kFormat. Restore checks the
 * bytes before it changes the atlas or a font, which leaves both ready for a bake after a refusal.
 * A failed write is logged and does not fail the call.
 */
#include "platform/ui/GlyphCache.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace platform::ui {
namespace {

constexpr char kMagic[8] = {'T', 'Q', 'G', 'L', 'Y', 'P', 'H', 'S'};
// Raised whenever the layout below or the way glyphs are baked changes.
constexpr uint32_t kFormat = 1;
// Both ends of the range are baked, hence the + 1. This is also the stride of one font in the
// glyph table that Restore fills.
constexpr uint32_t kGlyphs = Font::kLastBaked - Font::kFirstBaked + 1;

// FNV-1a over 64 bits: each byte is mixed in before the multiplication, which wraps, so the order
// of the bytes counts as well as their values.
uint64_t Checksum(const uint8_t* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Everything the baked pixels depend on besides the code.
struct Key {
  // Part of the file's key, so raising kFormat makes earlier files stale rather than damaged.
  uint32_t format = kFormat;
  int32_t atlasWidth = 0, atlasHeight = 0;
  float bakeSize = Font::kBakeSize;
  uint32_t first = Font::kFirstBaked, last = Font::kLastBaked;
  uint32_t fonts = 0;
};

// Appends values as they lie in memory. The file therefore follows this machine's byte order and
// the exact width of each type passed to Put.
struct Writer {
  std::vector<uint8_t> bytes;
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  template <typename T>
  void Put(const T& v) {
    Raw(&v, sizeof v);
  }
};

// A cursor over bytes it does not own; they must outlive it. Get leaves both the cursor and the
// value alone when too few bytes remain.
struct Reader {
  const uint8_t* p;
  size_t left;
  template <typename T>
  bool Get(T& v) {
    if (left < sizeof v) return false;
    // Copied rather than read through a cast pointer: the one-byte flag after each glyph leaves
    // later fields unaligned.
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    left -= sizeof v;
    return true;
  }
};

Key KeyOf(std::span<Font* const> fonts, const GlyphAtlas& atlas) {
  Key k;
  k.atlasWidth = atlas.width();
  k.atlasHeight = atlas.height();
  k.fonts = static_cast<uint32_t>(fonts.size());
  return k;
}

// Written field by field, followed by each font's size and hash in span order, so the same fonts
// in another order give another key.
void PutKey(Writer& w, const Key& k, std::span<Font* const> fonts) {
  w.Put(k.format);
  w.Put(k.atlasWidth);
  w.Put(k.atlasHeight);
  w.Put(k.bakeSize);
  w.Put(k.first);
  w.Put(k.last);
  w.Put(k.fonts);
  for (const Font* f : fonts) {
    w.Put(f->fileSize());
    w.Put(f->fileHash());
  }
}

// The order is magic, key, packing, glyphs font by font, row count, pixels, checksum. Restore
// depends on it.
std::vector<uint8_t> Serialize(std::span<Font* const> fonts, const GlyphAtlas& atlas) {
  Writer w;
  w.Raw(kMagic, sizeof kMagic);
  PutKey(w, KeyOf(fonts, atlas), fonts);
  const GlyphAtlas::Packing packing = atlas.packing();
  w.Put(packing.shelfX);
  w.Put(packing.shelfY);
  w.Put(packing.shelfHeight);
  for (const Font* f : fonts)
    for (uint32_t cp = Font::kFirstBaked; cp <= Font::kLastBaked; ++cp) {
      const Font::Glyph& g = f->Baked(cp);
      // Eight floats and the flag byte below make 33 bytes for each glyph.
      const float v[8] = {g.offset.x, g.offset.y, g.size.x, g.size.y, g.uv.x, g.uv.y, g.uv.width, g.uv.height};
      w.Raw(v, sizeof v);
      w.Put(static_cast<uint8_t>(g.hasBitmap ? 1 : 0));
    }
  // Blank rows are left out: with 300 rows used in an atlas 1024 wide, 307200 bytes are stored
  // instead of the full image.
  const int32_t rows = atlas.usedRows();
  w.Put(rows);
  w.Raw(atlas.pixels().data(), static_cast<size_t>(rows) * atlas.width());
  // Has to come last. The sum is computed before Put appends it, so it covers everything ahead of
  // it, the magic included, and not itself.
  w.Put(Checksum(w.bytes.data(), w.bytes.size()));
  return w.bytes;
}

// Why a file cannot be used, as the message's words; none when it was restored.
struct Refusal {
  bool stale;  // a sound file of other fonts or settings, as against a damaged one
  std::string why;
};

// Checks run from the cheapest and most general to the single values. The atlas changes after the
// last check that can refuse, and the fonts change after the atlas.
std::optional<Refusal> Restore(const std::vector<uint8_t>& bytes, std::span<Font* const> fonts, GlyphAtlas& atlas) {
  // Also keeps the subtraction for `body` from wrapping: at least 8 bytes remain once the checksum
  // is taken off.
  if (bytes.size() < sizeof kMagic + sizeof(uint64_t)) return Refusal{false, "cut short"};
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return Refusal{false, "not a glyph cache"};
  const size_t body = bytes.size() - sizeof(uint64_t);
  uint64_t sum = 0;
  std::memcpy(&sum, bytes.data() + body, sizeof sum);
  if (sum != Checksum(bytes.data(), body)) return Refusal{false, "its checksum does not match"};

  // Past the checksum, the key decides: the same bytes from other fonts or settings are stale.
  Writer expected;
  // The key this run would write is built with the same code and compared as bytes, so a field
  // added to PutKey is checked here without further work.
  PutKey(expected, KeyOf(fonts, atlas), fonts);
  Reader r{bytes.data() + sizeof kMagic, body - sizeof kMagic};
  if (r.left < expected.bytes.size() || std::memcmp(r.p, expected.bytes.data(), expected.bytes.size()) != 0)
    return Refusal{true, "made from other font files or settings"};
  r.p += expected.bytes.size();
  r.left -= expected.bytes.size();

  GlyphAtlas::Packing packing;
  if (!r.Get(packing.shelfX) || !r.Get(packing.shelfY) || !r.Get(packing.shelfHeight))
    return Refusal{false, "cut short"};
  // Entries are gathered here first, so a bad one halfway through leaves no font with a mix of
  // restored and unbaked glyphs.
  std::vector<Font::Glyph> glyphs(fonts.size() * kGlyphs);
  for (Font::Glyph& g : glyphs) {
    float v[8];
    uint8_t has = 0;
    for (float& x : v)
      if (!r.Get(x)) return Refusal{false, "cut short"};
    // When Get fails, `has` is still 0 and the message says cut short; a flag of 2 or more was
    // read but is out of range.
    if (!r.Get(has) || has > 1) return Refusal{false, has > 1 ? "a glyph entry is out of range" : "cut short"};
    g.offset = {v[0], v[1]};
    g.size = {v[2], v[3]};
    g.uv = {v[4], v[5], v[6], v[7]};
    g.hasBitmap = has == 1;
    // A glyph that would read outside the atlas is refused rather than drawn from stray texels.
    const bool inside = g.uv.x >= 0 && g.uv.y >= 0 && g.uv.width >= 0 && g.uv.height >= 0 &&
                        g.uv.x + g.uv.width <= static_cast<float>(atlas.width()) &&
                        g.uv.y + g.uv.height <= static_cast<float>(atlas.height());
    // The limits are written as conditions that must hold and then negated, because a comparison
    // with NaN is false: a NaN is refused here, where a test for >= 100 would let it through.
    if (!inside || !(std::abs(g.size.x) < 100.0f && std::abs(g.size.y) < 100.0f && std::abs(g.offset.x) < 100.0f &&
                     std::abs(g.offset.y) < 100.0f))
      return Refusal{false, "a glyph entry is out of range"};
  }
  int32_t rows = 0;
  if (!r.Get(rows)) return Refusal{false, "cut short"};
  if (rows < 0 || rows > atlas.height()) return Refusal{false, "its atlas is out of range"};
  // An exact match, so surplus bytes are refused too, and atlas.Restore finds rows * width bytes
  // at r.p. The negative case is ruled out above, before the cast could turn it into a huge size.
  if (r.left != static_cast<size_t>(rows) * atlas.width()) return Refusal{false, "its atlas has the wrong size"};
  if (!atlas.Restore(packing, r.p, rows)) return Refusal{false, "its packing is out of range"};
  for (size_t f = 0; f < fonts.size(); ++f)
    for (uint32_t i = 0; i < kGlyphs; ++i) fonts[f]->RestoreBaked(Font::kFirstBaked + i, glyphs[f * kGlyphs + i]);
  return std::nullopt;
}

// Written beside the file and renamed over it, so a reader never sees half a file from this run.
void Write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  // A failure to create the folder is not examined here: the stream then fails to open, and the
  // check after the write reports it.
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  // The process id keeps two running instances from writing into the same temporary file.
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers opening,
    // writing and flushing.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      LogWarning("glyph cache " + file.string() + ": cannot be written; the glyphs are baked again next time");
      return;
    }
  }
  // The block above has closed the stream by now. The temporary file lies in the same folder, so
  // the rename need not cross file systems, and it replaces an older cache.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    LogWarning("glyph cache " + file.string() + ": cannot be written (" + ec.message() +
               "); the glyphs are baked again next time");
  }
}

enum class Read { Missing, Unreadable, TooLarge, Read };

// The whole file when it is a regular, readable file of a plausible size.
Read ReadAll(const std::filesystem::path& file, const GlyphAtlas& atlas, std::vector<uint8_t>& bytes) {
  // The error_code overloads report failures through `ec` instead of throwing, so a file system
  // error leads to a bake rather than an exception.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Read::Missing;
  if (!std::filesystem::is_regular_file(file, ec)) return Read::Unreadable;
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return Read::Unreadable;
  // One byte a texel plus 4 MiB for the key and glyph entries: 5242880 bytes for a 1024 x 1024
  // atlas. Tested before the resize, so an oversized file costs no memory.
  if (size > static_cast<uintmax_t>(atlas.width()) * atlas.height() + (4u << 20)) return Read::TooLarge;
  bytes.resize(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // Fails as well when the file has shrunk since its size was taken. An empty file reads
  // successfully and is refused by Restore as cut short.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return Read::Unreadable;
  return Read::Read;
}

}  // namespace

Result<GlyphCacheOutcome> BakeFontsCached(std::span<Font* const> fonts, GlyphAtlas& atlas,
                                          const std::filesystem::path& file) {
  // Stays true for a missing, stale or damaged file, which is then replaced after the bake.
  bool writable = !file.empty();
  if (!file.empty()) {
    std::vector<uint8_t> bytes;
    const std::string name = "glyph cache " + file.string() + ": ";
    switch (ReadAll(file, atlas, bytes)) {
      case Read::Missing: break;
      case Read::Unreadable:
        // Something in the way that is not a cache of ours (a folder, an unreadable file): left alone.
        LogWarning(name + "cannot be read; the glyphs are baked and not kept");
        writable = false;
        break;
      case Read::TooLarge: LogWarning(name + "damaged (too large); the glyphs are baked again"); break;
      case Read::Read: {
        const std::optional<Refusal> refused = Restore(bytes, fonts, atlas);
        if (!refused) return GlyphCacheOutcome::Loaded;
        if (refused->stale) {
          LogInfo(name + refused->why + "; the glyphs are baked again");
        } else {
          LogWarning(name + "damaged (" + refused->why + "); the glyphs are baked again");
        }
        break;
      }
    }
  }
  // The fonts share the atlas, so their order decides where tiles land. The first error ends the
  // call before anything is written.
  for (Font* f : fonts)
    if (Status s = f->Bake(atlas); !s) return s.error();
  if (writable) Write(file, Serialize(fonts, atlas));
  return GlyphCacheOutcome::Baked;
}

}  // namespace platform::ui
