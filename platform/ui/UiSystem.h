#pragma once
// Routes the pointer to the interface, clicks buttons by name for scripts, reports what is shown,
// and draws the canvases. The application owns it and provides it through Runtime::Provide.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"

namespace platform {
class Runtime;
}

namespace platform::ui {

class Button;
class Canvas;
class RectTransform;
class ScrollRect;
class UiRenderer;

class UiSystem {
 public:
  enum class ClickResult {
    Clicked,
    NotFound,         ///< no element of that name is active
    NoButton,         ///< the element is neither a button nor inside one
    Offscreen,        ///< its centre lies outside the screen (slid away, say)
    Covered,          ///< another element lies over its centre
    NotInteractable,  ///< the button (or a group above it) is switched off
  };

  explicit UiSystem(Runtime& runtime);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // Canvases add themselves on Awake and leave on OnDestroy.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);

  /// Once per frame (the first canvas update calls it): hit-tests the pointer, tracks the press,
  /// runs a button's handlers on press and release over it, and drags scroll lists. The pointer
  /// itself is left as it is: gameplay reads it whether or not it lies over a control.
  void ProcessPointer();

  /// The topmost hit target at a screen point (pixels, y up), or none.
  RectTransform* HitTest(Vector2 screenPixels);
  /// The nearest button enclosing `element` (itself included), or none.
  static Button* EnclosingButton(RectTransform* element);
  /// Whether the pointer lies over any hit target (as of this frame's routing).
  bool IsPointerOverElement() const { return pointerOver_; }

  /// Presses and releases at the centre of the first active element named `name`, through the same
  /// hit test as the pointer; handlers run inside this call.
  ClickResult TryClick(std::string_view name);
  /// As TryClick; false only when no element of that name is active (the script names a wrong one).
  bool Click(std::string_view name) { return TryClick(name) != ClickResult::NotFound; }
  /// The first active element named `name`, in drawing order, or none.
  RectTransform* FindActive(std::string_view name);

  /// Writes every element active in the hierarchy, in drawing order, as {"name", "text" (texts),
  /// "interactable" (buttons), "alpha" (when below 1)}.
  void Report(nlohmann::json& screens);

  /// Names a picture beside the icons (a rendered character, say), drawn for every image whose
  /// sprite is `name`. `texture` is an OpenGL texture of premultiplied RGBA with its rows bottom-up
  /// (as rendering leaves them), owned by the caller and alive while it is named here; 0 names a
  /// picture that is known but not drawn (headless). A name given again takes the new texture.
  void AddPicture(const std::string& name, unsigned texture);
  /// Whether a picture of that name was added.
  bool HasPicture(std::string_view name) const;

  /// Prepares drawing; needs a current OpenGL 3.3 context. Fonts come from the Debian font files
  /// found at build time, or the same files in `fontFolder` (an installed game's own copies);
  /// the pictures are the runtime's IconSet as it stands now. Without it (headless) everything but
  /// drawing works.
  Status InitGraphics(const std::string& fontFolder = {});
  /// Where InitGraphics keeps the baked glyphs between runs (see BakeFontsCached); empty: nowhere.
  void SetGlyphCache(std::filesystem::path file) { glyphCache_ = std::move(file); }
  /// Draws every canvas over the frame, into a drawable of `pixels`; call after the 3D pass.
  void Render(glm::ivec2 pixels);
  /// Frees the GPU objects while the context is still current.
  void ShutdownGraphics();
  bool hasGraphics() const { return renderer_ != nullptr; }
  /// Quads and draw calls of the last Render (figures for tests and benchmarks).
  int lastQuadCount() const;
  int lastDrawCalls() const;

 private:
  void LayoutAll(bool visual);
  Canvas* CanvasOf(RectTransform* element) const;
  void SetPressed(Button* button, bool look);

  Runtime& runtime_;
  std::vector<Canvas*> canvases_;
  std::unique_ptr<UiRenderer> renderer_;
  std::filesystem::path glyphCache_;
  std::unordered_map<std::string, unsigned> pictures_;
  uint64_t routedFrame_ = ~uint64_t{0};

  // The press being tracked; checked references, as its element may be destroyed meanwhile.
  bool pointerOver_ = false;
  Ref<Button> pressed_;
  Ref<ScrollRect> dragScroll_;
  bool dragging_ = false;
  Vector2 pressPosition_{0, 0}, lastPosition_{0, 0};
};

}  // namespace platform::ui
