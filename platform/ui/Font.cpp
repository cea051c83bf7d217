/*
 * Reads a TrueType file, renders its glyphs as distance fields into an atlas and measures UTF-8
 * text. Load comes first and fills the advances; Bake or RestoreBaked then adds each bitmap's
 * place, and KeepMetricsOnly may finally drop the file's bytes. From then on info_ is null, which
 * makes Bake fail and Kerning read its table. Glyphs sit in one array indexed by code point minus
 * kFirst, and metrics are in em units until LineWidth multiplies by the size.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/ui/GlyphAtlas.h"

// The implementation lives here, static, so that no other user of stb_truetype can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::ui {

// Keeps stb_truetype's type out of the header. The font info points into data_, so data_ must not
// be resized or freed while it is in use.
struct Font::Info {
  stbtt_fontinfo font;
};

namespace {

// FNV-1a over 8-byte words (then the tail): identifies a file's bytes for a cache key; not for security.
uint64_t HashBytes(const unsigned char* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    // Copied because p + i need not be aligned for a 64-bit read. A 20-byte input gives two words,
    // then four single bytes.
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 1099511628211ull;
  }
  for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

// Defined here because unique_ptr needs the complete Info to delete it.
Font::~Font() = default;

void Font::RestoreBaked(uint32_t codepoint, const Glyph& placed) {
  // The code point indexes the array directly, so it must lie in kFirst..kLast.
  Glyph& g = glyphs_[codepoint - kFirst];
  g.offset = placed.offset;
  g.size = placed.size;
  g.uv = placed.uv;
  g.hasBitmap = placed.hasBitmap;
}

Result<std::unique_ptr<Font>> Font::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path + ": cannot open the font file"};
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<Font> f(new Font());
  // Read in one piece: a character-wise read of a large font file shows in the start-up time.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    f->data_.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(f->data_.data()), size)) return Error{path + ": cannot read the font file"};
  }
  f->fileSize_ = f->data_.size();
  f->fileHash_ = HashBytes(f->data_.data(), f->data_.size());
  f->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (f->data_.empty() || offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset))
    return Error{path + ": not a TrueType font"};
  // Scaling an em to one pixel gives the factor from font units to ems: with 2048 units per em, an
  // advance of 1024 becomes 0.5.
  f->emScale_ = stbtt_ScaleForMappingEmToPixels(&f->info_->font, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f->info_->font, &ascent, &descent, &gap);
  f->ascent_ = ascent * f->emScale_;
  f->descent_ = descent * f->emScale_;
  f->lineGap_ = gap * f->emScale_;
  // Taken here and not in Bake, so that text can be measured before any glyph is rendered.
  for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f->info_->font, static_cast<int>(cp), &advance, &lsb);
    f->glyphs_[cp - kFirst].advance = advance * f->emScale_;
  }
  return f;
}

void Font::KeepMetricsOnly() {
  // A second call must keep the table already built, since the font can no longer be read.
  if (data_.empty()) return;
  constexpr uint32_t kCount = kLast - kFirst + 1;
  int glyph[kCount];
  // Looked up once per character; the pair loop below would otherwise repeat the search for each
  // of its 95 * 95 pairs.
  for (uint32_t i = 0; i < kCount; ++i) glyph[i] = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(kFirst + i));
  kerning_.assign(static_cast<size_t>(kCount) * kCount, 0.0f);
  for (uint32_t a = 0; a < kCount; ++a)
    for (uint32_t b = 0; b < kCount; ++b)
      kerning_[a * kCount + b] = static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, glyph[a], glyph[b])) * emScale_;
  // Only after the table is full: a null info_ sends Kerning to it. The info goes before the bytes
  // it points into.
  info_.reset();
  // Swapping with an empty vector frees the memory; clear() would keep the capacity.
  std::vector<unsigned char>().swap(data_);
}

Status Font::Bake(GlyphAtlas& atlas) {
  if (!info_) return Error{"font: its outlines were let go, nothing left to bake"};
  constexpr int kPadding = 8;
  // 128 / 8 is 16 levels per texel: 128 marks the outline, and 4 texels outside it the field reads
  // 64.
  constexpr float kDistScale = 128.0f / kPadding;  // the field reaches 0 at the padding's edge
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, kBakeSize);
  struct Baked {
    unsigned char* sdf = nullptr;
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  constexpr size_t kCount = kLast - kFirst + 1;
  std::array<Baked, kCount> baked{};
  // The distance fields are the slow part of starting up (every texel measures every edge), and
  // each glyph's is its own: they are worked out side by side, then packed in code-point order so
  // that the atlas comes out the same whatever the threads did.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic counter gives each index to one thread, which writes only its own baked[i], so no
    // lock is needed.
    for (size_t i = next++; i < kCount; i = next++) {
      Baked& b = baked[i];
      b.sdf = stbtt_GetCodepointSDF(&info_->font, scale, static_cast<int>(kFirst + i), kPadding, 128, kDistScale, &b.w,
                                    &b.h, &b.xoff, &b.yoff);
    }
  };
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too; if the hardware count is unknown (0), it
  // does everything alone.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  Status status;
  for (size_t i = 0; i < kCount; ++i) {
    Baked& b = baked[i];
    Glyph& g = glyphs_[i];
    if (b.sdf == nullptr) continue;  // a space has no outline
    // After a failure nothing more is placed, but the loop runs on to free the remaining bitmaps.
    auto at = status ? atlas.Allocate(b.w, b.h) : std::nullopt;
    if (status && !at) status = Error{"font atlas: no room left for glyph " + std::to_string(kFirst + i)};
    if (at) {
      atlas.Blit(*at, b.sdf, b.w, b.h);
      g.uv = *at;
      g.size = Vector2(b.w, b.h) / kBakeSize;
      // stb measures yoff downwards from the baseline to the bitmap's top. With yoff -40 and h 50
      // the bottom lies 10 texels below the baseline, giving -10 / 48 em.
      g.offset = Vector2(b.xoff, -(b.yoff + b.h)) / kBakeSize;
      g.hasBitmap = true;
    }
    stbtt_FreeSDF(b.sdf, nullptr);
  }
  return status;
}

const Font::Glyph& Font::Find(uint32_t codepoint) const {
  if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
  return glyphs_[codepoint - kFirst];
}

float Font::Kerning(uint32_t a, uint32_t b) const {
  if (a < kFirst || a > kLast) a = '?';
  if (b < kFirst || b > kLast) b = '?';
  // One row of 95 per first character: 'A' then 'V' is 33 * 95 + 54 = 3189.
  if (!info_) return kerning_[(a - kFirst) * (kLast - kFirst + 1) + (b - kFirst)];
  return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * emScale_;
}

float Font::LineWidth(std::string_view s, float size) const {
  float w = 0;
  uint32_t prev = 0;
  for (size_t i = 0; i < s.size();) {
    const uint32_t cp = NextCodepoint(s, i);
    // prev is 0 until a character has been read, so the first one gets no kerning.
    if (prev != 0) w += Kerning(prev, cp);
    w += Find(cp).advance;
    prev = cp;
  }
  return w * size;
}

// Needs i < s.size(). At least one byte is consumed on each call, so a loop over any text ends.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return '?';
  }
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    // The offending byte is not consumed, so it is decoded next: C3 41 reads as '?' and then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
  }
  return cp;
}

}  // namespace platform::ui
