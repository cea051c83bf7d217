/*
 * Builds objects from content JSON in two passes: the first creates objects and loads component
 * fields, the second runs the reference lookups that the first deferred. LoadScene and
 * LoadTemplates drive both, passing a LoadContext down through LoadObject and ReadObject, which
 * call each other for children. The context carries the current file, object and field, so an
 * error can say where it arose. It also collects the deferred lookups, which FinishLoad must run
 * before the references are used.
 */
#include "platform/core/ComponentRegistry.h"

#include <fstream>

#include "platform/core/Runtime.h"

namespace platform {

// Joins the parts of the place that are set, for example "doors.json: object 'House/Door': field
// 'Door.speed': expected a number". An empty object or field is left out.
Error LoadContext::Fail(std::string_view what) const {
  std::string m = file;
  if (!object.empty()) m += ": object '" + object + "'";
  if (!field.empty()) m += ": field '" + field + "'";
  m += ": ";
  m += what;
  return Error{m};
}

// Each deferred reference keeps its own such copy, so the loader can move on to other objects and
// fields without changing where a later lookup starts or what its message names.
LoadContext LoadContext::Place() const {
  LoadContext c;
  c.file = file;
  c.object = object;
  c.field = field;
  c.runtime = runtime;
  c.scene = scene;
  c.root = root;
  c.self = self;
  c.findByName = findByName;
  c.depth = depth;
  c.paths = paths;
  return c;
}

std::string LimitsText(const Limits& limits) {
  auto text = [](double d) {
    std::string s = std::to_string(d);
    // std::to_string writes six decimals: 179.000000 is cut to "179." and then to "179", while
    // 0.500000 becomes "0.5". The point stops the trimming, so zeros of the whole part, as in 100,
    // survive.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  if (limits.max == std::numeric_limits<double>::infinity()) return "must be at least " + text(limits.min);
  if (limits.min == -std::numeric_limits<double>::infinity()) return "must be at most " + text(limits.max);
  return "must lie in " + text(limits.min) + ".." + text(limits.max);
}

// `out` must have room for `count` floats in a row. The length must match exactly, and numbers
// read before a bad element stay written.
Status LoadFloats(float* out, int count, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_array() || static_cast<int>(v.size()) != count)
    return ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
  for (int i = 0; i < count; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) return ctx.Fail("expected numbers");
    out[i] = v[static_cast<size_t>(i)].get<float>();
  }
  return {};
}

namespace {
// Reads two hex digits of either case as a channel in 0..1: "80" is 8 * 16 + 0 = 128, giving 128 /
// 255, about 0.502. The caller must make sure that both characters exist; `out` is untouched on a
// bad digit.
bool HexByte(std::string_view s, size_t at, float& out) {
  int value = 0;
  for (size_t i = at; i < at + 2; ++i) {
    const char c = s[i];
    value *= 16;
    if (c >= '0' && c <= '9') value += c - '0';
    else if (c >= 'a' && c <= 'f') value += c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value += c - 'A' + 10;
    else return false;
  }
  out = static_cast<float>(value) / 255.0f;
  return true;
}
}  // namespace

bool ParseColor(const nlohmann::json& v, Color& out, std::string& why) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    Color c;
    // The length is tested first, which keeps every HexByte call within the string. Parsing into a
    // local means a bad digit in a later channel leaves `out` as it was.
    const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' && HexByte(s, 1, c.r) && HexByte(s, 3, c.g) &&
                    HexByte(s, 5, c.b) && (s.size() == 7 || HexByte(s, 7, c.a));
    if (!ok) {
      why = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
      return false;
    }
    out = c;
    return true;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
    why = "expected a colour [r, g, b] or [r, g, b, a]";
    return false;
  }
  // Alpha starts at 1, so a list of three channels gives an opaque colour.
  float ch[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) {
      why = "expected colour channels as numbers";
      return false;
    }
    ch[i] = v[i].get<float>();
    // The negated form refuses NaN as well, since a comparison with NaN is false.
    if (!(ch[i] >= 0 && ch[i] <= 1)) {
      why = "colour channels must lie in 0..1";
      return false;
    }
  }
  out = Color(ch[0], ch[1], ch[2], ch[3]);
  return true;
}

Status FieldTraits<Color>::Load(Color& out, const nlohmann::json& v, LoadContext& ctx) {
  std::string why;
  if (!ParseColor(v, out, why)) return ctx.Fail(why);
  return {};
}

// Looks at template roots only, in list order, so the first of two roots with the same name wins.
GameObject* FindTemplate(Runtime& runtime, std::string_view name) {
  for (const auto& root : runtime.templates().roots())
    if (root->name() == name) return root.get();
  return nullptr;
}

