#pragma once
// A collider shaped by a triangle mesh; always static or kinematic (it never tumbles).
#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

/// Triangles in a mesh's own space: three indices per triangle.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
};

class MeshCollider : public ComponentT<MeshCollider, Collider> {
 public:
  /// Gives the mesh of an object whose collider was left without one (the application hands
  /// the object's drawn mesh over here; physics knows nothing of rendering). Process-wide.
  using MeshSource = std::function<std::shared_ptr<const CollisionMesh>(const GameObject&)>;
  static void SetMeshSource(MeshSource source);

  MeshCollider() = default;

  /// Not authored: a copy asks the mesh source again when it first needs its shape.
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);

  static void Describe(Fields<MeshCollider>& f);

 protected:
  bool DescribeShape(BodyDef& def) override;

 private:
  std::shared_ptr<const CollisionMesh> sharedMesh_;
};

}  // namespace platform
