/*
 * Keeps a triangle mesh on the CPU and mirrors it into OpenGL buffers when it is drawn. SetData
 * replaces the arrays, derives the box and the flatness, and raises version_. BindForDraw compares
 * that with the version last uploaded and sends the data again only when they differ. The GPU
 * names are mutable state tied to one context, so a draw under another context drops them and
 * makes new ones.
 */
#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/VertexLayout.h"

namespace platform {

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name_ = other.name_;
    // The version steps on from this mesh's own count instead of taking the other's, so buffers
    // already made here are seen as stale.
    SetData(other.vertices_, other.indices_);
  }
  return *this;
}

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
  PLATFORM_ASSERT(indices.size() % 3 == 0);
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  flat_ = false;
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    glm::vec3 lo = vertices_[0].position, hi = lo;
    flat_ = true;
    for (const Vertex& v : vertices_) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      // The comparison is exact: normals that differ by rounding alone make the mesh count as not
      // flat.
      flat_ = flat_ && v.normal == vertices_[0].normal;
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  ++version_;
}

void Mesh::ReleaseGpu() const {
  // Names from a context that has gone were freed with it; deleting them now could hit new objects.
  if (gpu_.context != 0 && gpu_.context == LiveGlContext()) {
    glDeleteVertexArrays(1, &gpu_.vao);
    glDeleteBuffers(1, &gpu_.vbo);
    glDeleteBuffers(1, &gpu_.ibo);
  }
  gpu_ = {};
}

unsigned Mesh::BindForDraw() const {
  PLATFORM_ASSERT(HasGlContext());
  // The contexts differ here, so ReleaseGpu deletes nothing and just zeroes the names, which sends
  // the next test into creation.
  if (gpu_.context != LiveGlContext()) ReleaseGpu();
  if (gpu_.vao == 0) {
    gpu_.context = LiveGlContext();
    glGenVertexArrays(1, &gpu_.vao);
    glGenBuffers(1, &gpu_.vbo);
    glGenBuffers(1, &gpu_.ibo);
    glBindVertexArray(gpu_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu_.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttribNormal);
    glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kAttribVertexColor);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kAttribVertexColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
  } else {
    glBindVertexArray(gpu_.vao);
  }
  // A new Gpu record holds version 0 while version_ starts at 1, so buffers just made are filled
  // here.
  if (gpu_.version != version_) {
    glBindBuffer(GL_ARRAY_BUFFER, gpu_.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is part of the vertex array state, so it is already bound.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    gpu_.version = version_;
  }
  return gpu_.vao;
}

}  // namespace platform
