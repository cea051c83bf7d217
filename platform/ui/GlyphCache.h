#pragma once
// The fonts' distance-field glyphs kept on disk between runs: baking them is the slowest step of
// opening a window, and their pixels depend only on the font files and the bake settings.
#include <filesystem>
#include <span>

#include "platform/core/Result.h"

namespace platform::ui {

class Font;
class GlyphAtlas;

enum class GlyphCacheOutcome {
  Loaded,     ///< the file matched the fonts: nothing was baked
  Baked,      ///< no usable file (or none asked for): baked, and written when a file was given
};

/// Bakes `fonts` (in order) into the empty `atlas`, or restores an earlier bake of the same font
/// files into an atlas of the same size from `file`. The file's key is every font file's size and
/// hash, the baked range, the bake settings and the atlas size, so a changed font, a new glyph set
/// or another atlas simply misses. A damaged file (cut short, bytes changed, values out of range) or
/// a stale one (other fonts or settings) is named in one message and baked over; a file that cannot
/// be written is named in one warning. An empty `file` bakes without a cache. Errors are the bake's.
Result<GlyphCacheOutcome> BakeFontsCached(std::span<Font* const> fonts, GlyphAtlas& atlas,
                                          const std::filesystem::path& file);

}  // namespace platform::ui
