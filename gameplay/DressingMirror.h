#pragma once
// Wears the mesh and material of another renderer: the right wall follows the left one, which the
// session dresses for the current theme.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

namespace platform {
class MeshFilter;
class MeshRenderer;
}  // namespace platform

namespace Tarquel {

class DressingMirror : public platform::ComponentT<DressingMirror> {
 public:
  platform::Ref<platform::MeshFilter> sourceFilter;
  platform::Ref<platform::MeshRenderer> sourceRenderer;
  /// Copies the dressing when it changes (the session dresses the scene before its first frame).
  void Update() override;
  static void Describe(platform::Fields<DressingMirror>& f) {
    f("sourceFilter", &DressingMirror::sourceFilter)("sourceRenderer", &DressingMirror::sourceRenderer);
  }
};

}  // namespace Tarquel
