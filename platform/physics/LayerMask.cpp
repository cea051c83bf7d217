#include "platform/physics/LayerMask.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

// The runtime's table lives with its persistent scene, so every scene and every load sees it.
struct LayerNamesOfRuntime final : SceneExtension {
  explicit LayerNamesOfRuntime(Scene&) {}
  LayerNames names;
};

}  // namespace

LayerNames::LayerNames() { names_[0] = "Default"; }

LayerNames& LayerNames::Of(Runtime& runtime) { return runtime.persistentScene().Extension<LayerNamesOfRuntime>().names; }

int LayerNames::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < LayerMask::kLayerCount; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerNames::LayerToName(int layer) const {
  PLATFORM_ASSERT(layer >= 0 && layer < LayerMask::kLayerCount);
  return names_[static_cast<size_t>(layer)];
}

void LayerNames::SetLayerName(int layer, std::string name) {
  PLATFORM_ASSERT(layer >= 0 && layer < LayerMask::kLayerCount);
  // Two layers with one name would make GetMask depend on table order.
  const int existing = NameToLayer(name);
  PLATFORM_ASSERT(existing < 0 || existing == layer);
  names_[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerNames::MaskOfName(std::string_view name) const {
  const int layer = NameToLayer(name);
  if (layer < 0) {
    LogWarning("physics: no layer is named \"" + std::string(name) + "\"");
    return LayerMask::None();
  }
  return LayerMask::Of(layer);
}

}  // namespace platform
