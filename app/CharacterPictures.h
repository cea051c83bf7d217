#pragma once
// The list cells' pictures of the characters, rendered from each character's own mesh and
// material once the window is open and named to the interface under the character's name. Headless
// runs name them without drawing, so a cell finds its picture either way.
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/render/RenderTarget.h"

namespace platform {
class SceneRenderer;
namespace ui {
class UiSystem;
}
}  // namespace platform

namespace Tarquel {
class CharacterController;
}

namespace app {

class CharacterPictures {
 public:
  /// Side of a picture in pixels.
  static constexpr int kSize = 256;

  /// Names every character's picture to `ui` without drawing it (headless).
  static void Name(platform::ui::UiSystem& ui, const std::vector<platform::Ref<Tarquel::CharacterController>>& characters);
  /// Draws every character's picture and names it to `ui`; needs a current GL context. A character
  /// without a mesh or material keeps an empty picture; an error names the character.
  platform::Status Render(platform::SceneRenderer& renderer, platform::ui::UiSystem& ui,
                          const std::vector<platform::Ref<Tarquel::CharacterController>>& characters);
  /// Draws the next character's picture not yet drawn, if any (one a frame keeps them off the start
  /// of the game and out of any single frame); false when every picture is drawn.
  bool RenderNext(platform::SceneRenderer& renderer, platform::ui::UiSystem& ui,
                  const std::vector<platform::Ref<Tarquel::CharacterController>>& characters, platform::Status& status);
  /// Frees the pictures while the context is current; the names stay, undrawn.
  void Release(platform::ui::UiSystem& ui);
  /// Whether any picture is drawn and held.
  bool holdsAny() const { return !targets_.empty(); }

 private:
  std::vector<std::unique_ptr<platform::RenderTarget>> targets_;
  std::vector<std::string> names_;
  size_t next_ = 0;  // the first character whose picture is not drawn yet
};

}  // namespace app
