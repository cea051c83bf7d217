#pragma once
// The procedural meshes content can name, made once per distinct description and shared, so that
// every tile of one size draws from one mesh (and batches into one draw call). Beside the built-in
// shapes, the application may register families of its own (built by its own code, named by content).
#include <functional>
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
  BevelledBox,  ///< box of `size` with edges softened by `radius`
  RoundedCube,  ///< box of `size` with edges rounded by `radius`, smooth
  Sphere,       ///< diameter `size.x`
  Cylinder,     ///< diameter `size.x`, height `size.y`, rims bevelled by `radius`
  Capsule,      ///< diameter `size.x`, total height `size.y`
  Plane,        ///< `size.x` by `size.z` in x-z, facing +y
  WallStrip,    ///< a long wall of `size` (length along z) with a rounded top of `radius`
  Registered,   ///< variant `variant` of the family the application registered as `family`
};

/// What a mesh looks like; equal descriptions share one mesh.
struct MeshDesc {
  MeshShape shape = MeshShape::Box;
  glm::vec3 size{1.0f};
  float radius = 0.0f;
  int variant = 0;
  std::string family{};  ///< a Registered shape's family name; empty otherwise
  friend bool operator<(const MeshDesc& a, const MeshDesc& b) {
    return std::tie(a.shape, a.size.x, a.size.y, a.size.z, a.radius, a.variant, a.family) <
           std::tie(b.shape, b.size.x, b.size.y, b.size.z, b.radius, b.variant, b.family);
  }
};

/// A family of meshes the application builds itself and content names: {"shape": family name,
/// "variant": one of `variants` or its number}.
struct ShapeFamily {
  std::vector<std::string> variants;          ///< the variants' names, in number order; at least one
  std::function<MeshPtr(int variant)> build;  ///< a new mesh of variant 0 .. variants.size() - 1
};

/// The built-in shape named `name` ("BevelledBox", "Sphere", ...), or none. Registered families
/// are found through their library.
std::optional<MeshShape> MeshShapeFromName(std::string_view name);
std::string_view MeshShapeName(MeshShape shape);

/// Builds a new mesh for the built-in shape of `desc` (not shared). A Registered description needs
/// its library: see MeshLibrary::Get.
MeshPtr BuildMesh(const MeshDesc& desc);

/// Shared meshes by description. One library per application (or per test), never global.
class MeshLibrary {
 public:
  /// The mesh for `desc`, built on first request. A Registered description of a family this library
  /// does not know gives a unit box and logs an error; its variant is clamped to the family's range.
  MeshPtr Get(const MeshDesc& desc);
  /// Variant `variant` of the family `family` (shared like every other mesh).
  MeshPtr Get(std::string_view family, int variant);
  size_t size() const { return meshes_.size(); }

  /// Adds the family `name`, or replaces it (meshes already handed out stay as they are; later
  /// requests get the new family's). Called while the application sets up, before content that
  /// names the family is loaded. A built-in shape's name cannot be taken.
  void RegisterFamily(std::string name, ShapeFamily family);
  /// The family registered as `name`, or none.
  const ShapeFamily* FindFamily(std::string_view name) const;

 private:
  std::map<MeshDesc, MeshPtr> meshes_;
  std::map<std::string, ShapeFamily, std::less<>> families_;
};

}  // namespace platform
