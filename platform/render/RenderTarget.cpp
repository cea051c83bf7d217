/*
 * Builds a framebuffer with colour and depth renderbuffers to draw into, and copies its colour to
 * where the picture is wanted. Create makes the GL objects and checks them; a frame then calls
 * BindForDrawing, draws, and calls Resolve, which merges the samples into the texture or the
 * window. The GL names belong to the context that was live in Create, so context_ is compared with
 * the live one before the destructor deletes them.
 */
#include "platform/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

namespace platform {

Result<std::unique_ptr<RenderTarget>> RenderTarget::Create(glm::ivec2 size, int samples, bool withTexture) {
  PLATFORM_ASSERT(HasGlContext());
  PLATFORM_ASSERT(size.x > 0 && size.y > 0);
  std::unique_ptr<RenderTarget> t(new RenderTarget());
  t->size_ = size;
  t->context_ = LiveGlContext();
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // The driver's maximum is itself held to at least 1, so the clamp range is valid: with a maximum
  // of 4, a request for 8 gives 4 and a request for 0 gives 1.
  t->samples_ = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
  // One sample is asked for as none: a driver rounds a count up to one it offers, and 1 would
  // come back as 4 (four times the memory and the resolve) on some.
  const int storageSamples = t->samples_ == 1 ? 0 : t->samples_;

  glGenFramebuffers(1, &t->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
  glGenRenderbuffers(1, &t->colorRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->colorRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, storageSamples, GL_RGBA8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->colorRb_);
  glGenRenderbuffers(1, &t->depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depthRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, storageSamples, GL_DEPTH_COMPONENT24, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depthRb_);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // Returning early destroys t, and its destructor deletes the objects made so far.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return Error{"render target of " + std::to_string(size.x) + "x" + std::to_string(size.y) + " with " +
                 std::to_string(t->samples_) + " samples is incomplete (status " + std::to_string(status) + ")"};
  }

  if (withTexture) {
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The Texture takes over the GL name and is held by a shared pointer, so a picture handed out
    // can outlive this target; the destructor below therefore deletes no texture.
    t->texture_ = std::shared_ptr<Texture>(new Texture(Texture::Adopt{}, tex, size, t->context_));
    glGenFramebuffers(1, &t->resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return Error{"render texture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                   " is incomplete (status " + std::to_string(status) + ")"};
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

RenderTarget::~RenderTarget() {
  // Names from a lost context may stand for other objects in the current one, so deleting them
  // there would destroy the wrong things.
  if (context_ != LiveGlContext()) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &colorRb_);
  glDeleteRenderbuffers(1, &depthRb_);
  if (resolveFbo_ != 0) glDeleteFramebuffers(1, &resolveFbo_);
}

void RenderTarget::KeepTextureOnly() {
  PLATFORM_ASSERT(texture_ != nullptr && context_ == LiveGlContext());
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &colorRb_);
  glDeleteRenderbuffers(1, &depthRb_);
  // With the name zeroed, BindForDrawing asserts, and the destructor's deletes do nothing, since
  // GL ignores name 0.
  fbo_ = colorRb_ = depthRb_ = 0;
}

void RenderTarget::BindForDrawing() const {
  PLATFORM_ASSERT(fbo_ != 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Resolve() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Source and destination rectangles are equal because a multisample resolve cannot scale.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
}

}  // namespace platform
