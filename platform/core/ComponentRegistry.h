#pragma once
// Component types by name with their authored fields, so that content JSON can describe templates.
// A type lists its fields once, in `static void Describe(Fields<T>&)`; the same description loads
// components and plain records (level records, configs) from JSON.
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace platform {

class Runtime;

/// Objects of one template tree by their path from its root, made on the first lookup, so that the
/// references of a large file resolve in constant time each.
struct PathIndex {
  GameObject* root = nullptr;
  std::unordered_map<std::string, GameObject*> byPath;
};

/// Where a value is being read from, for messages and for references resolved after the file.
struct LoadContext {
  std::string file;
  std::string object;  ///< path of the object being read, from its template root
  std::string field;   ///< "Component.field" being read
  Runtime* runtime = nullptr;
  GameObject* root = nullptr;  ///< the template root (references by path start here)
  /// Reading a scene file: a path starts with the name of one of the scene's root objects.
  Scene* scene = nullptr;
  GameObject* self = nullptr;  ///< the object holding the field
  /// References name elements as interface layouts do: the first object of that name below `self`,
  /// then below `root` (instead of a path from the root).
  bool findByName = false;
  int depth = 0;  ///< how deep the object being read lies below its file's top level
  /// Run once the whole file is read, so that references may point forward.
  std::vector<std::function<Status()>> deferred;
  /// Shared by the references deferred together; made afresh when the deferred list starts anew.
  std::shared_ptr<PathIndex> paths;

  Error Fail(std::string_view what) const;
  /// This context without its deferred list: what a reference needs when it is resolved later.
  /// (A plain copy would copy every closure deferred so far, once per reference.) A new field of
  /// the context is copied here too.
  LoadContext Place() const;
};

struct Limits;
/// "must be at least 0", "must lie in 1..179": the message for a number outside `limits`.
std::string LimitsText(const Limits& limits);

/// Reads one value of type T from JSON. Specialise for new kinds of field (meshes, clips, ...).
template <class T, class Enable = void>
struct FieldTraits;

/// Names of an enumeration's members, for fields that hold one (specialise per enumeration).
template <class E>
struct EnumNames;

/// Whether two values of a field are the same: equal values, references to objects of the same
/// name (a copied template's references point at the copy's objects). Specialise where == does not serve.
template <class T, class Enable = void>
struct FieldSame {
  static bool Same(const T& a, const T& b) { return a == b; }
};

/// The range a number read from content must lie in; a value outside it is refused at load,
/// naming the field.
struct Limits {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

template <class T>
class Fields {
 public:
  using Loader = std::function<Status(T&, const nlohmann::json&, LoadContext&)>;
  struct Field {
    std::string name;
    Loader load;
    /// Gives `to` the value `from` has (a copied template's component gets every described field).
    std::function<void(T& to, const T& from)> copy;
    /// True when both hold the same value (for checks of copies).
    std::function<bool(const T&, const T&)> same;
  };
  /// A button handler content may name ("HomeViewController.PlayBtn").
  struct Handler {
    std::string name;
    void (T::*call)();
  };

  /// A field kept in a member; members of a base class are described by the derived type.
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  Fields& operator()(const char* name, M B::*member) {
    M T::*m = member;
    fields_.push_back({name,
                       [m](T& target, const nlohmann::json& value, LoadContext& ctx) {
                         return FieldTraits<M>::Load(target.*m, value, ctx);
                       },
                       [m](T& to, const T& from) {
                         // Constructed in place rather than assigned: a copied reference reports its
                         // own address to the copy in progress, so it can be pointed into the copy.
                         std::destroy_at(&(to.*m));
                         std::construct_at(&(to.*m), from.*m);
                       },
                       [m](const T& a, const T& b) { return FieldSame<M>::Same(a.*m, b.*m); }});
    return *this;
  }
  /// A number field that must lie within `limits`.
  template <class M, class B>
    requires std::is_base_of_v<B, T> && std::is_arithmetic_v<M>
  Fields& operator()(const char* name, M B::*member, Limits limits) {
    (*this)(name, member);
    M T::*m = member;
    fields_.back().load = [m, limits](T& target, const nlohmann::json& value, LoadContext& ctx) -> Status {
      M v{};
      if (Status s = FieldTraits<M>::Load(v, value, ctx); !s) return s;
      const double d = static_cast<double>(v);
      if (!(d >= limits.min && d <= limits.max)) return ctx.Fail(LimitsText(limits));
      target.*m = v;
      return {};
    };
    return *this;
  }
  /// A field read and written through accessors (properties with private storage).
  template <class G, class V>
  Fields& Property(const char* name, G (T::*getter)() const, void (T::*setter)(V)) {
    using Value = std::decay_t<V>;
    fields_.push_back({name,
                       [setter](T& target, const nlohmann::json& value, LoadContext& ctx) -> Status {
                         Value v{};
                         if (Status s = FieldTraits<Value>::Load(v, value, ctx); !s) return s;
                         (target.*setter)(v);
                         return {};
                       },
                       [getter, setter](T& to, const T& from) { (to.*setter)((from.*getter)()); },
                       [getter](const T& a, const T& b) {
                         return FieldSame<Value>::Same(Value((a.*getter)()), Value((b.*getter)()));
                       }});
    return *this;
  }
  /// A handler a button may name in content.
  Fields& Handler(const char* name, void (T::*call)()) {
    handlers_.push_back({name, call});
    return *this;
  }

  const std::vector<Field>& all() const { return fields_; }
  const std::vector<struct Handler>& handlers() const { return handlers_; }
  const Field* Find(std::string_view name) const {
    for (const Field& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }

  /// Reads every key of `object` into `target`; an unknown key is an error, a missing one keeps its default.
  Status Load(T& target, const nlohmann::json& object, LoadContext& ctx, const std::string& owner) const {
    if (!object.is_object()) return ctx.Fail("expected an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (it.key() == "type") continue;
      const Field* f = Find(it.key());
      const std::string saved = ctx.field;
      ctx.field = owner + "." + it.key();
      if (f == nullptr) return ctx.Fail("unknown field");
      if (Status s = f->load(target, it.value(), ctx); !s) return s;
      ctx.field = saved;
    }
    return {};
  }
  /// Gives `to` every described field of `from`.
  void Copy(T& to, const T& from) const {
    for (const Field& f : fields_) f.copy(to, from);
  }

 private:
  std::vector<Field> fields_;
  std::vector<struct Handler> handlers_;
};

template <class T>
const Fields<T>& FieldsOf() {
  static const Fields<T> fields = [] {
    Fields<T> f;
    if constexpr (Describable<T>) T::Describe(f);
    return f;
  }();
  return fields;
}

namespace detail {
template <class T>
void CopyDescribedFields(T& to, const T& from) {
  FieldsOf<T>().Copy(to, from);
}
}  // namespace detail


class ComponentType {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<Status(Component&, const nlohmann::json&, LoadContext&)> load;
  /// True when the component is of this type (or derives from it).
  std::function<bool(const Component&)> is;
  /// The described handler `handler` of `component` (of this type) as a call, or none.
  std::function<std::function<void()>(Component&, std::string_view handler)> handler;
  /// Names of the described fields, in description order.
  std::vector<std::string> fields;
  /// True when every described field of `a` and `b` (both of this type) holds the same value;
  /// `differing` receives the names of those that do not.
  std::function<bool(const Component&, const Component&, std::vector<std::string>* differing)> same;
};

class ComponentRegistry {
 public:
  template <class T>
  void Register(std::string name) {
    ComponentType type;
    type.name = name;
    type.create = [] { return std::make_unique<T>(); };
    type.load = [name](Component& c, const nlohmann::json& json, LoadContext& ctx) {
      return FieldsOf<T>().Load(static_cast<T&>(c), json, ctx, name);
    };
    type.is = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    type.handler = [](Component& c, std::string_view handler) -> std::function<void()> {
      for (const auto& h : FieldsOf<T>().handlers())
        if (h.name == handler) {
          // The handler may outlive its component (a button of another screen): it checks first.
          return [target = Ref<T>(static_cast<T*>(&c)), call = h.call] {
            if (target) (target.get()->*call)();
          };
        }
      return nullptr;
    };
    for (const auto& f : FieldsOf<T>().all()) type.fields.push_back(f.name);
    type.same = [](const Component& a, const Component& b, std::vector<std::string>* differing) {
      bool all = true;
      for (const auto& f : FieldsOf<T>().all())
        if (!f.same(static_cast<const T&>(a), static_cast<const T&>(b))) {
          all = false;
          if (differing) differing->push_back(f.name);
        }
      return all;
    };
    types_[std::move(name)] = std::move(type);
  }
  /// Every registered type, by name.
  const std::unordered_map<std::string, ComponentType>& all() const { return types_; }
  const ComponentType* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<std::string, ComponentType> types_;
};

/// Reads a file of templates ({"templates": [object, ...]}) into the runtime's template scene.
/// An object is {"name", "tag", "layer", "active", "position", "euler", "scale", "components": [{"type", fields...}],
/// "children": [...]}. Returns the template roots, or an error naming the file, object and field.
Result<std::vector<GameObject*>> LoadTemplates(const std::string& file, Runtime& runtime,
                                               const ComponentRegistry& registry);
/// Reads one object tree from JSON into `scene` (under `parent`); the same format as a template.
Result<GameObject*> LoadObject(const nlohmann::json& json, Scene& scene, GameObject* parent,
                               const ComponentRegistry& registry, LoadContext& ctx);
/// Reads a scene file ({"objects": [object, ...]}) into `scene`, in order. An object is a template
/// object as above, or {"template": "Name", "name", "position", "euler", "scale", "active"}: a copy of
/// the named template placed in the scene. References are paths from the scene's root objects
/// ("Ground/Top"). Returns an error naming the file, the object and the field; what was read of the
/// file stays in the scene for the caller to discard.
Status LoadSceneFile(const std::string& file, Scene& scene, const ComponentRegistry& registry);

/// A scene file read and parsed once, for a scene built each time it is entered.
struct SceneSource {
  std::string file;
  std::shared_ptr<const nlohmann::json> json;
};
/// Reads and parses a scene file and checks its outer shape; the objects are checked when built.
Result<SceneSource> ReadSceneFile(const std::string& file);
/// Builds a read scene file into `scene`, as LoadSceneFile does.
Status LoadScene(const SceneSource& source, Scene& scene, const ComponentRegistry& registry);

/// Runs the deferred reference lookups of `ctx`.
Status FinishLoad(LoadContext& ctx);

/// The template root named `name` in the runtime's template scene, or none.
GameObject* FindTemplate(Runtime& runtime, std::string_view name);

// ---- Field kinds ---------------------------------------------------------------------------

template <>
struct FieldTraits<bool> {
  static Status Load(bool& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_boolean()) return ctx.Fail("expected true or false");
    out = v.get<bool>();
    return {};
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Status Load(T& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number_integer()) return ctx.Fail("expected a whole number");
    out = v.get<T>();
    return {};
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Status Load(T& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_number()) return ctx.Fail("expected a number");
    out = v.get<T>();
    return {};
  }
};

template <>
struct FieldTraits<std::string> {
  static Status Load(std::string& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_string()) return ctx.Fail("expected a string");
    out = v.get<std::string>();
    return {};
  }
};

Status LoadFloats(float* out, int count, const nlohmann::json& v, LoadContext& ctx);

template <>
struct FieldTraits<Vector2> {
  static Status Load(Vector2& out, const nlohmann::json& v, LoadContext& ctx) { return LoadFloats(&out.x, 2, v, ctx); }
};
template <>
struct FieldTraits<Vector3> {
  static Status Load(Vector3& out, const nlohmann::json& v, LoadContext& ctx) { return LoadFloats(&out.x, 3, v, ctx); }
};
/// The one colour grammar of all content: [r, g, b] or [r, g, b, a] with channels in 0..1, or
/// "#rrggbb" / "#rrggbbaa". On failure returns false and says why in `why`.
bool ParseColor(const nlohmann::json& v, Color& out, std::string& why);

/// A colour is [r, g, b] or [r, g, b, a] with channels in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static Status Load(Color& out, const nlohmann::json& v, LoadContext& ctx);
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Status Load(E& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_number_integer()) {
      out = static_cast<E>(v.get<int>());
      return {};
    }
    if (v.is_string()) {
      const auto& names = EnumNames<E>::names;
      for (size_t i = 0; i < std::size(names); ++i)
        if (v.get<std::string>() == names[i]) {
          out = static_cast<E>(i);
          return {};
        }
    }
    return ctx.Fail("expected one of the names of the enumeration");
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<Describable<T> && !std::is_base_of_v<Component, T>>> {
  static Status Load(T& out, const nlohmann::json& v, LoadContext& ctx) { return FieldsOf<T>().Load(out, v, ctx, ctx.field); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static Status Load(std::vector<E>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected a list");
    out.clear();
    out.resize(v.size());  // sized first: deferred references point at the elements
    const std::string field = ctx.field;
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      if (Status s = FieldTraits<E>::Load(out[i], v[i], ctx); !s) return s;
    }
    ctx.field = field;
    return {};
  }
};

/// References are the same when both are none or both name objects of the same name: a copy's
/// references point at the copy's own objects.
template <class T>
struct FieldSame<Ref<T>> {
  static bool Same(const Ref<T>& a, const Ref<T>& b) {
    if (!a || !b) return !a && !b;
    if constexpr (std::is_same_v<T, GameObject>) return a->name() == b->name();
    else return a->gameObject().name() == b->gameObject().name();
  }
};
template <class E>
struct FieldSame<std::vector<E>> {
  static bool Same(const std::vector<E>& a, const std::vector<E>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!FieldSame<E>::Same(a[i], b[i])) return false;
    return true;
  }
};
/// Described records compare field by field.
template <class T>
struct FieldSame<T, std::enable_if_t<Describable<T> && !std::is_base_of_v<Component, T>>> {
  static bool Same(const T& a, const T& b) {
    for (const auto& f : FieldsOf<T>().all())
      if (!f.same(a, b)) return false;
    return true;
  }
};

/// Finds the object a reference names: "." (the object itself), "a/b" (a path from the template
/// root; the root itself is "/"), or "template:Name" (another template). None when absent.
GameObject* ResolveObjectPath(const std::string& path, const LoadContext& ctx);

/// A reference to an object, or to the component of type T on the object the path names.
template <class T>
struct FieldTraits<Ref<T>> {
  static Status Load(Ref<T>& out, const nlohmann::json& v, LoadContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return {};
    }
    if (!v.is_string()) return ctx.Fail("expected a reference (an object path or template:Name)");
    if (!ctx.paths || ctx.deferred.empty()) ctx.paths = std::make_shared<PathIndex>();
    ctx.deferred.push_back([&out, path = v.get<std::string>(), where = ctx.Place()]() -> Status {
      GameObject* object = ResolveObjectPath(path, where);
      if (object == nullptr) return where.Fail("no object at '" + path + "'");
      if constexpr (std::is_same_v<T, GameObject>) {
        out = object;
      } else {
        T* component = object->GetComponent<T>();
        if (component == nullptr) return where.Fail("object '" + path + "' has no component of the field's type");
        out = component;
      }
      return {};
    });
    return {};
  }
};

}  // namespace platform
