#include "platform/render/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"

namespace platform {
namespace {

struct NamedShape {
  std::string_view name;
  MeshShape shape;
};
constexpr std::array<NamedShape, 8> kNames = {{
    {"Box", MeshShape::Box},
    {"BevelledBox", MeshShape::BevelledBox},
    {"RoundedCube", MeshShape::RoundedCube},
    {"Sphere", MeshShape::Sphere},
    {"Cylinder", MeshShape::Cylinder},
    {"Capsule", MeshShape::Capsule},
    {"Plane", MeshShape::Plane},
    {"WallStrip", MeshShape::WallStrip},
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
    case MeshShape::Registered:
      // Only the library knows the families; a bare call has nothing to build from.
      LogError("mesh: the registered shape '" + desc.family + "' can only be built by its library");
      b.AddRoundedBox(half, 0.0f, 1);
      break;
  }
  return b.Build(std::string(MeshShapeName(desc.shape)));
}

MeshPtr MeshLibrary::Get(const MeshDesc& desc) {
  if (desc.shape != MeshShape::Registered) {
    MeshPtr& slot = meshes_[desc];
    if (!slot) slot = BuildMesh(desc);
    return slot;
  }
  const ShapeFamily* family = FindFamily(desc.family);
  if (family == nullptr) {
    LogError("mesh: no shape family named '" + desc.family + "' is registered");
    return Get(MeshDesc{});
  }
  // Only the family and the variant tell registered meshes apart.
  MeshDesc key;
  key.shape = MeshShape::Registered;
  key.family = desc.family;
  key.variant = std::clamp(desc.variant, 0, static_cast<int>(family->variants.size()) - 1);
  MeshPtr& slot = meshes_[key];
  if (!slot) slot = family->build(key.variant);
  return slot;
}

MeshPtr MeshLibrary::Get(std::string_view family, int variant) {
  MeshDesc desc;
  desc.shape = MeshShape::Registered;
  desc.family = std::string(family);
  desc.variant = variant;
  return Get(desc);
}

void MeshLibrary::RegisterFamily(std::string name, ShapeFamily family) {
  PLATFORM_ASSERT(!MeshShapeFromName(name).has_value());
  PLATFORM_ASSERT(!family.variants.empty() && family.build);
  // A replaced family builds afresh: the next request must not get the old family's mesh.
  std::erase_if(meshes_, [&](const auto& entry) { return entry.first.family == name; });
  families_.insert_or_assign(std::move(name), std::move(family));
}

const ShapeFamily* MeshLibrary::FindFamily(std::string_view name) const {
  const auto it = families_.find(name);
  return it == families_.end() ? nullptr : &it->second;
}

}  // namespace platform
