/*
 * Compares mesh and material with the source each frame and assigns only on a difference, so a
 * steady scene costs two comparisons.
 */
#include "gameplay/DressingMirror.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Tarquel {

void DressingMirror::Update() {
  auto* filter = gameObject().GetComponent<platform::MeshFilter>();
  auto* renderer = gameObject().GetComponent<platform::MeshRenderer>();
  // Mesh and material are handled apart, so a missing source or component skips only its own half.
  if (sourceFilter && filter && filter->sharedMesh() != sourceFilter->sharedMesh())
    filter->SetSharedMesh(sourceFilter->sharedMesh());
  if (sourceRenderer && renderer && renderer->sharedMaterial() != sourceRenderer->sharedMaterial())
    renderer->SetSharedMaterial(sourceRenderer->sharedMaterial());
}

}  // namespace Tarquel
