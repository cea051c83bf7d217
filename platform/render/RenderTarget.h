#pragma once
// An off-screen place to draw the 3D scene: multisampled colour and depth, resolved either into
// the window or into a texture (pictures of characters for list cells).
#include <glm/vec2.hpp>
#include <memory>

#include "platform/core/Result.h"
#include "platform/render/Texture.h"

namespace platform {

class RenderTarget {
 public:
  /// `samples` is clamped to what the driver offers (1 turns multisampling off). With
  /// `withTexture` the resolved picture lands in `texture()`, else it is blitted to the window.
  static Result<std::unique_ptr<RenderTarget>> Create(glm::ivec2 size, int samples, bool withTexture);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  glm::ivec2 size() const { return size_; }
  int samples() const { return samples_; }
  /// The resolved colour, or none for a target that resolves into the window.
  const TexturePtr& texture() const { return texture_; }

  /// Binds the multisampled buffers for drawing and sets the viewport to the whole target.
  void BindForDrawing() const;
  /// Resolves the samples into the texture, or into framebuffer 0 when there is no texture.
  void Resolve() const;
  /// Frees the multisampled buffers of a target with a texture once its picture is final (they
  /// take several times the texture's memory); it cannot be drawn into afterwards.
  void KeepTextureOnly();
  /// Framebuffer that holds the resolved picture (for reading pixels back).
  unsigned resolvedFramebuffer() const { return resolveFbo_; }

 private:
  RenderTarget() = default;
  glm::ivec2 size_{0};
  int samples_ = 1;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  unsigned resolveFbo_ = 0;
  TexturePtr texture_;
  uint64_t context_ = 0;
};

}  // namespace platform
