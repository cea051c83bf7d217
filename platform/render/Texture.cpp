/*
 * Uploads pixels into a single-level 2D texture and deletes it with the object. The constructor
 * records the live GL context for the destructor to compare, and Update rewrites part of the
 * storage in the format fixed at construction.
 */
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"

namespace platform {
namespace {
GLenum Format(TextureFormat f) { return f == TextureFormat::RGBA8 ? GL_RGBA : GL_RED; }
GLenum InternalFormat(TextureFormat f) { return f == TextureFormat::RGBA8 ? GL_RGBA8 : GL_R8; }
}  // namespace

Texture::Texture(glm::ivec2 size, TextureFormat format, const void* pixels, bool smooth)
    : size_(size), format_(format), context_(LiveGlContext()) {
  PLATFORM_ASSERT(HasGlContext());
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  // One-channel rows are rarely a multiple of four bytes long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(InternalFormat(format)), size.x, size.y, 0, Format(format),
               GL_UNSIGNED_BYTE, pixels);
  // Only level 0 is uploaded, so GL's default mipmapped minifying filter would leave the texture
  // incomplete.
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
  // Texture names belong to their context; under a later one the same number may name an unrelated
  // texture.
  if (id_ != 0 && context_ == LiveGlContext()) glDeleteTextures(1, &id_);
}

void Texture::Update(glm::ivec2 origin, glm::ivec2 size, const void* pixels) {
  PLATFORM_ASSERT(origin.x >= 0 && origin.y >= 0 && origin.x + size.x <= size_.x && origin.y + size.y <= size_.y);
  glBindTexture(GL_TEXTURE_2D, id_);
  // Unpack alignment is context-wide state, so the constructor's setting may no longer hold.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, origin.x, origin.y, size.x, size.y, Format(format_), GL_UNSIGNED_BYTE, pixels);
}

}  // namespace platform
