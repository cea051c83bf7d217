#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/core/Log.h"

namespace platform {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  PLATFORM_ASSERT(layer >= 0 && layer < kLayerCount);
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  PLATFORM_ASSERT(layer >= 0 && layer < kLayerCount);
  // Two layers with one name would make GetMask depend on table order.
  const int existing = NameToLayer(name);
  PLATFORM_ASSERT(existing < 0 || existing == layer);
  Names()[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::MaskOfName(std::string_view name) {
  const int layer = NameToLayer(name);
  if (layer < 0) {
    LogWarning("physics: no layer is named \"" + std::string(name) + "\"");
    return None();
  }
  return Of(layer);
}

}  // namespace platform
