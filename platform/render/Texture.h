#pragma once
// A 2D texture on the GPU: colour pictures (RGBA8) or one-channel masks and font atlases (R8).
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>

namespace platform {

enum class TextureFormat { RGBA8, R8 };

class Texture {
 public:
  /// An empty texture of `size` pixels; rows go bottom-up as GL stores them. Needs a GL context.
  Texture(glm::ivec2 size, TextureFormat format, const void* pixels = nullptr, bool smooth = true);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Replaces a rectangle of pixels (x, y from the first row uploaded), for atlases that grow.
  void Update(glm::ivec2 origin, glm::ivec2 size, const void* pixels);

  glm::ivec2 size() const { return size_; }
  TextureFormat format() const { return format_; }
  unsigned id() const { return id_; }

 private:
  friend class RenderTarget;
  struct Adopt {};
  /// Wraps a texture made elsewhere (a render target's colour), which this object then deletes.
  Texture(Adopt, unsigned id, glm::ivec2 size, uint64_t context)
      : size_(size), format_(TextureFormat::RGBA8), id_(id), context_(context) {}

  glm::ivec2 size_;
  TextureFormat format_;
  unsigned id_ = 0;
  uint64_t context_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform
