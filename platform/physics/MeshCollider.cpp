#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {
namespace {
MeshCollider::MeshSource& Source() {
  static MeshCollider::MeshSource source;
  return source;
}
}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) { Source() = std::move(source); }

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  if (mesh == sharedMesh_) return;
  sharedMesh_ = std::move(mesh);
  RebuildBody();
}

bool MeshCollider::DescribeShape(BodyDef& def) {
  if (!sharedMesh_ && Source()) sharedMesh_ = Source()(gameObject());
  if (!sharedMesh_ || sharedMesh_->indices.size() < 3) {
    LogWarning("physics: mesh collider on '" + gameObject().name() + "' has no mesh; it collides with nothing");
    return false;
  }
  def.shape = ShapeType::Mesh;
  def.meshVertices = sharedMesh_->vertices;
  def.meshIndices = sharedMesh_->indices;
  def.kinematic = true;
  return true;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) { DescribeColliderFields(f); }

}  // namespace platform
