#pragma once
// Holds the mesh that the object's MeshRenderer draws.
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter : public ComponentT<MeshFilter> {
 public:
  MeshFilter() = default;

  /// The mesh shown: the asset, or this filter's own copy once `mesh()` made one. A copy of the
  /// filter shares what its original shows.
  const MeshPtr& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(MeshPtr mesh);
  /// This filter's own mesh: on first request a copy of the shared one (an empty mesh without one)
  /// that later changes affect alone. The filter shows it from then on.
  const MeshPtr& mesh();
  void SetMesh(MeshPtr mesh);

  static void Describe(Fields<MeshFilter>& f);

 private:
  MeshPtr sharedMesh_;
  bool ownsMesh_ = false;
};

}  // namespace platform
