#pragma once
// A pack template laid out again: mirrored, spread out and turned, so that endless levels reuse
// the authored packs without repeating them exactly.
#include <string>

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace Tarquel {

/// How one variation changes its template's layout; the identity leaves it as authored.
struct PackVariantDef {
  std::string templateName;
  bool mirror = false;  ///< left and right swapped
  int spacing = 100;    ///< percent: distances from the layout's middle scaled by spacing / 100
  int rotation = 0;     ///< degrees about the layout's middle, from +z towards +x; a multiple of 5 in -15..15

  /// The variation's template name, "SCurve~m1s110r-5" (the template's own name for the identity).
  std::string Name() const;
  bool IsIdentity() const { return !mirror && spacing == 100 && rotation == 0; }
  /// Spacing from 100 to 130 and a rotation the layout supports.
  bool IsValid() const;
};

/// The variation's template: found when made before, otherwise copied from its base into the
/// runtime's template scene and laid out again. None when the base template does not exist.
/// Only whole numbers enter the layout's arithmetic through a fixed table, so every machine lays
/// a variation out the same.
platform::GameObject* FindOrMakePackVariant(platform::Runtime& runtime, const PackVariantDef& def);

}  // namespace Tarquel
