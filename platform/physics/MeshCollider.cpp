/*
 * Supplies a collider's triangles from a mesh set by hand or, failing that, from the one
 * PhysicsScene::DrawnMesh finds through the runtime's mesh source.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsScene.h"

namespace platform {
namespace {

// The runtime's source lives with its persistent scene: one per runtime, for every scene.
struct MeshSourceOfRuntime final : SceneExtension {
  explicit MeshSourceOfRuntime(Scene&) {}
  ColliderMeshSource source;
};

}  // namespace

void MeshCollider::SetMeshSource(Runtime& runtime, ColliderMeshSource source) {
  runtime.persistentScene().Extension<MeshSourceOfRuntime>().source = std::move(source);
}

const ColliderMeshSource& MeshCollider::MeshSource(Runtime& runtime) {
  return runtime.persistentScene().Extension<MeshSourceOfRuntime>().source;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
  // Compares pointers, not contents: an equal mesh in another allocation still rebuilds the body.
  if (mesh == sharedMesh_) return;
  sharedMesh_ = std::move(mesh);
  RebuildBody();
}

bool MeshCollider::DescribeShape(BodyDef& def) {
  // The mesh found is kept, so later calls skip the lookup until SetSharedMesh(nullptr) clears it.
  if (!sharedMesh_) sharedMesh_ = scene().Extension<PhysicsScene>().DrawnMesh(gameObject());
  // Fewer than three indices cannot make one triangle.
  if (!sharedMesh_ || sharedMesh_->indices.size() < 3) {
    LogWarning("physics: mesh collider on '" + gameObject().name() + "' has no mesh; it collides with nothing");
    return false;
  }
  def.shape = ShapeType::Mesh;
  // These spans only view the vectors; sharedMesh_ keeps them alive until the body's creation
  // copies them.
  def.meshVertices = sharedMesh_->vertices;
  def.meshIndices = sharedMesh_->indices;
  def.kinematic = true;
  return true;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) { DescribeColliderFields(f); }

}  // namespace platform
