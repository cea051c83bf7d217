#pragma once
// Builds procedural meshes from a few primitives, each placed by a transform and toned by a colour.
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

/// One point of a lathe profile: distance from the axis, height, and the outward 2D normal.
struct ProfilePoint {
  glm::vec2 position;  ///< (radius, y)
  glm::vec2 normal;    ///< (radial, y); two points at one place with different normals make a crease
};

class MeshBuilder {
 public:
  /// Places the primitives that follow; normals follow by the inverse transpose.
  void SetTransform(const glm::mat4& m);
  /// Tone of the primitives that follow: rgb multiplies the material colour by `tint` (1: fully
  /// tinted by the material, 0: kept as is, for details such as eyes that keep their colour).
  void SetColor(const glm::vec3& rgb, float tint = 1.0f);

  /// Box of `halfSize` whose edges and corners are rounded by `radius` with `segments` steps per
  /// quarter turn. Radius 0 gives sharp edges; a small radius and one or two steps give a bevel.
  /// Box of `halfSize` with its edges cut at `radius`: 24 vertices and 44 triangles. The cut faces
  /// blend the normals of the faces they join, so they shade like a rounded edge.
  void AddChamferedBox(const glm::vec3& halfSize, float radius);
  void AddRoundedBox(const glm::vec3& halfSize, float radius, int segments);
  /// Surface of revolution about the y axis; `slices` steps around it.
  void AddLathe(const std::vector<ProfilePoint>& profile, int slices);
  void AddSphere(float radius, int slices, int stacks);
  /// Capsule along y of total `height` (at least 2 * radius).
  void AddCapsule(float radius, float height, int slices, int stacks);
  /// Cylinder along y, centred, with rims rounded by `bevel` (0: sharp).
  void AddCylinder(float radius, float height, float bevel, int slices);
  /// Cone along y from its base at y = 0 to its tip at `height`.
  void AddCone(float radius, float height, int slices);
  /// Ring about the y axis.
  void AddTorus(float majorRadius, float minorRadius, int majorSegments, int minorSegments);
  /// Flat-shaded prism: `outline` (counter-clockwise in x-y, star-shaped about the origin) extruded
  /// along z from -depth/2 to depth/2.
  void AddPrism(const std::vector<glm::vec2>& outline, float depth);
  /// Flat-shaded double pyramid: a ring of `facets` at y = 0 with tips at +top and -bottom.
  void AddBipyramid(float radius, float top, float bottom, int facets);
  /// Flat rectangle in x-z facing +y, `divisions` cells per side (finer cells light no better, but
  /// keep long floors free of depth artefacts on weak drivers).
  void AddPlane(float width, float depth, int divisions);

  /// Adds a triangle facing the way its vertices' normals point, whatever the order given; a
  /// degenerate one (a pole of a sphere) is dropped.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv);

  const std::vector<Vertex>& vertices() const { return vertices_; }
  MeshPtr Build(std::string name) const;

 private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  glm::mat4 transform_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
  glm::u8vec4 color_{255, 255, 255, 255};
};

}  // namespace platform
