#pragma once
// How content names the renderer's things in JSON: meshes by shape, materials inline or by name,
// particle settings; and the registration of the render components.
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSimulation.h"

namespace platform {

/// A shared mesh: "Sphere", or {"shape": "BevelledBox", "size": [x, y, z], "radius": r}, or a
/// family registered with the runtime's mesh library, {"shape": family, "variant": v} (a variant is
/// one of the family's names or a number). Equal descriptions give the same mesh.
template <>
struct FieldTraits<MeshPtr> {
  static Status Load(MeshPtr& out, const nlohmann::json& v, LoadContext& ctx);
};

/// A material: the name of one from the material library, or {"shader": "Lit" | "Unlit" |
/// "Background", "color": c, "colors": {"_TopColor": c, ...}, "transparent": b, "castShadows": b}.
template <>
struct FieldTraits<MaterialPtr> {
  static Status Load(MaterialPtr& out, const nlohmann::json& v, LoadContext& ctx);
};

/// A number, or [min, max].
template <>
struct FieldTraits<RandomRange> {
  static Status Load(RandomRange& out, const nlohmann::json& v, LoadContext& ctx);
};

template <>
struct EnumNames<ParticleShape> {
  static constexpr const char* names[] = {"Point", "Sphere", "Cone"};
};
template <>
struct EnumNames<ParticleSprite> {
  static constexpr const char* names[] = {"SoftDisc", "Sparkle", "Confetti"};
};

/// MeshFilter, MeshRenderer, Camera, Light and ParticleSystem under those names.
void RegisterRenderComponents(ComponentRegistry& registry);

/// Reads {"materials": [{"name": "Background", "shader": ..., ...}, ...]} into the runtime's named
/// materials, for scenes and templates to share by name.
Status LoadMaterialLibrary(const std::string& file, Runtime& runtime);

}  // namespace platform
