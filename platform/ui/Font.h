#pragma once
// A TrueType font (stb_truetype): metrics for laying text out, distance-field glyphs for drawing.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class GlyphAtlas;

class Font {
 public:
  /// Glyphs are rendered at this em size; drawing scales them (distance fields stay sharp).
  static constexpr float kBakeSize = 48.0f;

  struct Glyph {
    float advance = 0;   ///< em units (1 = font size)
    Vector2 offset{0, 0};  ///< from the pen to the bitmap's bottom-left corner, em units, y up
    Vector2 size{0, 0};    ///< bitmap size, em units
    Rect uv{};             ///< atlas texels
    bool hasBitmap = false;
  };

  /// Reads the font file; an error names it when it is missing or not a font.
  static Result<std::unique_ptr<Font>> Load(const std::string& path);
  ~Font();

  /// Renders the printable ASCII range into the atlas (needs no GL context), from the file's outlines:
  /// not after KeepMetricsOnly.
  Status Bake(GlyphAtlas& atlas);
  /// Keeps what laying text out needs (advances, kerning of the baked range) and lets the file's
  /// bytes go: once the glyphs are in the atlas, the outlines are never read again.
  void KeepMetricsOnly();

  /// The baked range, in code points (what a glyph cache stores per font).
  static constexpr uint32_t kFirstBaked = 32, kLastBaked = 126;
  /// Where a bake put the glyph of `codepoint` (in the baked range).
  const Glyph& Baked(uint32_t codepoint) const { return glyphs_[codepoint - kFirst]; }
  /// Puts back what a bake of this same file into the same atlas placed; the advance stays the file's.
  void RestoreBaked(uint32_t codepoint, const Glyph& placed);
  /// Identifies the file's bytes: its size and a 64-bit hash of them (a glyph cache's key).
  uint64_t fileSize() const { return fileSize_; }
  uint64_t fileHash() const { return fileHash_; }

  /// The glyph for a code point, or the '?' glyph when the font or the bake lacks it.
  const Glyph& Find(uint32_t codepoint) const;
  /// Extra advance between two code points, em units; outside the baked range, that of the '?' drawn.
  float Kerning(uint32_t a, uint32_t b) const;
  /// Width of a line of UTF-8 text at `size`.
  float LineWidth(std::string_view utf8, float size) const;

  float ascent() const { return ascent_; }    ///< em units above the baseline
  float descent() const { return descent_; }  ///< em units below it (negative)
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  /// Decodes one UTF-8 code point at `i` and moves past it; bad bytes read as '?'.
  static uint32_t NextCodepoint(std::string_view s, size_t& i);

 private:
  Font() = default;
  static constexpr uint32_t kFirst = kFirstBaked, kLast = kLastBaked;
  std::vector<unsigned char> data_;  // empty once only the metrics are kept
  uint64_t fileSize_ = 0;
  uint64_t fileHash_ = 0;
  std::vector<float> kerning_;  // em units, [first * count + second], once only the metrics are kept
  struct Info;
  std::unique_ptr<Info> info_;
  float emScale_ = 0;  // font units -> em
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::array<Glyph, kLast - kFirst + 1> glyphs_{};
};

}  // namespace platform::ui
