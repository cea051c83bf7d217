/*
 * Finds a runtime's RenderWorld through its persistent scene, and answers lookups from the
 * material map and the ordered camera and light lists.
 */
#include "platform/render/RenderWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

namespace platform {

RenderWorld& RenderWorld::Of(Runtime& runtime) { return runtime.persistentScene().Extension<RenderWorld>(); }

MaterialPtr RenderWorld::FindMaterial(const std::string& name) const {
  const auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

void RenderWorld::AddMaterial(const std::string& name, MaterialPtr material) { materials_[name] = std::move(material); }

Camera* RenderWorld::mainCamera() const {
  // The tag outranks order: with an untagged camera enabled first and a tagged one second, the
  // second is returned.
  for (Camera* c : cameras_)
    if (c->gameObject().CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

Light* RenderWorld::sun() const { return lights_.empty() ? nullptr : lights_.front(); }

}  // namespace platform
