#pragma once
// The character skins' meshes: simple original shapes about one unit across, centred on the origin,
// with details (eyes, pips, belly) in fixed tones that the material colour does not tint. Content
// names them as {"shape": "Character", "variant": "Pebble"} once they are registered.
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform {
class MeshLibrary;
}

namespace Tarquel {

inline constexpr int kCharacterShapeCount = 11;
/// The family name content gives the character shapes.
inline constexpr std::string_view kCharacterShapeFamily = "Character";

/// Name of character shape `variant` (0 .. kCharacterShapeCount - 1): "Pebble", "Cubby", ...
std::string_view CharacterShapeName(int variant);
/// Character shape `variant`, fitting in a 1 x 1 x 1 box around the origin, front facing -z
/// (towards a camera that looks along +z).
platform::MeshPtr BuildCharacterShape(int variant);

/// Registers the shapes as the family "Character" with `library` (the runtime's, at start).
void RegisterCharacterShapes(platform::MeshLibrary& library);

}  // namespace Tarquel
