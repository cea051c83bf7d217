#pragma once
// Textured, coloured quads in screen pixels, drawn over the finished 3D frame: the place where the
// interface canvas draws its images and text.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Texture.h"

namespace platform {

/// How a quad's texture is read.
enum class OverlayMode {
  Picture,        ///< RGBA texture times the quad colour (no texture: plain colour)
  AlphaMask,      ///< R8 coverage (font bitmaps, vector shapes) times the colour's alpha
  DistanceField,  ///< R8 signed distance (0.5 at the edge), smoothed to one pixel at any scale
};

struct OverlayQuad {
  glm::vec2 min{0.0f};  ///< bottom-left corner in screen pixels (y up)
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  ///< texture coordinates at `min` (GL's: v = 0 is the first row uploaded)
  glm::vec2 uvMax{1.0f};
  glm::vec4 color{1.0f};
};

/// A clip rectangle in screen pixels (x, y from the bottom-left, width, height).
struct ClipRect {
  glm::ivec4 rect{0};
};

class Overlay {
 public:
  static Result<std::unique_ptr<Overlay>> Create();
  ~Overlay();
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;

  /// Starts drawing over the framebuffer bound now, `screenSize` pixels large.
  void Begin(glm::ivec2 screenSize);
  /// One draw call for `quads`, all with one texture (none: white) and one mode, optionally clipped.
  void Draw(const Texture* texture, OverlayMode mode, const OverlayQuad* quads, size_t count,
            const std::optional<ClipRect>& clip = std::nullopt);
  void End();

  int drawCalls() const { return drawCalls_; }

 private:
  Overlay() = default;
  struct QuadVertex {
    glm::vec2 position, uv;
    glm::u8vec4 color;
  };
  ShaderProgram program_;
  int uScreenSize_ = -1, uMode_ = -1, uTexture_ = -1;
  unsigned vao_ = 0, vbo_ = 0, white_ = 0;
  uint64_t context_ = 0;
  glm::ivec2 screen_{0};
  std::vector<QuadVertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace platform
