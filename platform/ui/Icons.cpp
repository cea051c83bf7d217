/*
 * Keeps named pictures as distance functions and renders them into an atlas as distance-field
 * tiles. The functions at the top combine shapes from IconShapes.h, and the constructor registers
 * them ahead of whatever callers add. Names and shapes sit in two vectors matched by index, which
 * Add maintains and Find and Bake rely on. Bake draws what is registered at that moment, so a
 * later Add needs another Bake to show.
 */
#include "platform/ui/Icons.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/IconShapes.h"

namespace platform::ui {

namespace {

using namespace sdf;

// The pictures the engine's own screens draw (the test-ad screen, the leaderboards screen): they
// must exist before the application registers anything.
float Play(V p) { return Polygon(p, {{-0.48f, 0.7f}, {0.72f, 0}, {-0.48f, -0.7f}}) - 0.12f; }
// Adding to p moves the star down by 0.06. Taking 0.06 off the distance grows the outline by that
// much and rounds the points.
float Star(V p) { return Star5(p + V(0, 0.06f), 0.86f, 0.48f) - 0.06f; }
float Close(V p) {
  return Union(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f), Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f));
}
float Check(V p) {
  return Union(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.45f}, 0.14f), Segment(p, {-0.18f, -0.45f}, {0.65f, 0.52f}, 0.14f));
}

float Trophy(V p) {
  // The bowl is the part of a circle below y = 0.3, joined to a box that reaches from y = 0.3 to
  // 0.8.
  float cup = Union(Both(Circle(p, {0, 0.3f}, 0.55f), p.y - 0.3f), Box(p, {0, 0.55f}, {0.55f, 0.25f}));
  // The last term is negative where |x| > 0.5, so only the outer part of each ring remains and
  // none of it shows inside the cup.
  const float handles = Both(Union(Ring(p, {-0.55f, 0.45f}, 0.22f, 0.06f), Ring(p, {0.55f, 0.45f}, 0.22f, 0.06f)),
                             0.5f - std::abs(p.x));
  float d = Union(cup, handles);
  d = Union(d, Box(p, {0, -0.4f}, {0.09f, 0.2f}));
  d = Union(d, RoundBox(p, {0, -0.72f}, {0.4f, 0.12f}, 0.05f));
  return d;
}

// The runtime's set lives with its persistent scene, so every scene and layout sees the same one.
struct IconSetOfRuntime final : SceneExtension {
  explicit IconSetOfRuntime(Scene&) {}
  IconSet icons;
};

}  // namespace

IconSet::IconSet() {
  Add("play", Play);
  Add("star", Star);
  Add("close", Close);
  Add("check", Check);
  Add("trophy", Trophy);
}

// The set is held by an extension of the persistent scene, so the returned reference is tied to
// that scene's life.
IconSet& IconSet::Of(Runtime& runtime) { return runtime.persistentScene().Extension<IconSetOfRuntime>().icons; }

void IconSet::Add(std::string name, IconShape shape) {
  PLATFORM_ASSERT(shape != nullptr);
  const auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) {
    // A replaced picture keeps its index, and with it its place in Names and in the baking order.
    shapes_[static_cast<size_t>(it - names_.begin())] = shape;
    return;
  }
  names_.push_back(std::move(name));
  shapes_.push_back(shape);
}

// The pointer leads into shapes_ and may dangle after the next Add, so it is used at once and not
// kept.
const IconShape* IconSet::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return &shapes_[i];
  return nullptr;
}

bool IconSet::Exists(std::string_view name) const { return Find(name) != nullptr; }

float IconSet::Distance(std::string_view name, Vector2 p) const {
  const IconShape* shape = Find(name);
  return shape != nullptr ? (*shape)(p) : 1e6f;
}

// Stops at the first picture that finds no room; those before it are already in the atlas and in
// `where`.
Status IconSet::Bake(GlyphAtlas& atlas, std::unordered_map<std::string, Rect>& where) const {
  constexpr int n = Icons::kTileSize;
  // 96 * (80 / 96) / 2 = 40 texels to a unit, so the [-1, 1] square covers 80 texels and leaves a
  // margin of 8 on each side for the field to fade out.
  constexpr float texelsPerUnit = n * Icons::kShapeFraction * 0.5f;
  constexpr float spread = 8.0f;  // texels from the outline to the field's ends
  std::vector<uint8_t> tile(static_cast<size_t>(n) * n);
  for (size_t i = 0; i < names_.size(); ++i) {
    auto at = atlas.Allocate(n, n);
    if (!at) return Error{"icon atlas: no room left for '" + names_[i] + "'"};
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // Row 0 is the top of the picture; icon units have y up.
        const V p{(x + 0.5f - n * 0.5f) / texelsPerUnit, (n * 0.5f - (y + 0.5f)) / texelsPerUnit};
        const float texels = shapes_[i](p) * texelsPerUnit;
        // The sign flips because shapes are negative inside while texels are higher inside. 4
        // texels inside gives 128 + 64 = 192, 8 outside gives 0, and 8 inside gives 256, which the
        // clamp brings to 255.
        const float v = 128.0f - texels * (128.0f / spread);
        tile[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
      }
    }
    atlas.Blit(*at, tile.data(), n, n);
    where[names_[i]] = *at;
  }
  return {};
}

}  // namespace platform::ui
