#pragma once
// The play field's own meshes: a floor per theme with its pattern, edge falloff and vignette carried
// in vertex tones (so the floor costs what a plain plane costs), and the aim dot, a disc lying just
// above the floor with a dark rim so it reads on any floor. Content names them once registered:
// {"shape": "Floor", "variant": "Lawn"}, {"shape": "AimDot"}, {"shape": "Prop", "variant": "Bush"}.
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform {
class MeshLibrary;
}

namespace Tarquel {

inline constexpr std::string_view kFloorShapeFamily = "Floor";
inline constexpr std::string_view kAimDotShapeFamily = "AimDot";
inline constexpr std::string_view kPropShapeFamily = "Prop";
inline constexpr int kFloorPatternCount = 5;
inline constexpr int kPropCount = 5;

/// Floor pattern `variant` (0 .. kFloorPatternCount - 1): "Lawn", "Pool", "Slate", "Planks", "Terracotta".
std::string_view FloorPatternName(int variant);
/// The floor of the field: 13 by 32 units in x-z facing +y, centred on the origin (the ground's
/// place in the scene puts its near end 8 units behind the start). Vertex tones darken the
/// material colour: 1 on the lightest cells, less in the seams, towards the walls and the far end.
platform::MeshPtr BuildFloor(int variant);
/// A dot of the aim preview, 0.26 across, lying 0.49 below its object's origin (the piece's centre
/// height, where the preview is laid) so it rests on the floor and tiles in front hide it.
platform::MeshPtr BuildAimDot();

/// Prop `variant` (0 .. kPropCount - 1): "Bush", "Buoy", "Pillar", "Cactus", "Lantern".
std::string_view PropName(int variant);
/// One prop that stands on a wall top, its origin at its foot: a few low-poly parts in their own
/// colours (the material's white leaves them as they are), one mesh so that a row of them is one
/// draw call of a few hundred triangles.
platform::MeshPtr BuildProp(int variant);

/// Registers the three families with `library` (the runtime's, at start).
void RegisterFieldShapes(platform::MeshLibrary& library);

}  // namespace Tarquel
