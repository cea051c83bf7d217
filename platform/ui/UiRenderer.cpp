/*
 * Turns laid-out canvases into batches of quads for a single shader program. Create builds the
 * atlas and the GL objects; after that a frame is Begin, DrawCanvas for its canvases, then End.
 * DrawImage and DrawText describe boxes, shadows, icons and letters as QuadDefs, Push turns each
 * into four vertices in vertices_, and Flush uploads and draws what has gathered there. Depth
 * testing is off, so the order of pushing is the order of painting. Colour, clip, radius and fill
 * travel in the vertices, which lets one draw call mix them.
 */
#include "platform/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::ui {

namespace {

// Create sizes both the index buffer and the vertex reserve from this, so a full batch has indices
// for all its quads.
constexpr int kMaxQuads = 4096;  // a fuller batch is drawn and the next one started

// Positions arrive in pixels with y up and are mapped to -1..1: x = 200 in a viewport 800 wide
// becomes -0.5. Shape, fill and clip are flat because the four corners of a quad carry the same
// values.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosUv;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aLocal;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aClip;
uniform vec2 uViewport;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vClip;
void main() {
  vPos = aPosUv.xy;
  vUv = aPosUv.zw;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  vClip = aClip;
  gl_Position = vec4(aPosUv.xy / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Cuts by clip rectangle and fill first, then finds the coverage by mode. roundBox is negative
// inside the shape, and alpha falls from 1 to 0 over the one pixel around its edge. A ring keeps
// the band just inside the edge: with a ring of 4, a point 2 pixels in gives -2 and is drawn, one
// 6 pixels in gives 2 and is not. Pictures are divided by their alpha because the blending set in
// Begin multiplies by it again.
const char* kFragmentShader = R"(#version 330 core
precision highp float;
in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vClip;
uniform sampler2D uAtlas;
uniform sampler2D uPicture;
out vec4 oColor;

float roundBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + r;
  return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

void main() {
  if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w) discard;
  vec2 p = vLocal.xy;
  vec2 h = max(vLocal.zw, vec2(1e-3));
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  if (method == 1 && (p.x + h.x) > 2.0 * h.x * amount) discard;
  if (method == 2 && (p.y + h.y) > 2.0 * h.y * amount) discard;
  if (method == 3) {
    float a = atan(p.x, p.y);  // 0 at the top, growing clockwise
    if (a < 0.0) a += 6.28318531;
    if (a > 6.28318531 * amount) discard;
  }
  int mode = int(vShape.z + 0.5);
  if (mode == 3) {
    vec4 t = texture(uPicture, vUv);
    if (t.a <= 0.0) discard;
    oColor = vec4(t.rgb / t.a * vColor.rgb, t.a * vColor.a);
    return;
  }
  float radius = min(vShape.x, min(h.x, h.y));
  float alpha;
  if (mode == 0) {
    float d = roundBox(p, h, radius);
    if (vShape.w > 0.0) d = abs(d + vShape.w * 0.5) - vShape.w * 0.5;
    alpha = clamp(0.5 - d, 0.0, 1.0);
  } else if (mode == 1) {
    float blur = max(vShape.y, 1.0);
    float d = roundBox(p, h, radius);
    alpha = 1.0 - smoothstep(-blur, blur, d);
  } else {
    // Glyphs: the edge moves out by the ring (an outline or a shadow's spread, in field units)
    // and softens by `soft` (a blurred shadow).
    float s = texture(uAtlas, vUv).r;
    float w = clamp(fwidth(s) * 0.75, 1.0 / 255.0, 0.5) + vShape.y;
    float edge = 0.5 - vShape.w;
    alpha = smoothstep(edge - w, edge + w, s);
  }
  if (alpha <= 0.0) discard;
  oColor = vec4(vColor.rgb, vColor.a * alpha);
}
)";

// On success the caller owns the shader and must delete it. On failure it is deleted here, and the
// error carries the stage and the driver's log, cut to fit the buffer.
Result<GLuint> Compile(GLenum stage, const char* source) {
  GLuint s = glCreateShader(stage);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    return Error{std::string("interface shader (") + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 "): " + log};
  }
  return s;
}