// The forms are tried in a fixed order: the template prefix, "." and "/", then one search chosen
// by the context. A scene takes precedence over findByName, and a plain path from the root comes
// last. Null means nothing was found; the deferred lookup turns that into an error.
GameObject* ResolveObjectPath(const std::string& path, const LoadContext& ctx) {
  constexpr std::string_view kTemplate = "template:";
  if (path.rfind(kTemplate, 0) == 0) return ctx.runtime ? FindTemplate(*ctx.runtime, path.substr(kTemplate.size())) : nullptr;
  if (path == ".") return ctx.self;
  if (path == "/") return ctx.root;
  // For "Ground/Top" the head is "Ground" and "Top" is sought below it. The first root of that
  // name decides: when it has no such child, later roots with the same name are not tried.
  if (ctx.scene != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view head = std::string_view(path).substr(0, slash);
    for (const auto& object : ctx.scene->roots())
      if (object->name() == head)
        return slash == std::string::npos ? object.get() : object->Find(std::string_view(path).substr(slash + 1));
    return nullptr;
  }
  if (ctx.findByName) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    // A full match below `self` wins over one below `root`. For "Panel/Icon", a Panel below `self`
    // without an Icon does not end the search; `root` is tried next.
    for (GameObject* scope : {ctx.self, ctx.root}) {
      GameObject* found = scope ? scope->FindDescendant(head) : nullptr;
      if (found && slash != std::string::npos) found = found->Find(path.substr(slash + 1));
      if (found) return found;
    }
    return nullptr;
  }
  if (ctx.root == nullptr) return nullptr;
  if (ctx.paths == nullptr) return ctx.root->Find(path);
  PathIndex& index = *ctx.paths;
  // The index belongs to one root, so a lookup from another root clears and rebuilds it.
  if (index.root != ctx.root) {
    // Built once the whole file is read (references resolve then). Pre-order with the first path
    // kept gives what Find gives where names repeat: the first match in drawing order.
    index.root = ctx.root;
    index.byPath.clear();
    // An explicit stack replaces recursion. Children are pushed in reverse so that the first child
    // is popped first, which keeps the pre-order.
    std::vector<std::pair<GameObject*, std::string>> open{{ctx.root, std::string()}};
    while (!open.empty()) {
      auto [object, prefix] = std::move(open.back());
      open.pop_back();
      const auto& children = object->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->name().find('/') == std::string::npos)  // no path can name it
          open.emplace_back(it->get(), prefix.empty() ? (*it)->name() : prefix + "/" + (*it)->name());
      // The prefix is moved only now, after the children's paths were built from it. emplace
      // ignores a path already present, so the first object found keeps it. The root gets no
      // entry, as its path is empty.
      if (object != ctx.root) index.byPath.emplace(std::move(prefix), object);
    }
  }
  const auto it = index.byPath.find(path);
  // A miss may be an object made after the index: the tree itself has the last word.
  return it != index.byPath.end() ? it->second : ctx.root->Find(path);
}

namespace {

int LayerValue(const nlohmann::json& v, LoadContext& ctx, bool& ok) {
  ok = true;
  if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) return v.get<int>();
  ok = false;
  (void)ctx;
  return 0;
}

