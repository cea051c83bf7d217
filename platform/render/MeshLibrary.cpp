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

MeshPtr BuildMesh(const MeshDesc& desc) {
  const glm::vec3 half = desc.size * 0.5f;
  MeshBuilder b;
  switch (desc.shape) {
    case MeshShape::Box:
      b.AddRoundedBox(half, 0.0f, 1);
      break;
    case MeshShape::BevelledBox:
      // A cut edge shaded smoothly between its faces reads as a bevel that catches the light. It is
      // the shape of every tile, drawn twice a frame (colour and shadow), so it stays at 44 triangles.
      b.AddChamferedBox(half, desc.radius);
      break;
    case MeshShape::RoundedCube:
      b.AddRoundedBox(half, desc.radius, 6);
      break;
    case MeshShape::Sphere:
      b.AddSphere(half.x, 32, 20);
      break;
    case MeshShape::Cylinder:
      b.AddCylinder(half.x, desc.size.y, desc.radius, 28);
      break;
    case MeshShape::Capsule:
      b.AddCapsule(half.x, desc.size.y, 28, 20);
      break;
    case MeshShape::Plane: {
      const float longest = std::max(desc.size.x, desc.size.z);
      b.AddPlane(desc.size.x, desc.size.z, std::clamp(static_cast<int>(longest / 4.0f), 1, 16));
      break;
    }
    case MeshShape::WallStrip: {
      // Rounded edges give the long wall a soft highlight along its top, which the camera sees most.
      const float r = std::clamp(desc.radius, 0.0f, std::min(half.x, half.y));
      b.AddRoundedBox(half, r, 3);
      break;
    }
    case MeshShape::Character:
      return BuildCharacterShape(std::clamp(desc.variant, 0, kCharacterShapeCount - 1));
  }
  return b.Build(std::string(MeshShapeName(desc.shape)));
}

MeshPtr MeshLibrary::Get(const MeshDesc& desc) {
  MeshPtr& slot = meshes_[desc];
  if (!slot) slot = BuildMesh(desc);
  return slot;
}

}  // namespace platform
