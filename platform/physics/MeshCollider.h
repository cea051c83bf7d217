#pragma once
// A collider shaped by a triangle mesh; always static or kinematic (it never tumbles).
#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace platform {

class Runtime;

/// Triangles in a mesh's own space: three indices per triangle.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;
};

/// Where a mesh collider left without a mesh finds its triangles: in the shape its object draws.
/// Physics knows nothing of drawing, so the application hands the drawn mesh over through this.
struct ColliderMeshSource {
  /// The mesh `object` draws, shared: its ownership names it, so a mesh freed and another made at
  /// its address are never taken for one. `offset` is where the drawing object sits in `object`'s
  /// space. False when `object` draws nothing.
  std::function<bool(const GameObject& object, std::shared_ptr<const void>& mesh, Vector3& offset)> find;
  /// The triangles of `mesh` (as `find` gave it) moved by `offset`, into `out` (empty on entry).
  std::function<void(const void* mesh, const Vector3& offset, CollisionMesh& out)> triangles;
};

class MeshCollider : public ComponentT<MeshCollider, Collider> {
 public:
  /// Gives the mesh colliders of `runtime` their source (replacing an earlier one; an empty source
  /// turns it off). Called while the application sets up. Each scene's physics keeps the meshes it
  /// made from it, one per drawn mesh and offset.
  static void SetMeshSource(Runtime& runtime, ColliderMeshSource source);
  /// The source of `runtime`, empty when none was given.
  static const ColliderMeshSource& MeshSource(Runtime& runtime);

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