// Keys are checked before anything is applied, so a misspelt key fails before the object is
// changed. ctx.field is set ahead of each read and left in place on failure, as the message is
// made from it. A new key must be added to kKeys as well as read below.
Status ReadObject(const nlohmann::json& json, GameObject& object, const ComponentRegistry& registry,
                  LoadContext& ctx, Scene& scene) {
  static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "euler", "scale", "components", "children"};
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      ctx.field = it.key();
      return ctx.Fail("unknown key of an object");
    }
  }
  ctx.field.clear();
  if (json.contains("tag")) {
    ctx.field = "tag";
    if (!json["tag"].is_string()) return ctx.Fail("expected a string");
    object.SetTag(json["tag"].get<std::string>());
  }
  if (json.contains("layer")) {
    ctx.field = "layer";
    bool ok = false;
    const int layer = LayerValue(json["layer"], ctx, ok);
    if (!ok) return ctx.Fail("expected a layer number 0..31");
    object.SetLayer(layer);
  }
  Vector3 v;
  if (json.contains("position")) {
    ctx.field = "position";
    if (Status s = FieldTraits<Vector3>::Load(v, json["position"], ctx); !s) return s;
    object.transform().SetLocalPosition(v);
  }
  if (json.contains("euler")) {
    ctx.field = "euler";
    if (Status s = FieldTraits<Vector3>::Load(v, json["euler"], ctx); !s) return s;
    object.transform().SetLocalEulerAngles(v);
  }
  if (json.contains("scale")) {
    ctx.field = "scale";
    if (Status s = FieldTraits<Vector3>::Load(v, json["scale"], ctx); !s) return s;
    object.transform().SetLocalScale(v);
  }
  ctx.field.clear();
  if (json.contains("components")) {
    const auto& list = json["components"];
    if (!list.is_array()) {
      ctx.field = "components";
      return ctx.Fail("expected a list");
    }
    for (const auto& c : list) {
      ctx.field = "components";
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return ctx.Fail("each component needs a \"type\"");
      const std::string typeName = c["type"].get<std::string>();
      const ComponentType* type = registry.Find(typeName);
      if (type == nullptr) return ctx.Fail("unknown component type '" + typeName + "'");
      std::unique_ptr<Component> component = type->create();
      // Set before the fields load, since a reference copies the context at that moment and "."
      // later resolves to this `self`.
      ctx.self = &object;
      ctx.field = typeName;
      // Fields are loaded before the component joins the object, so AddComponent receives it with
      // its authored values. References are still pending here. Their lookups hold the addresses
      // of fields, which stay valid because moving the unique_ptr does not move the component.
      if (Status s = type->load(*component, c, ctx); !s) return s;
      object.AddComponent(std::move(component));
    }
  }
  if (json.contains("children")) {
    const auto& list = json["children"];
    if (!list.is_array()) {
      ctx.field = "children";
      return ctx.Fail("expected a list");
    }
    for (const auto& child : list)
      if (auto r = LoadObject(child, scene, &object, registry, ctx); !r) return r.error();
  }
  // Activation last, so that no component of an inactive object is awoken while it is read.
  if (json.contains("active")) {
    ctx.field = "active";
    bool active = true;
    if (Status s = FieldTraits<bool>::Load(active, json["active"], ctx); !s) return s;
    object.SetActive(active);
  }
  ctx.field.clear();
  return {};
}

}  // namespace

Result<GameObject*> LoadObject(const nlohmann::json& json, Scene& scene, GameObject* parent,
                               const ComponentRegistry& registry, LoadContext& ctx) {
  // Deeper than any authored tree, and shallow enough that a hostile file cannot exhaust the stack.
  constexpr int kMaxDepth = 64;
  // The top object is read at depth 0, so a chain of 64 nested objects loads and the 65th is
  // refused.
  if (ctx.depth >= kMaxDepth) return ctx.Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
  const std::string savedObject = ctx.object;
  GameObject* savedSelf = ctx.self;
  if (!json.is_object() || !json.contains("name") || !json["name"].is_string())
    return ctx.Fail("each object needs a \"name\"");
  const std::string name = json["name"].get<std::string>();
  // A "Door" inside "House" is reported as "House/Door".
  ctx.object = savedObject.empty() ? name : savedObject + "/" + name;
  GameObject& object = scene.CreateObject(name, parent);
  // A child keeps the root its ancestor set. An object loaded under an existing parent with no
  // root in the context becomes the root itself.
  if (ctx.root == nullptr || parent == nullptr) ctx.root = &object;
  ++ctx.depth;
  const Status read = ReadObject(json, object, registry, ctx, scene);
  // Restored before the result is tested, so depth is right after a failure too. The object path
  // and `self` are restored on success only.
  --ctx.depth;
  if (!read) return read.error();
  ctx.object = savedObject;
  ctx.self = savedSelf;
  return &object;
}

// Runs the lookups in the order they were deferred and stops at the first failure, leaving the
// list uncleared. Each one writes through a reference to a field, so the components and records
// being loaded must still exist, unmoved.
Status FinishLoad(LoadContext& ctx) {
  for (auto& fn : ctx.deferred)
    if (Status s = fn(); !s) return s;
  ctx.deferred.clear();
  return {};
}

