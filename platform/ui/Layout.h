#pragma once
// Interface layouts as data: a JSON tree of elements with their rectangles and components.
//
// A file is {"palette": {name: colour} or "file.json", "styles": {name: element fields},
// "root": element}. An element is {"name", "active", "style", "anchor" (a preset name) or
// "anchorMin"/"anchorMax"/"pivot", "pos", "size", "scale", "fullScreen", "image", "text",
// "button", "group", "scroll", "grid", "components": [{"type", fields...}], "children": [element...]}.
// A component's reference names an element: a bare name is the first element of that name below the
// component's own element (then below the root), in drawing order; "a/b" continues from there. A
// button's "onClick": ["Type.Handler"] calls the handler of the nearest such component (its own
// element or an ancestor first). A style's fields come first and
// the element's own override them (component objects merge field by field). A colour is "#rrggbb",
// "#rrggbbaa", [r, g, b(, a)] in 0..1, or "$name" from the palette.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"

namespace platform {
class ComponentRegistry;
}

namespace platform::ui {

/// A loaded tree of elements, and the means to bind authored references to its elements by name.
struct Layout {
  std::string file;
  GameObject* root = nullptr;

  /// The first element named `name` under `scope` (the whole layout by default), inactive ones
  /// included, in drawing order; none when absent.
  GameObject* Find(std::string_view name, const GameObject* scope = nullptr) const;

  /// Sets `out` to the component T (or the object itself) of the element named `element` under
  /// `scope`. The error names the file, the element and the field that wanted it.
  template <class T>
  Status Bind(Ref<T>& out, std::string_view field, std::string_view element, const GameObject* scope = nullptr) const {
    GameObject* o = Find(element, scope);
    if (o == nullptr) return Missing(field, element, "no element of that name");
    if constexpr (std::is_same_v<T, GameObject>) {
      out = o;
    } else {
      T* c = o->GetComponent<T>();
      if (c == nullptr) return Missing(field, element, "the element lacks the component the field needs");
      out = c;
    }
    return {};
  }

  /// Adds `handler` to the button on the element named `element` (under `scope`); `handlerName`
  /// names it in the error when the element or its button is missing.
  Status OnClick(std::string_view element, std::string_view handlerName, std::function<void()> handler,
                 const GameObject* scope = nullptr) const;

 private:
  Status Missing(std::string_view field, std::string_view element, std::string_view why) const;
};

/// A layout file read and parsed once, with the palette file it names, so that a screen built many
/// times (once per scene that holds it) touches the disk once.
struct LayoutSource {
  std::string file;
  std::shared_ptr<const nlohmann::json> doc;
  /// The palette file's colours and its path, when the layout names one.
  std::shared_ptr<const nlohmann::json> palette;
  std::string paletteFile;
};

/// Reads and parses `path` and the palette file it names; an unreadable file or bad JSON is named.
/// The layout itself is checked when it is built.
Result<LayoutSource> ReadLayoutFile(const std::string& path);

/// Builds a read layout's tree under `parent`, as LoadLayout does.
Result<Layout> LoadLayout(const LayoutSource& source, GameObject& parent, const ComponentRegistry* registry = nullptr);

/// Reads a layout file and builds its tree under `parent` (in `parent`'s scene). Nothing is left
/// half-built on failure: the partial tree is removed before the error returns. Elements' components
/// are read through `registry` (a file that names none needs none); the tree wakes only once every
/// reference and handler is bound.
Result<Layout> LoadLayout(const std::string& path, GameObject& parent, const ComponentRegistry* registry = nullptr);
/// The same from parsed JSON; `file` names it in messages and resolves a palette file beside it.
Result<Layout> LoadLayout(const nlohmann::json& json, const std::string& file, GameObject& parent,
                          const ComponentRegistry* registry = nullptr);

/// Collects the first failure of a run of bindings, so a screen binds all its fields in one go.
class BindingErrors {
 public:
  BindingErrors& operator+=(const Status& s) {
    if (!s && status_) status_ = s;
    return *this;
  }
  const Status& status() const { return status_; }

 private:
  Status status_;
};

}  // namespace platform::ui
