#pragma once
// The pictures of the interface, drawn from geometric shapes as distance fields: no image files.
// Pictures are registered by name (see IconShapes.h for the shapes they are made of); the engine
// brings the few its own screens draw, the application adds its own at start.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/UiTypes.h"

namespace platform {
class Runtime;
}

namespace platform::ui {

class GlyphAtlas;

namespace Icons {
/// Side of a picture's tile in texels, and the part of it the [-1, 1] square covers.
inline constexpr int kTileSize = 96;
inline constexpr float kShapeFraction = 80.0f / 96.0f;
}  // namespace Icons

/// Signed distance from `p` to a picture's shape, in icon units: the shape fits in [-1, 1] on both
/// axes, negative inside.
using IconShape = float (*)(Vector2 p);

/// The pictures an interface may name, by name. Each runtime has one (Of), which layouts check
/// names against and the interface renderer bakes when it is made: register pictures before that.
class IconSet {
 public:
  /// Holds the engine's own pictures: "play", "close", "check" and "star".
  IconSet();

  /// The set of `runtime`, made on first use.
  static IconSet& Of(Runtime& runtime);

  /// Adds the picture `name`, or replaces its shape.
  void Add(std::string name, IconShape shape);

  /// Every picture name, in the order they were added.
  const std::vector<std::string>& Names() const { return names_; }
  bool Exists(std::string_view name) const;
  /// See IconShape; an unknown name gives a large positive distance (nothing drawn).
  float Distance(std::string_view name, Vector2 p) const;

  /// Renders every picture into the atlas; `where` receives each one's texels.
  Status Bake(GlyphAtlas& atlas, std::unordered_map<std::string, Rect>& where) const;

 private:
  const IconShape* Find(std::string_view name) const;

  std::vector<std::string> names_;
  std::vector<IconShape> shapes_;  // shapes_[i] draws names_[i]
};

}  // namespace platform::ui
