/*
 * Tracks whether the held mesh is the filter's own, and replaces a shared one with a copy when a
 * private mesh is asked for.
 */
#include "platform/render/MeshFilter.h"

#include "platform/render/RenderFields.h"

namespace platform {

void MeshFilter::SetSharedMesh(MeshPtr mesh) {
  sharedMesh_ = std::move(mesh);
  ownsMesh_ = false;
}

const MeshPtr& MeshFilter::mesh() {
  if (!ownsMesh_) {
    sharedMesh_ = sharedMesh_ ? std::make_shared<Mesh>(*sharedMesh_) : std::make_shared<Mesh>();
    ownsMesh_ = true;
  }
  return sharedMesh_;
}

void MeshFilter::SetMesh(MeshPtr mesh) {
  sharedMesh_ = std::move(mesh);
  // The given mesh counts as owned, so mesh() later returns this same object uncopied.
  ownsMesh_ = true;
}

void MeshFilter::Describe(Fields<MeshFilter>& f) { f.Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh); }

}  // namespace platform