namespace {

// A copy of an authored template placed in a scene, with its own name and pose.
Status ReadTemplateInstance(const nlohmann::json& json, Scene& scene, LoadContext& ctx) {
  // Components and children are not accepted here: a copy can change only its name, pose and
  // active state.
  static const char* kKeys[] = {"template", "name", "position", "euler", "scale", "active"};
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      ctx.field = it.key();
      return ctx.Fail("unknown key of a template copy");
    }
  }
  ctx.field = "template";
  if (!json["template"].is_string()) return ctx.Fail("expected a template name");
  // The template must already be in the runtime, so its file has to be loaded before a scene that
  // uses it.
  GameObject* source = ctx.runtime ? FindTemplate(*ctx.runtime, json["template"].get<std::string>()) : nullptr;
  if (source == nullptr) return ctx.Fail("no template named '" + json["template"].get<std::string>() + "'");
  // The copy is made first and the overrides are applied to it, so keys left out keep what
  // Instantiate gave it. An error in an override leaves the copy in the scene.
  GameObject& copy = scene.runtime().Instantiate(*source, nullptr, &scene);
  if (json.contains("name")) {
    ctx.field = "name";
    if (!json["name"].is_string()) return ctx.Fail("expected a string");
    copy.SetName(json["name"].get<std::string>());
  }
  Vector3 v;
  for (const char* key : {"position", "euler", "scale"}) {
    if (!json.contains(key)) continue;
    ctx.field = key;
    if (Status s = FieldTraits<Vector3>::Load(v, json[key], ctx); !s) return s;
    // The three keys differ in their first letter, which is enough to pick the setter.
    if (key[0] == 'p') copy.transform().SetLocalPosition(v);
    else if (key[0] == 'e') copy.transform().SetLocalEulerAngles(v);
    else copy.transform().SetLocalScale(v);
  }
  if (json.contains("active")) {
    ctx.field = "active";
    bool active = true;
    if (Status s = FieldTraits<bool>::Load(active, json["active"], ctx); !s) return s;
    copy.SetActive(active);
  }
  ctx.field.clear();
  return {};
}

}  // namespace

Result<SceneSource> ReadSceneFile(const std::string& file) {
  std::ifstream in(file);
  if (!in) return Error{file + ": cannot be read"};
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw, which
  // the next line tests.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return Error{file + ": not valid JSON"};
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
    return Error{file + ": expected {\"objects\": [...]}"};
  // The parsed tree is shared and const, so copies of the source are cheap and repeated builds
  // read the same content.
  return SceneSource{file, std::make_shared<const nlohmann::json>(std::move(json))};
}

// Expects a source that passed ReadSceneFile, as it uses the JSON and its "objects" list without
// checking them. One context serves the whole file, so references between its top-level objects
// are resolved together at the end.
Status LoadScene(const SceneSource& source, Scene& scene, const ComponentRegistry& registry) {
  LoadContext ctx;
  ctx.file = source.file;
  ctx.runtime = &scene.runtime();
  ctx.scene = &scene;
  for (const auto& object : (*source.json)["objects"]) {
    if (object.is_object() && object.contains("template")) {
      ctx.object = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "";
      if (Status s = ReadTemplateInstance(object, scene, ctx); !s) return s;
      // LoadObject puts a non-empty ctx.object in front of the next name, so without this the
      // following object would be reported as a child of this copy.
      ctx.object.clear();
      continue;
    }
    ctx.root = nullptr;
    if (auto r = LoadObject(object, scene, nullptr, registry, ctx); !r) return r.error();
  }
  // References resolve once every object exists, so they may point forward.
  return FinishLoad(ctx);
}

Status LoadSceneFile(const std::string& file, Scene& scene, const ComponentRegistry& registry) {
  auto source = ReadSceneFile(file);
  if (!source) return source.error();
  return LoadScene(*source, scene, registry);
}

// Loads the whole file or keeps none of its templates: an error in either pass removes the roots
// added by this call. Each template has its own context, because paths start at its own root.
Result<std::vector<GameObject*>> LoadTemplates(const std::string& file, Runtime& runtime,
                                               const ComponentRegistry& registry) {
  std::ifstream in(file);
  if (!in) return Error{file + ": cannot be read"};
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) return Error{file + ": not valid JSON"};
  if (!json.is_object() || !json.contains("templates") || !json["templates"].is_array())
    return Error{file + ": expected {\"templates\": [...]}"};
  std::vector<GameObject*> roots;
  std::vector<LoadContext> contexts;
  // New roots are expected at the end of the list. With 5 roots before and 3 added, discard
  // removes from the back until 5 remain, counting on Destroy to take each root off the list at
  // once.
  const size_t before = runtime.templates().roots().size();
  auto discard = [&] {
    while (runtime.templates().roots().size() > before) runtime.Destroy(*runtime.templates().roots().back());
  };
  for (const auto& t : json["templates"]) {
    LoadContext ctx;
    ctx.file = file;
    ctx.runtime = &runtime;
    auto r = LoadObject(t, runtime.templates(), nullptr, registry, ctx);
    if (!r) {
      discard();
      return r.error();
    }
    roots.push_back(*r);
    // Moving the context is harmless to its lookups: they hold their own copy of the place and
    // references to fields, not to the context itself.
    contexts.push_back(std::move(ctx));
  }
  // References resolve after every template of the file exists, so they may point at each other.
  for (auto& ctx : contexts)
    if (Status s = FinishLoad(ctx); !s) {
      discard();
      return s.error();
    }
  return roots;
}

}  // namespace platform
