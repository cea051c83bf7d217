#pragma once
// Draws canvases with OpenGL 3.3 in one batch: coloured rounded rectangles and soft shadows as
// distance functions in the fragment shader, glyphs and icons from one distance-field atlas.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class Canvas;
class Font;
class IconSet;
class Image;
class RectTransform;
class Text;

class UiRenderer {
 public:
  /// Compiles the shader, bakes the fonts and the pictures of `icons` (as they are now) and uploads
  /// the atlas; needs a current GL 3.3 context. The fonts are DejaVuSans.ttf, DejaVuSans-Bold.ttf and
  /// Comfortaa-Bold.ttf (optional: titles fall back to the bold face) in `fontFolder`, or the system's
  /// copies when it is empty. The fonts' glyphs come from `glyphCache` when it holds a bake of the same
  /// files, else they are baked and written there (see BakeFontsCached; empty: no cache). Errors name
  /// the font file or the shader stage.
  static Result<std::unique_ptr<UiRenderer>> Create(const IconSet& icons, const std::string& fontFolder = {},
                                                    const std::filesystem::path& glyphCache = {});
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws `texture` (premultiplied RGBA, rows bottom-up; 0 forgets it) for images whose sprite
  /// is `name`, in place of an icon of that name.
  void SetPicture(const std::string& name, uint32_t texture);

  void Begin(glm::ivec2 pixels);
  /// Draws the canvas's last layout; call Canvas::Layout(true) first.
  void DrawCanvas(const Canvas& canvas);
  void End();

  /// Quads drawn in the last frame and draw calls they took (figures for benchmarks).
  int lastQuadCount() const { return lastQuads_; }
  int lastDrawCalls() const { return lastDraws_; }

 private:
  UiRenderer() = default;

  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float lx, ly, hx, hy;              // offset from the shape's centre and its half size, pixels
    float radius, soft, mode, ring;    // pixels; mode 0 shape, 1 shadow, 2 distance-field texture, 3 picture
    float fillMethod, fillAmount, p0, p1;
    float cx0, cy0, cx1, cy1;          // clip rectangle, pixels
  };
  struct QuadDef {
    Rect px{};             // where, pixels
    Rect uv{};             // atlas texels (mode 2)
    Color top{}, bottom{};
    int mode = 0;
    float radius = 0, soft = 0, ring = 0;
    Vector2 shapeHalf{0, 0};  // defaults to the quad's half size
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    Rect clip{};
  };
  void Push(const QuadDef& q);
  void Flush();
  void DrawImage(const RectTransform& r, const Image& image, float scale, float alpha);
  void DrawText(const RectTransform& r, const Text& text, float scale, float alpha);
  /// Splits `text` into lines at '\n' and, when `wrapWidth` > 0, at spaces to stay within it.
  void BreakLines(const Font& font, std::string_view text, float size, float wrapWidth);

  std::unique_ptr<Font> fonts_[3];  // regular, bold, display (none when not installed)
  std::unordered_map<std::string, Rect> icons_;
  std::unordered_map<std::string, uint32_t> pictures_;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  uint32_t program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0, texture_ = 0;
  int viewportLoc_ = -1, atlasLoc_ = -1, pictureLoc_ = -1;
  std::vector<Vertex> vertices_;
  glm::ivec2 pixels_{0, 0};
  int quads_ = 0, draws_ = 0, lastQuads_ = 0, lastDraws_ = 0;
  bool depthWas_ = false, cullWas_ = false, blendWas_ = false, scissorWas_ = false;
  // Reused by text layout so drawing does not allocate per frame.
  std::vector<std::string_view> lines_;
};

}  // namespace platform::ui
