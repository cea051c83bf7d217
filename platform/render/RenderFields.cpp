/*
 * Reads meshes, materials and particle settings from JSON and registers the render components by
 * name. The loaders take a short form, such as a name or a single number, or a fuller object or
 * array, and report bad input through the LoadContext, whose object and field say where the reader
 * is. Shapes and named materials are looked up through the runtime's RenderWorld, so those forms
 * need a runtime in the context. LoadMaterialLibrary fills that world with the materials which
 * content can later refer to by name.
 */
#include "platform/render/RenderFields.h"

#include <cctype>
#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {

// Reads `key` of `object` into `out` when present, naming the key in any error.
template <class T>
Status Optional(const nlohmann::json& object, const char* key, T& out, LoadContext& ctx) {
  // A missing key is no error and leaves `out` as it was, so the caller's initial value serves as
  // the default.
  const auto it = object.find(key);
  if (it == object.end()) return {};
  const std::string saved = ctx.field;
  ctx.field += std::string(".") + key;
  Status s = FieldTraits<T>::Load(out, *it, ctx);
  // The path is restored only on success; after a failure it still points at the key that failed.
  if (s) ctx.field = saved;
  return s;
}

// Rejects any key outside the list, so a misspelt optional key is reported instead of silently
// leaving its default. A key added to a loader must be added to its list too.
Status CheckKeys(const nlohmann::json& object, std::initializer_list<const char*> keys, LoadContext& ctx) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) return ctx.Fail("unknown key '" + it.key() + "'");
  }
  return {};
}

// Expects `v` to be an object, which both callers check first. Each call builds a new Material;
// only LoadMaterialLibrary adds the result to the world.
Result<MaterialPtr> ReadMaterial(const nlohmann::json& v, LoadContext& ctx) {
  if (Status s = CheckKeys(v, {"name", "shader", "color", "colors", "transparent", "castShadows"}, ctx); !s)
    return s.error();
  ShaderKind kind = ShaderKind::Lit;
  if (const auto it = v.find("shader"); it != v.end()) {
    // A shader that is not a string takes the same path to the error as an unknown name.
    const std::string shader = it->is_string() ? it->get<std::string>() : "";
    if (shader == "Lit")
      kind = ShaderKind::Lit;
    else if (shader == "Unlit")
      kind = ShaderKind::Unlit;
    else if (shader == "Background")
      kind = ShaderKind::Background;
    else
      return ctx.Fail("shader must be \"Lit\", \"Unlit\" or \"Background\"");
  }
  std::string name;
  if (Status s = Optional(v, "name", name, ctx); !s) return s.error();
  auto m = std::make_shared<Material>(kind, name);
  Color color;
  // These hold when the keys are absent: opaque and casting shadows.
  bool transparent = false, castShadows = true;
  if (Status s = Optional(v, "color", color, ctx); !s) return s.error();
  if (Status s = Optional(v, "transparent", transparent, ctx); !s) return s.error();
  if (Status s = Optional(v, "castShadows", castShadows, ctx); !s) return s.error();
  m->SetColor(color);
  m->SetTransparent(transparent);
  m->SetCastShadows(castShadows);
  if (const auto it = v.find("colors"); it != v.end()) {
    if (!it->is_object()) return ctx.Fail("colors must map parameter names to colours");
    for (auto c = it->begin(); c != it->end(); ++c) {
      Color value;
      // Each entry extends the path from the same start, so an error in an entry \"rim\" is
      // reported under .colors.rim without the names read before it.
      const std::string saved = ctx.field;
      ctx.field += ".colors." + c.key();
      if (Status s = FieldTraits<Color>::Load(value, c.value(), ctx); !s) return s.error();
      ctx.field = saved;
      m->SetColor(c.key(), value);
    }
  }
  return m;
}

}  // namespace

// A string names a shape with default size and radius; an object can set them and pick a variant.
// Built-in names are tried before registered families. `out` is assigned only once the whole
// description has been accepted.
Status FieldTraits<MeshPtr>::Load(MeshPtr& out, const nlohmann::json& v, LoadContext& ctx) {
  if (ctx.runtime == nullptr) return ctx.Fail("meshes can only be read into a runtime");
  MeshLibrary& library = RenderWorld::Of(*ctx.runtime).meshes();
  MeshDesc desc;
  std::string shape;
  // Null means that no variant was given, which is distinct from a given variant 0: built-in
  // shapes refuse any variant, while a family without one uses number 0.
  const nlohmann::json* variant = nullptr;
  if (v.is_string()) {
    shape = v.get<std::string>();
  } else if (v.is_object()) {
    if (Status s = CheckKeys(v, {"shape", "size", "radius", "variant"}, ctx); !s) return s;
    if (Status s = Optional(v, "shape", shape, ctx); !s) return s;
    if (Status s = Optional(v, "size", desc.size, ctx); !s) return s;
    if (Status s = Optional(v, "radius", desc.radius, ctx); !s) return s;
    if (const auto it = v.find("variant"); it != v.end()) variant = &*it;
  } else {
    return ctx.Fail("expected a shape name or {\"shape\", \"size\", \"radius\", \"variant\"}");
  }
  if (const auto found = MeshShapeFromName(shape)) {
    if (variant != nullptr) return ctx.Fail("'" + shape + "' has no variants");
    desc.shape = *found;
    out = library.Get(desc);
    return {};
  }
  const ShapeFamily* family = library.FindFamily(shape);
  // Stops here with an error that names the shape, since the library itself would answer an
  // unknown family with a unit box.
  if (family == nullptr) return ctx.Fail("no mesh shape named '" + shape + "'");
  desc.shape = MeshShape::Registered;
  desc.family = shape;
  if (variant != nullptr) {
    const int count = static_cast<int>(family->variants.size());
    // -1 marks no match, so an unknown name, a fraction or a boolean ends in the error below. For
    // variants Small and Large, \"Large\" gives 1, while the number 2 is out of range.
    desc.variant = -1;
    if (variant->is_number_integer()) {
      desc.variant = variant->get<int>();
    } else if (variant->is_string()) {
      for (int i = 0; i < count; ++i)
        if (variant->get<std::string>() == family->variants[static_cast<size_t>(i)]) desc.variant = i;
    }
    // Out-of-range numbers are refused here, before the library's clamping could turn them into a
    // different variant.
    if (desc.variant < 0 || desc.variant >= count) {
      std::string lower = shape;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return ctx.Fail("variant names no " + lower + " shape");
    }
  }
  out = library.Get(desc);
  return {};
}

