/*
 * Packs bitmaps into a one-byte-per-texel image, left to right on shelves as tall as their tallest
 * bitmap. Allocate reserves a place and Blit fills it; usedRows and Restore let a packed image be
 * put back later.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform::ui {

GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

std::optional<Rect> GlyphAtlas::Allocate(int w, int h) {
  if (w + 2 > width_ || h + 2 > height_) return std::nullopt;
  // The 1 keeps a free texel at the right edge: in a width of 100 with shelfX_ at 60, 39 fits and
  // 40 starts a new shelf.
  if (shelfX_ + w + 1 > width_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > height_) return std::nullopt;
  Rect r{static_cast<float>(shelfX_), static_cast<float>(shelfY_), static_cast<float>(w), static_cast<float>(h)};
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return r;
}

// Nothing is checked here: `at` must come from Allocate with the same w and h.
void GlyphAtlas::Blit(const Rect& at, const uint8_t* pixels, int w, int h) {
  const int x0 = static_cast<int>(at.x), y0 = static_cast<int>(at.y);
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels_[static_cast<size_t>(y0 + row) * width_ + x0], pixels + static_cast<size_t>(row) * w,
                static_cast<size_t>(w));
}

int GlyphAtlas::usedRows() const { return std::min(height_, shelfY_ + shelfHeight_ + 1); }

bool GlyphAtlas::Restore(const Packing& p, const uint8_t* pixels, int rows) {
  // Checked before anything changes, so a refusal leaves the atlas as it was. shelfX may equal the
  // width, as after a shelf filled exactly.
  if (p.shelfX < 1 || p.shelfX > width_ || p.shelfY < 1 || p.shelfHeight < 0 || p.shelfY + p.shelfHeight + 1 > height_ ||
      rows != std::min(height_, p.shelfY + p.shelfHeight + 1))
    return false;
  shelfX_ = p.shelfX;
  shelfY_ = p.shelfY;
  shelfHeight_ = p.shelfHeight;
  std::memcpy(pixels_.data(), pixels, static_cast<size_t>(rows) * width_);
  std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(rows) * width_, pixels_.end(), uint8_t{0});
  return true;
}

}  // namespace platform::ui
