/*
 * Draws batches of screen-space quads over the bound framebuffer with one shader and one vertex
 * buffer. Create makes the GL objects; a frame then runs Begin, any number of Draw calls, and End.
 * Begin sets state that Draw relies on and does not set again: program, viewport, blending, vertex
 * array and buffer. Draw expands its quads to triangles in a reused CPU array, then uploads and
 * draws them.
 */
#include "platform/render/Overlay.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/GlContext.h"
#include "platform/render/Shaders.h"

namespace platform {

Result<std::unique_ptr<Overlay>> Overlay::Create() {
  std::unique_ptr<Overlay> o(new Overlay());
  auto program = ShaderProgram::Create("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment);
  if (!program) return program.error();
  o->program_ = std::move(*program);
  o->uScreenSize_ = o->program_.Uniform("uScreenSize");
  o->uMode_ = o->program_.Uniform("uMode");
  o->uTexture_ = o->program_.Uniform("uTexture");
  o->context_ = LiveGlContext();

  glGenVertexArrays(1, &o->vao_);
  glGenBuffers(1, &o->vbo_);
  glBindVertexArray(o->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, o->vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised, so colour bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);

  // Quads without a texture sample this one white texel, so one shader serves both.
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &o->white_);
  glBindTexture(GL_TEXTURE_2D, o->white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would
  // count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return o;
}

Overlay::~Overlay() {
  // context_ is still 0 when Create stopped at the shader, before any buffer existed. In a
  // different context these names could belong to other objects.
  if (context_ == 0 || context_ != LiveGlContext()) return;
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteTextures(1, &white_);
}

void Overlay::Begin(glm::ivec2 screenSize) {
  screen_ = screenSize;
  drawCalls_ = 0;
  glViewport(0, 0, screenSize.x, screenSize.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 over 0.5 gives 0.75, where the colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(uScreenSize_, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
  glUniform1i(uTexture_, 0);
  glBindVertexArray(vao_);
  // A vertex array does not record this binding, and glBufferData in Draw writes to it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

void Overlay::Draw(const Texture* texture, OverlayMode mode, const OverlayQuad* quads, size_t count,
                   const std::optional<ClipRect>& clip) {
  if (count == 0) return;
  vertices_.clear();
  for (size_t i = 0; i < count; ++i) {
    const OverlayQuad& q = quads[i];
    // Adding 0.5 before truncation rounds to nearest: 0.5 becomes 128, and 1 becomes 255.
    const glm::u8vec4 c(glm::clamp(q.color, 0.0f, 1.0f) * 255.0f + 0.5f);
    const QuadVertex a{q.min, q.uvMin, c}, b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, c};
    const QuadVertex d{q.max, q.uvMax, c}, e{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, c};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(QuadVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->id() : white_);
  // Mode 0 is Picture, so the white texel times the quad colour gives plain colour whatever mode
  // was asked for.
  glUniform1i(uMode_, texture == nullptr ? 0 : static_cast<int>(mode));
  if (clip) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip->rect.x, clip->rect.y, clip->rect.z, clip->rect.w);
  }
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  if (clip) glDisable(GL_SCISSOR_TEST);
  ++drawCalls_;
}

void Overlay::End() {
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

}  // namespace platform