// A name gives the material held by the world, shared by all who name it; an object gives a new
// one of its own. Only the named form needs a runtime.
Status FieldTraits<MaterialPtr>::Load(MaterialPtr& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_string()) {
    if (ctx.runtime == nullptr) return ctx.Fail("named materials can only be read into a runtime");
    out = RenderWorld::Of(*ctx.runtime).FindMaterial(v.get<std::string>());
    if (!out) return ctx.Fail("no material named '" + v.get<std::string>() + "' in the material library");
    return {};
  }
  if (!v.is_object()) return ctx.Fail("expected a material name or a material object");
  auto m = ReadMaterial(v, ctx);
  if (!m) return m.error();
  out = std::move(*m);
  return {};
}

Status FieldTraits<RandomRange>::Load(RandomRange& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_number()) {
    // A single number sets both ends, so 2 means a constant 2.
    out.min = out.max = v.get<float>();
    return {};
  }
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    out = {v[0].get<float>(), v[1].get<float>()};
    // Equal ends pass: [1, 1] is a constant, while [3, 1] is refused.
    if (out.max < out.min) return ctx.Fail("the range's first number is above its second");
    return {};
  }
  return ctx.Fail("expected a number or [min, max]");
}

// The quoted names are the keys that content uses, so renaming a member does not require renaming
// its key. These definitions sit here because the simulation's header only forward-declares
// Fields.
void CurveKey::Describe(Fields<CurveKey>& f) { f("time", &CurveKey::time)("value", &CurveKey::value); }
void ColorKey::Describe(Fields<ColorKey>& f) { f("time", &ColorKey::time)("color", &ColorKey::color); }
void ParticleBurst::Describe(Fields<ParticleBurst>& f) { f("time", &ParticleBurst::time)("count", &ParticleBurst::count); }

// A setting left out of this chain is not offered to the loader and keeps its default from
// ParticleSystemDef.
void ParticleSystemDef::Describe(Fields<ParticleSystemDef>& f) {
  using D = ParticleSystemDef;
  f("duration", &D::duration)("looping", &D::looping)("startLifetime", &D::startLifetime)("startSpeed", &D::startSpeed)(
      "startSize", &D::startSize)("startRotation", &D::startRotation)("angularVelocity", &D::angularVelocity)(
      "startColors", &D::startColors)("gravity", &D::gravity)("drag", &D::drag)("rateOverTime", &D::rateOverTime)(
      "bursts", &D::bursts)("shape", &D::shape)("shapeRadius", &D::shapeRadius)("coneAngle", &D::coneAngle)(
      "sizeOverLifetime", &D::sizeOverLifetime)("colorOverLifetime", &D::colorOverLifetime)(
      "maxParticles", &D::maxParticles)("sprite", &D::sprite)("additive", &D::additive)("seed", &D::seed);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  // The string, not the class name, identifies the type in the registry, so it must stay stable
  // while content uses it.
  registry.Register<MeshFilter>("MeshFilter");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<ParticleSystem>("ParticleSystem");
}

// Entries are added one at a time, and the first bad one ends the load; materials added before it
// stay in the world.
Status LoadMaterialLibrary(const std::string& file, Runtime& runtime) {
  LoadContext ctx;
  ctx.file = file;
  ctx.runtime = &runtime;
  std::ifstream in(file);
  if (!in) return ctx.Fail("cannot open the file");
  // The last argument turns parse exceptions off, so bad input comes back as a discarded value and
  // is reported like other errors.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return ctx.Fail("not valid JSON");
  // The order matters: indexing this non-const value before contains() would insert a missing key,
  // or throw if it is not an object.
  if (!json.is_object() || !json.contains("materials") || !json["materials"].is_array())
    return ctx.Fail("expected {\"materials\": [...]}");
  RenderWorld& world = RenderWorld::Of(runtime);
  for (size_t i = 0; i < json["materials"].size(); ++i) {
    const nlohmann::json& entry = json["materials"][i];
    // Errors name the entry by its index, such as materials[2], until its own name is known to be
    // a string.
    ctx.object = "materials[" + std::to_string(i) + "]";
    ctx.field = "";
    // contains() comes before the lookup because indexing a const object with a missing key is
    // undefined.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      return ctx.Fail("a material needs a \"name\"");
    ctx.object = entry["name"].get<std::string>();
    auto m = ReadMaterial(entry, ctx);
    if (!m) return m.error();
    // ctx.object holds the entry's name by now, so it also serves as the key for later lookups.
    world.AddMaterial(ctx.object, std::move(*m));
  }
  return {};
}

}  // namespace platform
