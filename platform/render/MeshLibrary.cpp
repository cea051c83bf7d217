#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/CharacterShapes.h"
#include "platform/render/MeshBuilder.h"

namespace platform {
namespace {

struct NamedShape {
  std::string_view name;
  MeshShape shape;
};
constexpr std::array<NamedShape, 9> kNames = {{
    {"Box", MeshShape::Box},
    {"BevelledBox", MeshShape::BevelledBox},
    {"RoundedCube", MeshShape::RoundedCube},
    {"Sphere", MeshShape::Sphere},
    {"Cylinder", MeshShape::Cylinder},
    {"Capsule", MeshShape::Capsule},
    {"Plane", MeshShape::Plane},
    {"WallStrip", MeshShape::WallStrip},
    {"Character", MeshShape::Character},
}};

}  // namespace

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
  for (const NamedShape& n : kNames)
    if (n.name == name) return n.shape;
  return std::nullopt;
}

std::string_view MeshShapeName(MeshShape shape) {
  for (const NamedShape& n : kNames)
    if (n.shape == shape) return n.name;
  return "?";
}

MeshPtr BuildMesh(const MeshSpec& spec) {
  const glm::vec3 half = spec.size * 0.5f;
  MeshBuilder b;
  switch (spec.shape) {
    case MeshShape::Box:
      b.AddRoundedBox(half, 0.0f, 1);
      break;
    case MeshShape::BevelledBox:
      // One step per quarter turn, smoothly shaded, reads as a bevel that catches the light; more
      // steps would triple the triangles of every tile for no visible gain.
      b.AddRoundedBox(half, spec.radius, 1);
      break;
    case MeshShape::RoundedCube:
      b.AddRoundedBox(half, spec.radius, 6);
      break;
    case MeshShape::Sphere:
      b.AddSphere(half.x, 32, 20);
      break;
    case MeshShape::Cylinder:
      b.AddCylinder(half.x, spec.size.y, spec.radius, 28);
      break;
    case MeshShape::Capsule:
      b.AddCapsule(half.x, spec.size.y, 28, 20);
      break;
    case MeshShape::Plane: {
      const float longest = std::max(spec.size.x, spec.size.z);
      b.AddPlane(spec.size.x, spec.size.z, std::clamp(static_cast<int>(longest / 4.0f), 1, 16));
      break;
    }
    case MeshShape::WallStrip: {
      // Rounded edges give the long wall a soft highlight along its top, which the camera sees most.
      const float r = std::clamp(spec.radius, 0.0f, std::min(half.x, half.y));
      b.AddRoundedBox(half, r, 3);
      break;
    }
    case MeshShape::Character:
      return BuildCharacterShape(std::clamp(spec.variant, 0, kCharacterShapeCount - 1));
  }
  return b.Build(std::string(MeshShapeName(spec.shape)));
}

MeshPtr MeshLibrary::Get(const MeshSpec& spec) {
  MeshPtr& slot = meshes_[spec];
  if (!slot) slot = BuildMesh(spec);
  return slot;
}

}  // namespace platform