// Colour and opacity scale separately, so a pressed tint can darken a face without making it
// see-through.
Color Scaled(Color c, float rgb, float a) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a}; }

// A button that cannot be pressed: most of its colour gone and a little darker, but as opaque as
// before, so its label keeps the contrast it has on the live face whatever lies behind the button
// (a see-through face over a white card would wash a white label out).
Color Inactive(Color c) {
  // Weighted by how bright each primary looks (the Rec. 709 weights), so colours of equal
  // brightness end up equally grey.
  const float grey = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  // Moves each channel 60% of the way to grey, then darkens by 15%. Pure red has grey 0.2126, so
  // its red becomes about 0.45 and its green and blue about 0.11.
  auto channel = [grey](float v) { return (v + (grey - v) * 0.6f) * 0.85f; };
  return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

}  // namespace

// Works in a fixed order: load the faces, bake glyphs and then icons into one atlas, compile and
// link, upload. The atlas is a local, so everything must be baked before the upload. An early
// return destroys the half-built renderer, whose destructor deletes the GL objects made so far.
Result<std::unique_ptr<UiRenderer>> UiRenderer::Create(const IconSet& icons, const std::string& fontFolder,
                                                       const std::filesystem::path& glyphCache) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<UiRenderer> r(new UiRenderer());
  const std::string paths[3] = {
      fontFolder.empty() ? std::string(DOMINOES_FONT_REGULAR_PATH) : fontFolder + "/DejaVuSans.ttf",
      fontFolder.empty() ? std::string(DOMINOES_FONT_BOLD_PATH) : fontFolder + "/DejaVuSans-Bold.ttf",
      fontFolder.empty() ? std::string(DOMINOES_FONT_DISPLAY_PATH) : fontFolder + "/Comfortaa-Bold.ttf"};
  GlyphAtlas atlas(1024, 2048);  // three faces and the pictures
  for (int i = 0; i < 3; ++i) {
    auto font = Font::Load(paths[i]);
    if (!font && i == 2) {
      // Titles are still readable in the bold face; the game goes on and says why they look plain.
      const std::string why = paths[i].empty() ? std::string("Comfortaa-Bold.ttf was not installed at build time")
                                                : font.error().message;
      LogWarning("Interface: no display font (" + why + "; install fonts-comfortaa); titles use the bold face");
      break;
    }
    // The regular and bold faces are required: DrawText dereferences them without a check.
    if (!font) return font.error();
    r->fonts_[i] = std::move(font.value());
  }
  // The faces that loaded, in order: a missing display face makes another cache key, not a hole.
  Font* fonts[3] = {};
  size_t count = 0;
  for (auto& f : r->fonts_)
    if (f) fonts[count++] = f.get();
  if (auto baked = BakeFontsCached(std::span<Font* const>(fonts, count), atlas, glyphCache); !baked)
    return baked.error();
  if (Status s = icons.Bake(atlas, r->icons_); !s) return s.error();
  // Must follow the bake. Drawing still reads line widths, kerning, ascent and glyph records from
  // these fonts.
  for (auto& f : r->fonts_)
    if (f) f->KeepMetricsOnly();
  // Only the rows in use go to the driver: the packer fills from the top, and the blank rest would
  // be held for nothing. Texel positions stay as packed, so the uv scale is the uploaded height.
  r->atlasWidth_ = atlas.width();
  // Rounds the used rows up to a multiple of 16, but not past the atlas itself: 1001 rows become
  // 1008.
  r->atlasHeight_ = std::min(atlas.height(), (atlas.usedRows() + 15) / 16 * 16);

  auto vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  if (!vs) return vs.error();
  auto fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!fs) {
    glDeleteShader(*vs);
    return fs.error();
  }
  r->program_ = glCreateProgram();
  glAttachShader(r->program_, *vs);
  glAttachShader(r->program_, *fs);
  glLinkProgram(r->program_);
  // Once attached, a shader marked for deletion lives until its program is gone, so nothing else
  // has to track these two.
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint linked = 0;
  glGetProgramiv(r->program_, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[2048] = {};
    glGetProgramInfoLog(r->program_, sizeof log, nullptr, log);
    return Error{std::string("interface shader (link): ") + log};
  }
  r->viewportLoc_ = glGetUniformLocation(r->program_, "uViewport");
  r->atlasLoc_ = glGetUniformLocation(r->program_, "uAtlas");
  r->pictureLoc_ = glGetUniformLocation(r->program_, "uPicture");

  glGenTextures(1, &r->texture_);
  glBindTexture(GL_TEXTURE_2D, r->texture_);
  // The atlas has one byte per texel and its rows follow each other without padding; the default
  // alignment of 4 would misread widths that are not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, r->atlasWidth_, r->atlasHeight_, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &r->vao_);
  glBindVertexArray(r->vao_);
  glGenBuffers(1, &r->vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
  // Six vec4 attributes laid over the 24 floats of Vertex in order. A change to Vertex needs the
  // same change here, in the vertex shader's locations and in Push.
  for (GLuint i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
  }
  std::vector<uint32_t> indices(6 * kMaxQuads);
  // Two triangles per quad sharing the diagonal: quad 1 uses vertices 4, 5, 6 and 4, 6, 7. The
  // pattern does not depend on the content, so it is uploaded once.
  for (uint32_t q = 0; q < kMaxQuads; ++q) {
    const uint32_t b = q * 4;
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(quad, quad + 6, indices.begin() + q * 6);
  }
  glGenBuffers(1, &r->ebo_);
  // The vertex array records this binding, so it has to happen while vao_ is bound; Flush then
  // needs no index buffer of its own.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  // This capacity is also the batch limit: Push flushes before it would be exceeded, so the vector
  // does not reallocate while drawing.
  r->vertices_.reserve(4 * kMaxQuads);
  r->lines_.reserve(16);
  return r;
}

