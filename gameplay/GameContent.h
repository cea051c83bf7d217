#pragma once
// The game's physics layers, its component types by name, and the authored content every scene
// shares (materials, pack templates, effect templates), loaded once at start.
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Result.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class Runtime;
}

namespace Tarquel {

/// The physics layers the content and the code name.
namespace GameLayers {
inline constexpr int Wall = 8;
inline constexpr int Domino = 9;
inline constexpr int Obstacle = 10;
inline constexpr int Player = 11;
inline constexpr int Coin = 12;
inline constexpr int Floor = 13;
inline constexpr int Effect = 14;
/// Names the layers above ("Wall", "Domino", ...) in `runtime`'s table; idempotent.
void Define(platform::Runtime& runtime);
}  // namespace GameLayers

/// Every component type that content may name, engine and game alike.
void RegisterGameComponents(platform::ComponentRegistry& registry);

/// Reads the shared content from `contentDir`: materials.json, effects.json, packs.json and
/// characters.json into the runtime's material library and template scene. An error names the file,
/// object and field.
platform::Status LoadSharedContent(platform::Runtime& runtime, const platform::ComponentRegistry& registry,
                                   const std::string& contentDir);

}  // namespace Tarquel

/// A layer mask is authored as a list of layer names, ["Wall", "Obstacle"] (the names of the
/// runtime being loaded into), or as the raw bits.
template <>
struct platform::FieldTraits<platform::LayerMask> {
  static platform::Status Load(platform::LayerMask& out, const nlohmann::json& v, platform::LoadContext& ctx) {
    if (v.is_number_unsigned()) {
      out = platform::LayerMask(v.get<uint32_t>());
      return {};
    }
    if (!v.is_array()) return ctx.Fail("expected a list of layer names");
    if (ctx.runtime == nullptr) return ctx.Fail("layer names can only be read into a runtime");
    const platform::LayerNames& names = platform::LayerNames::Of(*ctx.runtime);
    platform::LayerMask mask;
    for (const auto& name : v) {
      if (!name.is_string()) return ctx.Fail("expected layer names");
      const int layer = names.NameToLayer(name.get<std::string>());
      if (layer < 0) return ctx.Fail("no layer named '" + name.get<std::string>() + "'");
      mask = mask | platform::LayerMask::Of(layer);
    }
    out = mask;
    return {};
  }
};
