/*
 * Links one object's mesh, material and transform to the render world, which the renderer joins in
 * OnEnable and leaves in OnDisable, while an ownership flag decides whether material() must copy
 * before handing out something to change.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  sharedMaterial_ = std::move(material);
  // Clearing the flag makes the next material() call copy this asset, so edits made through it do
  // not reach other users.
  ownsMaterial_ = false;
}

const MaterialPtr& MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial_;
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
  sharedMaterial_ = std::move(material);
  ownsMaterial_ = true;
}

MeshFilter* MeshRenderer::meshFilter() const {
  // A filter that was not found is looked up again on the next call, so one added later is picked
  // up.
  if (!filter_) filter_ = gameObject().GetComponent<MeshFilter>();
  return filter_.get();
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = meshFilter();
  const Transform& t = gameObject().transform();
  if (filter == nullptr || !filter->sharedMesh()) return {t.position(), glm::vec3(0.0f)};
  return filter->sharedMesh()->bounds().Transformed(t.localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
  world_ = &RenderWorld::Of(runtime());
  world_->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
  world_ = nullptr;
}

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
  f.Property("sharedMaterial", &MeshRenderer::sharedMaterial, &MeshRenderer::SetSharedMaterial)("castShadows", &MeshRenderer::castShadows);
}

}  // namespace platform
