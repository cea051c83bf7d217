#pragma once
// One 8-bit distance-field image holding every glyph and icon, packed in shelves.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/UiTypes.h"

namespace platform::ui {

/// Texel values are distances: 128 on the outline, higher inside, lower outside.
class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int height = 1024);

  /// Room for a w x h tile, in texels (1 texel of gap kept around it); none when full.
  std::optional<Rect> Allocate(int w, int h);
  /// Copies a tile of w x h bytes into the area Allocate returned.
  void Blit(const Rect& at, const uint8_t* pixels, int w, int h);

  /// Where the shelf packer stands: a glyph cache saves it with the pixels, so that what is
  /// packed after a restore lands where it would after a bake.
  struct Packing {
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
  };
  Packing packing() const { return {shelfX_, shelfY_, shelfHeight_}; }
  /// Rows in use so far (the rest is still blank).
  int usedRows() const;
  /// Puts back a saved packing and its first `rows` rows of pixels; false (nothing changed) when
  /// they do not fit this atlas.
  bool Restore(const Packing& packing, const uint8_t* pixels, int rows);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  int width_, height_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace platform::ui
