#pragma once
// The procedural meshes content can name, made once per distinct description and shared, so that
// every tile of one size draws from one mesh (and batches into one draw call).
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

enum class MeshShape {
  Box,          ///< sharp box of `size`
  BevelledBox,  ///< box of `size` with edges softened by `radius` (tiles, obstacles)
  RoundedCube,  ///< box of `size` with edges rounded by `radius`, smooth
  Sphere,       ///< diameter `size.x`
  Cylinder,     ///< diameter `size.x`, height `size.y`, rims bevelled by `radius` (coins)
  Capsule,      ///< diameter `size.x`, total height `size.y`
  Plane,        ///< `size.x` by `size.z` in x-z, facing +y
  WallStrip,    ///< a long wall of `size` (length along z) with a rounded top of `radius`
  Character,    ///< one of the character shapes, by `variant`
};

/// What a mesh looks like; equal descriptions share one mesh.
struct MeshDesc {
  MeshShape shape = MeshShape::Box;
  glm::vec3 size{1.0f};
  float radius = 0.0f;
  int variant = 0;
  friend bool operator<(const MeshDesc& a, const MeshDesc& b) {
    return std::tie(a.shape, a.size.x, a.size.y, a.size.z, a.radius, a.variant) <
           std::tie(b.shape, b.size.x, b.size.y, b.size.z, b.radius, b.variant);
  }
};

/// The shape named `name` ("BevelledBox", "Sphere", ...), or none.
std::optional<MeshShape> MeshShapeFromName(std::string_view name);
std::string_view MeshShapeName(MeshShape shape);

/// Builds a new mesh for `desc` (not shared).
MeshPtr BuildMesh(const MeshDesc& desc);

/// Shared meshes by description. One library per application (or per test), never global.
class MeshLibrary {
 public:
  /// The mesh for `desc`, built on first request.
  MeshPtr Get(const MeshDesc& desc);
  size_t size() const { return meshes_.size(); }

 private:
  std::map<MeshDesc, MeshPtr> meshes_;
};

}  // namespace platform
