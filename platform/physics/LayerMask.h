#pragma once
// Sets of the 32 physics layers, and the names a runtime gives them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Runtime;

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
};

/// The names of the layers, which content uses for them. Each runtime has one table (Of), named by
/// the application while it sets up, before content that names layers is loaded.
class LayerNames {
 public:
  /// Layer 0 is "Default"; the others have no name.
  LayerNames();

  /// The table of `runtime`, made on first use.
  static LayerNames& Of(Runtime& runtime);

  /// The layer carrying `name`, or -1.
  int NameToLayer(std::string_view name) const;
  /// The name of `layer` (0..31), empty when it has none.
  const std::string& LayerToName(int layer) const;
  /// Names a layer; two layers never share a name.
  void SetLayerName(int layer, std::string name);

  /// The mask of the named layers; a name no layer carries adds nothing (and logs a warning).
  template <class... Names>
  LayerMask GetMask(const Names&... names) const {
    LayerMask mask;
    ((mask = mask | MaskOfName(std::string_view(names))), ...);
    return mask;
  }

 private:
  LayerMask MaskOfName(std::string_view name) const;

  std::array<std::string, LayerMask::kLayerCount> names_;
};

}  // namespace platform