// Names still 0 were not created and are skipped, which makes this work after a failed Create too.
// The GL context must still be current.
UiRenderer::~UiRenderer() {
  if (program_) glDeleteProgram(program_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The texture stays the caller's: the destructor does not delete it, so it must remain valid while
// its name is set here.
void UiRenderer::SetPicture(const std::string& name, uint32_t texture) {
  if (texture == 0) {
    pictures_.erase(name);
  } else {
    pictures_[name] = texture;
  }
}

// Records the four enable flags that End puts back, then sets the state the batch relies on. The
// blend function, viewport and texture bindings are changed without being recorded, so code
// drawing afterwards has to set its own.
void UiRenderer::Begin(glm::ivec2 pixels) {
  pixels_ = pixels;
  quads_ = draws_ = 0;
  vertices_.clear();
  depthWas_ = glIsEnabled(GL_DEPTH_TEST);
  cullWas_ = glIsEnabled(GL_CULL_FACE);
  blendWas_ = glIsEnabled(GL_BLEND);
  scissorWas_ = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha uses a factor of one so that coverage adds up in the target: 0.5 over 0.5 gives 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, pixels.x, pixels.y);
  glUseProgram(program_);
  glUniform2f(viewportLoc_, static_cast<float>(pixels.x), static_cast<float>(pixels.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Unit 0 holds the atlas for the whole frame; unit 1 is bound just around a picture's draw in
  // DrawImage.
  glUniform1i(atlasLoc_, 0);
  glUniform1i(pictureLoc_, 1);
  glBindVertexArray(vao_);
}

void UiRenderer::End() {
  // The last batch must go out while the program and vertex array are still bound.
  Flush();
  glBindVertexArray(0);
  glUseProgram(0);
  if (depthWas_) glEnable(GL_DEPTH_TEST);
  if (cullWas_) glEnable(GL_CULL_FACE);
  if (!blendWas_) glDisable(GL_BLEND);
  if (scissorWas_) glEnable(GL_SCISSOR_TEST);
  // Copied at the end so that the getters keep a finished frame's figures while the next one is
  // counted.
  lastQuads_ = quads_;
  lastDraws_ = draws_;
}

// Draws the gathered quads and empties the store; with none it costs no draw call. Needs the state
// set by Begin.
void UiRenderer::Flush() {
  if (vertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A new store of the batch's own size: the driver keeps drawing from the old one meanwhile, and
  // a store for the largest batch (6 MiB) would stay in memory on a software renderer.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // Four vertices make six indices, so 10 quads are 40 vertices and 60 indices. The null pointer
  // is offset 0 in the index buffer held by the vertex array.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  ++draws_;
  // clear() keeps the capacity, on which Push bases its limit.
  vertices_.clear();
}

// Appends one quad, or nothing when it is empty or wholly outside its clip.
void UiRenderer::Push(const QuadDef& q) {
  if (q.px.width <= 0 || q.px.height <= 0) return;
  // Used just to reject the quad. The actual cut happens per pixel in the shader, so elements with
  // different clips share a batch.
  const Rect clip = q.clip.Intersect(q.px);
  if (clip.width <= 0 || clip.height <= 0) return;
  if (vertices_.size() + 4 > vertices_.capacity()) Flush();
  const Vector2 c = q.px.center();
  // A soft shadow's quad is larger than its shape and passes the shape's own half size; other
  // quads are the shape.
  const Vector2 half = (q.shapeHalf.x > 0 || q.shapeHalf.y > 0) ? q.shapeHalf : q.px.size() * 0.5f;
  const float iw = 1.0f / static_cast<float>(atlasWidth_), ih = 1.0f / static_cast<float>(atlasHeight_);
  // Corners counter-clockwise from the bottom-left; atlas rows run top to bottom.
  const Vector2 corners[4] = {q.px.min(), {q.px.x + q.px.width, q.px.y}, q.px.max(), {q.px.x, q.px.y + q.px.height}};
  // The bottom corners take the larger row, because positions grow upwards while atlas rows grow
  // downwards.
  const Vector2 uvs[4] = {{q.uv.x, q.uv.y + q.uv.height},
                          {q.uv.x + q.uv.width, q.uv.y + q.uv.height},
                          {q.uv.x + q.uv.width, q.uv.y},
                          {q.uv.x, q.uv.y}};
  for (int i = 0; i < 4; ++i) {
    // Corners 0 and 1 are the bottom ones; interpolation between the two pairs makes the vertical
    // gradient.
    const Color& col = i < 2 ? q.bottom : q.top;
    vertices_.push_back(Vertex{corners[i].x, corners[i].y, uvs[i].x * iw, uvs[i].y * ih, col.r, col.g, col.b, col.a,
                               corners[i].x - c.x, corners[i].y - c.y, half.x, half.y, q.radius, q.soft,
                               static_cast<float>(q.mode), q.ring, static_cast<float>(q.fill), q.fillAmount, 0, 0,
                               q.clip.x, q.clip.y, q.clip.x + q.clip.width, q.clip.y + q.clip.height});
  }
  ++quads_;
}

// Walks the draw list in order, later elements covering earlier ones, and skips disabled graphics
// and fully faded groups. The scale factor turns canvas units into pixels.
void UiRenderer::DrawCanvas(const Canvas& canvas) {
  const float scale = canvas.scaleFactor();
  for (const RectTransform* r : canvas.drawList()) {
    const Graphic* g = r->graphic();
    if (g == nullptr || !g->enabled()) continue;
    const float alpha = r->groupAlpha();
    if (alpha <= 0.0f) continue;
    if (auto* image = dynamic_cast<const Image*>(g)) DrawImage(*r, *image, scale, alpha);
    else if (auto* text = dynamic_cast<const Text*>(g)) DrawText(*r, *text, scale, alpha);
  }
}

// Draws an image in one of three ways: a picture registered under its sprite name, else an icon of
// that name, else a rounded box. A sprite name found in neither map therefore shows as a box.
void UiRenderer::DrawImage(const RectTransform& r, const Image& image, float scale, float alpha) {
  const Rect w = r.worldRect();
  const Rect px{w.x * scale, w.y * scale, w.width * scale, w.height * scale};
  const Rect cw = r.clipRect();
  const Rect clip{cw.x * scale, cw.y * scale, cw.width * scale, cw.height * scale};
  // Radius, blur and ring are single lengths, so they follow the smaller axis scale. With a canvas
  // scale of 2 and an element scale of (1.5, -1), one unit is 2 pixels.
  const float unit = scale * std::min(std::abs(r.placement().scale.x), std::abs(r.placement().scale.y));

  float tint = 1.0f;
  bool inactive = false;
  // An enabled Button on the same object changes the colours. A group that is not interactable
  // greys the button even if its own flag is set.
  if (auto* b = r.gameObject().GetComponent<Button>(); b != nullptr && b->enabled()) {
    if (b->isPressed()) tint = b->pressedTint;
    inactive = !b->interactable || !r.groupInteractable();
  }
  Color top = Scaled(image.color, tint, alpha);
  Color bottom = Scaled(image.gradient ? image.bottomColor : image.color, tint, alpha);
  if (inactive) {
    top = Inactive(top);
    bottom = Inactive(bottom);
  }
  // Returns before the shadows, so a fully transparent image casts none.
  if (top.a <= 0 && bottom.a <= 0) return;

  if (auto picture = image.sprite.empty() ? pictures_.end() : pictures_.find(image.sprite); picture != pictures_.end()) {
    Rect box = px;
    if (image.preserveAspect) {
      // The largest centred square: a 200 x 80 box gives 80 x 80, starting 60 pixels in.
      const float side = std::min(px.width, px.height);
      box = {px.center().x - side * 0.5f, px.center().y - side * 0.5f, side, side};
    }
    // The whole texture, its rows bottom-up: the quad's uv rectangle is written in atlas texels
    // with rows top-down, so it runs from the atlas's height up to 0.
    QuadDef q{box,
              {0, static_cast<float>(atlasHeight_), static_cast<float>(atlasWidth_), -static_cast<float>(atlasHeight_)},
              top, top};
    q.mode = 3;
    q.clip = clip;
    // One draw of its own with the picture bound beside the atlas.
    Flush();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, picture->second);
    Push(q);
    // The quad has to be drawn before the picture is unbound below.
    Flush();
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    return;
  }

  auto icon = image.sprite.empty() ? icons_.end() : icons_.find(image.sprite);
  if (icon != icons_.end()) {
    Rect box = px;
    if (image.preserveAspect) {
      const float side = std::min(px.width, px.height);
      box = {px.center().x - side * 0.5f, px.center().y - side * 0.5f, side, side};
    }
    QuadDef q{box, icon->second, top, bottom};
    q.mode = 2;
    q.fill = image.fillMethod;
    q.fillAmount = image.fillAmount;
    q.clip = clip;
    if (image.shadow.enabled) {
      // A shifted copy of the icon pushed first, so it lies underneath. It drops the fill, so a
      // partly filled icon still has a whole shadow.
      QuadDef s = q;
      s.px.x += image.shadow.offset.x * unit;
      s.px.y += image.shadow.offset.y * unit;
      s.top = s.bottom = Scaled(image.shadow.color, 1.0f, alpha * (inactive ? 0.55f : 1.0f));
      s.fill = FillMethod::None;
      Push(s);
    }
    Push(q);
    return;
  }

  const float radius = image.cornerRadius * unit;
  if (image.shadow.enabled) {
    const float blur = image.shadow.blur * unit;
    const float spread = image.shadow.spread * unit;
    // Spread enlarges the casting shape on every side, and blur then enlarges the quad so that the
    // soft edge has room. At one pixel per unit, a 100 x 40 image with spread 4 and blur 10 has a
    // 108 x 48 shape in a 128 x 68 quad.
    Rect shape{px.x - spread + image.shadow.offset.x * unit, px.y - spread + image.shadow.offset.y * unit,
               px.width + 2 * spread, px.height + 2 * spread};
    QuadDef s{{shape.x - blur, shape.y - blur, shape.width + 2 * blur, shape.height + 2 * blur}};
    s.top = s.bottom = Scaled(image.shadow.color, 1.0f, alpha * (inactive ? 0.55f : 1.0f));
    s.mode = 1;
    // The corner grows with the spread, which keeps the shadow's outline parallel to the box.
    s.radius = radius + spread;
    s.soft = blur;
    s.shapeHalf = shape.size() * 0.5f;
    s.clip = clip;
    Push(s);
  }
  // No uv rectangle: this mode works from distances and does not sample the atlas.
  QuadDef q{px, {}, top, bottom};
  q.mode = 0;
  q.radius = radius;
  q.ring = image.ring * unit;
  q.fill = image.fillMethod;
  q.fillAmount = image.fillAmount;
  q.clip = clip;
  Push(q);
}

// Fills lines_ with views into `text`, which must outlive their use; the next call replaces them.
// There is at least one line, even for an empty text, and a trailing '\n' adds an empty one.
void UiRenderer::BreakLines(const Font& font, std::string_view text, float size, float wrapWidth) {
  lines_.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (wrapWidth > 0) {
      // Greedy: the longest run of whole words that fits; a single long word stands alone.
      while (font.LineWidth(line, size) > wrapWidth) {
        size_t cut = std::string_view::npos;
        // Remembers the last space whose left part still fits and stops at the first that does
        // not. With room for "one two", the text "one two three" is cut at the second space.
        for (size_t sp = line.find(' '); sp != std::string_view::npos; sp = line.find(' ', sp + 1)) {
          if (font.LineWidth(line.substr(0, sp), size) > wrapWidth) break;
          cut = sp;
        }
        if (cut == std::string_view::npos) {
          // Not even the first word fits, so it gets a line to itself; with no space left, the
          // rest stays whole and overflows.
          cut = line.find(' ');
          if (cut == std::string_view::npos) break;
        }
        lines_.push_back(line.substr(0, cut));
        // Skips the space at the cut, so the next line does not begin with it.
        line = line.substr(cut + 1);
      }
    }
    lines_.push_back(line);
    if (end == text.size()) break;
    start = end + 1;
  }
}

// Finds the size and line breaks first, then places the block by its alignment and pushes a quad
// per visible glyph, once for each of shadow, outline and letters.
void UiRenderer::DrawText(const RectTransform& r, const Text& text, float scale, float alpha) {
  if (text.text.empty()) return;
  const Font& font = text.display && fonts_[2] ? *fonts_[2] : *fonts_[text.bold || text.display ? 1 : 0];
  const Rect box = r.rect();  // layout space; the placement maps it to canvas units
  float size = text.fontSize;
  const float lineStep = font.lineHeight() * text.lineSpacing;
  // Leaves lines_ broken for the size it was given. The drawing below reads those lines, so the
  // last call must be for the final size.
  auto measure = [&](float s, float& widest, float& height) {
    BreakLines(font, text.text, s, text.wrap ? box.width : 0.0f);
    widest = 0;
    for (std::string_view line : lines_) widest = std::max(widest, font.LineWidth(line, s));
    // One line's full height plus a step for each further line. With ascent 0.9, descent -0.2 and
    // step 1.2, three lines at size 10 take (1.1 + 2.4) * 10 = 35.
    height = ((font.ascent() - font.descent()) + lineStep * static_cast<float>(lines_.size() - 1)) * s;
  };
  float widest = 0, height = 0;
  measure(size, widest, height);
  if (text.fit) {
    // Shrink in steps of 4% until it fits; a wrapped text re-breaks at each size.
    for (int i = 0; i < 40 && size > text.minFontSize && (widest > box.width || height > box.height); ++i) {
      // The ratio jumps straight to the size that should fit: 300 wide at size 36 in a 200 box
      // gives 24. The 0.96 step makes sure the size drops when the ratios barely change it.
      const float byWidth = widest > box.width ? size * box.width / widest : size;
      const float byHeight = height > box.height ? size * box.height / height : size;
      size = std::max(text.minFontSize, std::min({size * 0.96f, byWidth, byHeight}));
      measure(size, widest, height);
    }
  }

  // The anchors count row by row from the upper left, so value 5 is column 2, row 1: right,
  // middle.
  const int col = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  float top = box.y + box.height;
  if (row == 1) top = box.center().y + height * 0.5f;
  if (row == 2) top = box.y + height;

  const Placement2D& place = r.placement();
  const Rect cw = r.clipRect();
  const Rect clip{cw.x * scale, cw.y * scale, cw.width * scale, cw.height * scale};
  const Color colors[3] = {Scaled(text.shadowColor, 1.0f, alpha), Scaled(text.outlineColor, 1.0f, alpha),
                           Scaled(text.color, 1.0f, alpha)};
  // The outline in distance-field units at the size drawn: the field falls by 1/16 of its range per
  // baked texel, and a texel is size / kBakeSize canvas units. It stops short of the field's reach.
  constexpr float kFieldPerTexel = 16.0f / 255.0f;
  // An outline of 3 baked texels gives about 0.19, and the cap is met just above 7 texels. The
  // lower bound of 1 on the size prevents a division by zero.
  const float rim = std::min(0.45f, text.outline * Font::kBakeSize / std::max(size, 1.0f) * kFieldPerTexel);

  // Shadow (of the outlined shape), outline, then the letters themselves.
  for (int pass = 0; pass < 3; ++pass) {
    if ((pass == 0 && !text.shadow) || (pass == 1 && rim <= 0)) continue;
    const Vector2 shift = pass == 0 ? text.shadowOffset : Vector2(0, 0);
    const Color& c = colors[pass];
    // Each pass starts again from the first line; y grows upwards, so baselines lie below the top.
    float baseline = top - font.ascent() * size;
    for (std::string_view line : lines_) {
      const float w = font.LineWidth(line, size);
      float pen = box.x;
      if (col == 1) pen = box.center().x - w * 0.5f;
      if (col == 2) pen = box.x + box.width - w;
      uint32_t prev = 0;
      // NextCodepoint moves i past the character it reads, which is why the loop has no step of
      // its own.
      for (size_t i = 0; i < line.size();) {
        const uint32_t cp = Font::NextCodepoint(line, i);
        // Skipped for a line's first character, which has no neighbour to be kerned against.
        if (prev != 0) pen += font.Kerning(prev, cp) * size;
        const Font::Glyph& g = font.Find(cp);
        if (g.hasBitmap) {
          // The shift is added before the placement, so a shadow's offset scales with its element.
          const Vector2 a = place.Apply(Vector2(pen, baseline) + g.offset * size + shift) * scale;
          const Vector2 b = place.Apply(Vector2(pen, baseline) + (g.offset + g.size) * size + shift) * scale;
          // A mirrored element swaps the corners; sorting them keeps the size positive, since Push
          // drops quads with a negative one.
          QuadDef q{Rect::FromMinMax(glm::min(a, b), glm::max(a, b)), g.uv, c, c};
          q.mode = 2;
          // Shadow and outline are widened by the rim, and the last pass lays the plain letters
          // over them.
          q.ring = pass < 2 ? rim : 0.0f;
          q.clip = clip;
          Push(q);
        }
        // Applies to glyphs without a bitmap too, so they still take up their width.
        pen += g.advance * size;
        prev = cp;
      }
      baseline -= lineStep * size;
    }
  }
}

}  // namespace platform::ui
