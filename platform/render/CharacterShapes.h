#pragma once
// The character skins' meshes: simple original shapes about one unit across, centred on the origin,
// with details (eyes, pips, belly) in fixed tones that the material colour does not tint.
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform {

inline constexpr int kCharacterShapeCount = 11;

/// Name of character shape `variant` (0 .. kCharacterShapeCount - 1): "Pebble", "Cubby", ...
std::string_view CharacterShapeName(int variant);
/// Character shape `variant`, fitting in a 1 x 1 x 1 box around the origin, front facing -z
/// (towards a camera that looks along +z).
MeshPtr BuildCharacterShape(int variant);

}  // namespace platform
