#pragma once
// Triangle mesh data on the CPU, with GPU buffers made on first draw (never in headless runs).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Bounds.h"

namespace platform {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  /// Multiplies the material colour, so one mesh can carry details (eyes, pips) in fixed tones.
  glm::u8vec4 color{255, 255, 255, 255};
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  /// Copies the data, never the GPU buffers: the copy uploads its own when first drawn.
  Mesh(const Mesh& other)
      : name_(other.name_), vertices_(other.vertices_), indices_(other.indices_), bounds_(other.bounds_), flat_(other.flat_) {}
  Mesh& operator=(const Mesh& other);
  ~Mesh();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vertex>& vertices() const { return vertices_; }
  /// Three indices per triangle, counter-clockwise seen from the side the normals point to.
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  /// Replaces the data and recomputes the bounds; the GPU copy follows on the next draw.
  void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
  /// Box around every vertex, in the mesh's own space.
  const Bounds& bounds() const { return bounds_; }
  /// Every normal the same (a plane): the renderer shades it with its cheaper floor program.
  bool flat() const { return flat_; }

  /// Grows on every change of the data; the renderer re-uploads when it differs from the GPU copy.
  uint32_t version() const { return version_; }

  /// Binds the vertex array for drawing, uploading first when needed; needs a live GL context.
  /// Returns the vertex array object name.
  unsigned BindForDraw() const;

 private:
  void ReleaseGpu() const;

  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  bool flat_ = false;
  uint32_t version_ = 1;

  struct Gpu {
    uint64_t context = 0;  // the GL context that owns the names below, 0 when none
    uint32_t version = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
  };
  mutable Gpu gpu_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform
