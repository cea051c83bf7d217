#pragma once
// Sets of the 32 physics layers, and the names the content gives them.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// A set of layers: bit i stands for layer i. Queries test a body's layer against it.
struct LayerMask {
  static constexpr int kLayerCount = 32;

  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
  static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
  static constexpr LayerMask None() { return LayerMask(0u); }
  /// The mask of one layer (0..31).
  static constexpr LayerMask Of(int layer) { return LayerMask(1u << static_cast<unsigned>(layer)); }

  constexpr bool Contains(int layer) const { return (value >> static_cast<unsigned>(layer) & 1u) != 0; }
  constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
  constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;

  /// The mask of the named layers; a name no layer carries adds nothing (and logs a warning).
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    LayerMask mask;
    ((mask = mask | MaskOfName(std::string_view(names))), ...);
    return mask;
  }
  /// The layer carrying `name`, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of `layer` (0..31), empty when it has none.
  static const std::string& LayerToName(int layer);
  /// Names a layer; layer 0 is "Default" from the start. Called while the application sets up,
  /// before content that names layers is loaded. The table is process-wide, like the tag list.
  static void SetLayerName(int layer, std::string name);

 private:
  static LayerMask MaskOfName(std::string_view name);
};

}  // namespace platform
