#pragma once
// Draws the mesh of the object's MeshFilter with a material, where the object's transform puts it.
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace platform {

class MeshFilter;
class RenderWorld;

class MeshRenderer : public ComponentT<MeshRenderer> {
 public:
  /// The material shown: the asset, or this renderer's own copy once `material()` made one. A copy
  /// of the renderer shares what its original shows.
  const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(MaterialPtr material);
  /// This renderer's own material: on first request a copy of the shared one, which the renderer
  /// shows from then on, so that a change of colour stays with this object.
  const MaterialPtr& material();
  void SetMaterial(MaterialPtr material);

  /// Box around the mesh in world space, as the object's transform places it now. An object
  /// without a mesh gives an empty box at its position.
  Bounds bounds() const;
  /// The filter on the same object, or none.
  MeshFilter* meshFilter() const;

  bool castShadows = true;

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(Fields<MeshRenderer>& f);

 private:
  MaterialPtr sharedMaterial_;
  bool ownsMaterial_ = false;
  mutable Ref<MeshFilter> filter_;  // looked up on demand, never copied
  RenderWorld* world_ = nullptr;
};

}  // namespace platform
