/*
 * Turns a JSON layout into a tree of game objects with their interface components. Load reads the
 * palette, notes the styles and calls Build, which merges each element with its style, creates its
 * object, reads its fields and recurses into its children. A Reader travels through these calls
 * with the palette, the current element and field for messages, and the references and click
 * handlers that must wait for the whole tree. When the root's children are done, those are bound
 * and the root takes its own active state. The first error stops the build, and Load destroys what
 * was made.
 */
#include "platform/ui/Layout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace platform::ui {

using nlohmann::json;

namespace {

// Searches depth first, with an object's own name tested before its descendants, and excludes `o`
// itself. Among equal names the first in that order wins.
GameObject* FindIn(const GameObject& o, std::string_view name) {
  for (const auto& c : o.children()) {
    if (c->name() == name) return c.get();
    if (GameObject* g = FindIn(*c, name)) return g;
  }
  return nullptr;
}

// A button's handlers named in the file, bound once every element and component exists.
struct PendingClick {
  // Not owned: the button belongs to its game object and has to stay where it is until BindClicks
  // runs.
  Button* button;
  // A copy of the path, since Reader::element has moved on to other elements by the time the
  // handlers are bound.
  std::string element;
  std::vector<std::string> handlers;
};

// Where a value is read, for messages: the file, the element's path and the field.
struct Reader {
  // Both references must outlive the Reader, which lasts for one Load.
  const std::string& file;
  const IconSet& icons;
  std::unordered_map<std::string, Color> palette;
  // Points into the document being loaded; null when it has no styles.
  const json* styles = nullptr;
  // The path from the root, such as "menu/play". Build extends it on entry and puts it back when
  // it succeeds.
  std::string element;
  std::string field;
  const ComponentRegistry* registry = nullptr;
  /// Components' fields and their references, resolved against the layout once it is built.
  LoadContext components;
  std::vector<PendingClick> clicks;

  // The message takes its place from `element` and `field` as they stand, so both are set before a
  // value is read.
  Error Fail(std::string_view what) const {
    std::string m = file + ": element '" + element + "'";
    if (!field.empty()) m += ", field '" + field + "'";
    return Error{m + ": " + std::string(what)};
  }
};

// Whole numbers are accepted as well. On a wrong type `out` keeps its value, as in the other
// simple readers, so a component keeps its default.
Status ReadFloat(const json& v, float& out, Reader& r) {
  if (!v.is_number()) return r.Fail("expected a number");
  out = v.get<float>();
  return {};
}

Status ReadBool(const json& v, bool& out, Reader& r) {
  if (!v.is_boolean()) return r.Fail("expected true or false");
  out = v.get<bool>();
  return {};
}

Status ReadVec2(const json& v, Vector2& out, Reader& r) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    return r.Fail("expected two numbers [x, y]");
  out = {v[0].get<float>(), v[1].get<float>()};
  return {};
}

Status ReadString(const json& v, std::string& out, Reader& r) {
  if (!v.is_string()) return r.Fail("expected a string");
  out = v.get<std::string>();
  return {};
}

// A palette name ("$accent") or a colour in the content's one grammar (platform::ParseColor).
Status ParseColor(const json& v, Color& out, const std::unordered_map<std::string, Color>* palette, Reader& r) {
  // With a null palette a leading '$' gets no special treatment and goes to the general colour
  // grammar. ReadPalette relies on this: one palette entry cannot name another.
  if (v.is_string() && palette != nullptr) {
    const std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '$') {
      auto it = palette->find(s.substr(1));
      if (it == palette->end()) return r.Fail("no colour '" + s.substr(1) + "' in the palette");
      out = it->second;
      return {};
    }
  }
  std::string why;
  if (!platform::ParseColor(v, out, why)) return r.Fail(why);
  return {};
}

Status ReadColor(const json& v, Color& out, Reader& r) { return ParseColor(v, out, &r.palette, r); }

template <class E, size_t N>
Status ReadName(const json& v, E& out, const std::pair<const char*, E> (&names)[N], Reader& r) {
  // A value that is not a string falls through to the same message as an unknown name, which lists
  // the accepted names from the table itself.
  if (v.is_string())
    for (const auto& [name, value] : names)
      if (v.get<std::string>() == name) {
        out = value;
        return {};
      }
  std::string all;
  for (const auto& n : names) all += std::string(all.empty() ? "" : ", ") + n.first;
  return r.Fail("expected one of: " + all);
}

// Runs `fn(key, value)` for each key of an object, with the field named "<group>.<key>".
template <class Fn>
Status EachField(const json& obj, const char* group, Reader& r, Fn&& fn) {
  // The group's own name stands as the field while the object is checked, so a wrong type is
  // reported for "image" and a bad key for "image.radius".
  r.field = group;
  if (!obj.is_object()) return r.Fail("expected an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    r.field = std::string(group) + "." + it.key();
    Status s = fn(it.key(), it.value());
    // Leaves at the first failure; the error already carries the field's name.
    if (!s) return s;
  }
  r.field.clear();
  return {};
}

Status ReadShadow(const json& v, ShadowDef& s, Reader& r) {
  if (v.is_boolean()) {
    s.enabled = v.get<bool>();
    return {};
  }
  if (!v.is_object()) return r.Fail("expected true, false or {offset, blur, spread, color}");
  // Giving an object is enough to switch the shadow on; the fields it leaves out keep their
  // defaults.
  s.enabled = true;
  // The caller's field name is extended for each key, as in "image.shadow.blur", and put back
  // after the loop so that later messages are not misnamed.
  const std::string base = r.field;
  for (auto it = v.begin(); it != v.end(); ++it) {
    r.field = base + "." + it.key();
    Status st = it.key() == "offset"   ? ReadVec2(it.value(), s.offset, r)
                : it.key() == "blur"   ? ReadFloat(it.value(), s.blur, r)
                : it.key() == "spread" ? ReadFloat(it.value(), s.spread, r)
                : it.key() == "color"  ? ReadColor(it.value(), s.color, r)
                                       : Status(r.Fail("unknown field"));
    if (!st) return st;
  }
  r.field = base;
  return {};
}

Status ReadImage(const json& v, Image& img, Reader& r) {
  static const std::pair<const char*, FillMethod> kFill[] = {{"none", FillMethod::None},
                                                             {"horizontal", FillMethod::Horizontal},
                                                             {"vertical", FillMethod::Vertical},
                                                             {"radial", FillMethod::Radial360}};
  return EachField(v, "image", r, [&](const std::string& k, const json& x) -> Status {
    if (k == "color") return ReadColor(x, img.color, r);
    if (k == "sprite") {
      if (Status s = ReadString(x, img.sprite, r); !s) return s;
      // Checked at load, so a misspelt picture fails here instead of drawing nothing. An empty
      // name is allowed and means the plain rectangle.
      if (!img.sprite.empty() && !r.icons.Exists(img.sprite)) return r.Fail("no picture named '" + img.sprite + "'");
      return {};
    }
    if (k == "fill") return ReadFloat(x, img.fillAmount, r);
    if (k == "fillMethod") return ReadName(x, img.fillMethod, kFill, r);
    if (k == "radius") return ReadFloat(x, img.cornerRadius, r);
    if (k == "ring") return ReadFloat(x, img.ring, r);
    // nlohmann::json keeps an object's keys sorted, so "color" is read before "gradient" and the
    // gradient's first colour wins when both are given.
    if (k == "gradient") {
      if (!x.is_array() || x.size() != 2) return r.Fail("expected [top colour, bottom colour]");
      img.gradient = true;
      if (Status s = ReadColor(x[0], img.color, r); !s) return s;
      return ReadColor(x[1], img.bottomColor, r);
    }
    if (k == "shadow") return ReadShadow(x, img.shadow, r);
    if (k == "preserveAspect") return ReadBool(x, img.preserveAspect, r);
    if (k == "raycast") return ReadBool(x, img.raycastTarget, r);
    return r.Fail("unknown field");
  });
}

Status ReadText(const json& v, Text& t, Reader& r) {
  static const std::pair<const char*, TextAnchor> kAlign[] = {
      {"topLeft", TextAnchor::UpperLeft},  {"top", TextAnchor::UpperCenter},       {"topRight", TextAnchor::UpperRight},
      {"left", TextAnchor::MiddleLeft},    {"center", TextAnchor::MiddleCenter},   {"right", TextAnchor::MiddleRight},
      {"bottomLeft", TextAnchor::LowerLeft}, {"bottom", TextAnchor::LowerCenter}, {"bottomRight", TextAnchor::LowerRight}};
  return EachField(v, "text", r, [&](const std::string& k, const json& x) -> Status {
    if (k == "text") return ReadString(x, t.text, r);
    if (k == "size") return ReadFloat(x, t.fontSize, r);
    if (k == "color") return ReadColor(x, t.color, r);
    if (k == "align") return ReadName(x, t.alignment, kAlign, r);
    if (k == "bold") return ReadBool(x, t.bold, r);
    if (k == "font") {
      static const std::pair<const char*, int> kFaces[] = {{"regular", 0}, {"bold", 1}, {"display", 2}};
      int face = 0;
      if (Status s = ReadName(x, face, kFaces, r); !s) return s;
      // Both flags are set whichever face is named. Keys come in sorted order, so "font" is read
      // after "bold" and overrides it.
      t.bold = face == 1;
      t.display = face == 2;
      return {};
    }
    if (k == "outline") {
      if (!x.is_object()) return r.Fail("expected {width, color}");
      for (auto it = x.begin(); it != x.end(); ++it) {
        if (it.key() == "width") {
          if (Status s = ReadFloat(it.value(), t.outline, r); !s) return s;
          // The range is tested after the value is stored; the failure ends the load, so the
          // stored value is not kept in a finished layout.
          if (t.outline < 0 || t.outline > 24) return r.Fail("outline width must lie in 0..24");
        } else if (it.key() == "color") {
          if (Status s = ReadColor(it.value(), t.outlineColor, r); !s) return s;
        } else {
          return r.Fail("unknown field '" + it.key() + "' (expected width, color)");
        }
      }
      return {};
    }
    if (k == "fit") return ReadBool(x, t.fit, r);
    if (k == "minSize") return ReadFloat(x, t.minFontSize, r);
    if (k == "wrap") return ReadBool(x, t.wrap, r);
    if (k == "lineSpacing") return ReadFloat(x, t.lineSpacing, r);
    if (k == "raycast") return ReadBool(x, t.raycastTarget, r);
    if (k == "shadow") {
      // A plain boolean switches the shadow on or off and leaves its offset and colour at their
      // defaults.
      if (x.is_boolean()) return ReadBool(x, t.shadow, r);
      if (!x.is_object()) return r.Fail("expected true, false or {offset, color}");
      t.shadow = true;
      if (x.contains("offset"))
        if (Status s = ReadVec2(x["offset"], t.shadowOffset, r); !s) return s;
      if (x.contains("color"))
        if (Status s = ReadColor(x["color"], t.shadowColor, r); !s) return s;
      return {};
    }
    return r.Fail("unknown field");
  });
}

Status ReadButton(const json& v, Button& b, Reader& r) {
  return EachField(v, "button", r, [&](const std::string& k, const json& x) -> Status {
    if (k == "interactable") return ReadBool(x, b.interactable, r);
    if (k == "pressedScale") return ReadFloat(x, b.pressedScale, r);
    if (k == "pressedTint") return ReadFloat(x, b.pressedTint, r);
    if (k == "onClick") {
      // Collected locally and handed to the Reader once the entire list has passed. The handlers
      // cannot be looked up yet, as their components may belong to elements not built so far.
      PendingClick click{&b, r.element, {}};
      if (!x.is_array()) return r.Fail("expected a list of handlers \"Type.Handler\"");
      for (const json& h : x) {
        // The dot is required here because BindClicks splits each name at it without testing
        // again.
        if (!h.is_string() || h.get<std::string>().find('.') == std::string::npos)
          return r.Fail("expected handlers named \"Type.Handler\"");
        click.handlers.push_back(h.get<std::string>());
      }
      r.clicks.push_back(std::move(click));
      return {};
    }
    return r.Fail("unknown field");
  });
}

// Components named by type, read through the registry's descriptions; references resolve later.
Status ReadComponents(const json& list, GameObject& o, Reader& r) {
  if (!list.is_array()) return r.Fail("expected a list of components");
  if (r.registry == nullptr) return r.Fail("components need a component registry, and none was given");
  for (const json& c : list) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return r.Fail("each component needs a \"type\"");
    const std::string typeName = c["type"].get<std::string>();
    const ComponentType* type = r.registry->Find(typeName);
    if (type == nullptr) return r.Fail("unknown component type '" + typeName + "'");
    std::unique_ptr<Component> component = type->create();
    // The context has to name this element and object before load runs, since it is what the
    // component's own reading uses for messages and references.
    r.components.object = r.element;
    r.components.self = &o;
    r.components.field = typeName;
    // The component is attached after it has loaded; on failure the unique_ptr frees it and the
    // object never holds it.
    if (Status s = type->load(*component, c, r.components); !s) return s;
    o.AddComponent(std::move(component));
  }
  r.components.field.clear();
  return {};
}

// The component of type `type` nearest to `from` (itself, then its ancestors, then anywhere below
// `root`): a button calls the screen it belongs to.
Component* FindComponentOfType(GameObject& from, GameObject& root, const ComponentType& type) {
  // Returns the first component on one object that the type's own test accepts.
  auto on = [&](GameObject& o) -> Component* {
    for (const auto& c : o.components())
      if (type.is(*c)) return c.get();
    return nullptr;
  };
  // Climbs from the button and stops after `root`, so objects above the layout are not considered.
  for (GameObject* o = &from; o != nullptr; o = o == &root ? nullptr : o->parent())
    if (Component* c = on(*o)) return c;
  // Otherwise the layout is searched depth first with an explicit stack. Children are pushed in
  // reverse, so the first child is taken first and the result follows the order of the file.
  std::vector<GameObject*> todo{&root};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    if (Component* c = on(*o)) return c;
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(it->get());
  }
  return nullptr;
}

// Runs after the tree and its components exist. Handlers are added in the order they were listed.
Status BindClicks(Reader& r, GameObject& root) {
  for (const PendingClick& click : r.clicks)
    for (const std::string& name : click.handlers) {
      const size_t dot = name.find('.');
      // Split at the first dot: "Shop.Buy" gives "Shop" and "Buy", while "Shop.Buy.One" gives
      // "Shop" and "Buy.One".
      const std::string typeName = name.substr(0, dot), handler = name.substr(dot + 1);
      // Builds its own message instead of using Reader::Fail, whose element is no longer the one
      // that holds the button.
      auto fail = [&](const std::string& why) {
        return Error{r.file + ": element '" + click.element + "', field 'button.onClick': " + why};
      };
      const ComponentType* type = r.registry ? r.registry->Find(typeName) : nullptr;
      if (type == nullptr) return fail("unknown component type '" + typeName + "'");
      Component* target = FindComponentOfType(click.button->gameObject(), root, *type);
      if (target == nullptr) return fail("no " + typeName + " in the layout for handler '" + name + "'");
      std::function<void()> call = type->handler(*target, handler);
      // An empty function is how the type reports that it has no handler of that name.
      if (!call) return fail(typeName + " has no handler '" + handler + "'");
      click.button->AddListener(std::move(call));
    }
  return {};
}

Status ReadGroup(const json& v, CanvasGroup& g, Reader& r) {
  return EachField(v, "group", r, [&](const std::string& k, const json& x) -> Status {
    if (k == "alpha") return ReadFloat(x, g.alpha, r);
    if (k == "interactable") return ReadBool(x, g.interactable, r);
    if (k == "blocksRaycasts") return ReadBool(x, g.blocksRaycasts, r);
    return r.Fail("unknown field");
  });
}

Status ReadGrid(const json& v, GridLayoutGroup& g, Reader& r) {
  static const std::pair<const char*, GridLayoutGroup::Constraint> kConstraint[] = {
      {"flexible", GridLayoutGroup::Constraint::Flexible},
      {"columns", GridLayoutGroup::Constraint::FixedColumnCount},
      {"rows", GridLayoutGroup::Constraint::FixedRowCount}};
  return EachField(v, "grid", r, [&](const std::string& k, const json& x) -> Status {
    if (k == "cellSize") return ReadVec2(x, g.cellSize, r);
    if (k == "spacing") return ReadVec2(x, g.spacing, r);
    if (k == "constraint") return ReadName(x, g.constraint, kConstraint, r);
    if (k == "fitContent") return ReadBool(x, g.fitContent, r);
    if (k == "count") {
      // The type is tested first, so 2.5 and even 2.0 are refused rather than cut to a whole
      // number.
      if (!x.is_number_integer() || x.get<int>() < 1) return r.Fail("expected a whole number of 1 or more");
      g.constraintCount = x.get<int>();
      return {};
    }
    if (k == "padding") {
      if (!x.is_array() || x.size() != 4) return r.Fail("expected [left, right, top, bottom]");
      // Read into a local array first, so the padding changes when all four values are numbers.
      // The order matches the members of Padding: left, right, top, bottom.
      float p[4];
      for (int i = 0; i < 4; ++i)
        if (Status s = ReadFloat(x[i], p[i], r); !s) return s;
      g.padding = {p[0], p[1], p[2], p[3]};
      return {};
    }
    return r.Fail("unknown field");
  });
}

// The content reference resolves once the element's children exist.
Status ReadScroll(const json& v, ScrollRect& s, std::string& contentName, Reader& r) {
  static const std::pair<const char*, ScrollRect::MovementType> kMove[] = {
      {"unrestricted", ScrollRect::MovementType::Unrestricted},
      {"elastic", ScrollRect::MovementType::Elastic},
      {"clamped", ScrollRect::MovementType::Clamped}};
  return EachField(v, "scroll", r, [&](const std::string& k, const json& x) -> Status {
    // Just the name is stored. Build looks it up after the children are made and reports a missing
    // one there.
    if (k == "content") return ReadString(x, contentName, r);
    if (k == "horizontal") return ReadBool(x, s.horizontal, r);
    if (k == "vertical") return ReadBool(x, s.vertical, r);
    if (k == "movement") return ReadName(x, s.movementType, kMove, r);
    if (k == "inertia") return ReadBool(x, s.inertia, r);
    if (k == "elasticity") return ReadFloat(x, s.elasticity, r);
    if (k == "deceleration") return ReadFloat(x, s.decelerationRate, r);
    return r.Fail("unknown field");
  });
}

// Anchors and pivot are fractions with y up, so 1 is the top edge. Where min and max differ the
// element stretches with its parent along that axis.
struct AnchorPreset {
  const char* name;
  Vector2 min, max, pivot;
};
// Build also lists these names in its error message, so a preset added here is accepted and
// reported without further changes.
const AnchorPreset kAnchors[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}},
    {"topLeft", {0, 1}, {0, 1}, {0, 1}},
    {"topRight", {1, 1}, {1, 1}, {1, 1}},
    {"bottomLeft", {0, 0}, {0, 0}, {0, 0}},
    {"bottomRight", {1, 0}, {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}},
    {"stretchTop", {0, 1}, {1, 1}, {0.5f, 1}},
    {"stretchBottom", {0, 0}, {1, 0}, {0.5f, 0}},
    {"stretchMiddle", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}},
    {"stretchLeft", {0, 0}, {0, 1}, {0, 0.5f}},
    {"stretchRight", {1, 0}, {1, 1}, {1, 0.5f}},
};

// An element's fields with its style (and the style's own style) underneath; its children stay in
// the element (copying them at every level would copy the tree once per level).
Result<json> Resolve(const json& element, Reader& r, int depth = 0) {
  // Tested for styles too, since the recursion passes each style through here.
  if (!element.is_object()) return r.Fail("expected an element object");
  auto st = element.find("style");
  if (st == element.end()) {
    // The end of a style chain: a copy of the fields, which the levels above then write over.
    // Leaving out "children" here means a style cannot supply any.
    json own = json::object();
    for (auto it = element.begin(); it != element.end(); ++it)
      if (it.key() != "children") own[it.key()] = it.value();
    return own;
  }
  r.field = "style";
  if (!st->is_string()) return r.Fail("expected a style name");
  // An element is depth 0 and its style depth 1, so a chain of nine styles passes and a tenth is
  // refused. Two styles that name each other reach this limit instead of recursing forever.
  if (depth > 8) return r.Fail("styles refer to each other in a loop");
  if (r.styles == nullptr || !r.styles->contains(st->get<std::string>()))
    return r.Fail("no style named '" + st->get<std::string>() + "'");
  // The deepest style is resolved first, so each nearer level overrides it and the element has the
  // last word.
  auto base = Resolve((*r.styles)[st->get<std::string>()], r, depth + 1);
  if (!base) return base;
  json merged = *base;
  for (auto it = element.begin(); it != element.end(); ++it) {
    if (it.key() == "style" || it.key() == "children") continue;
    // Objects are merged one level deep. A style's image {color, radius 8} under an element's
    // image {radius 20} keeps the colour and takes radius 20, but a nested object such as the
    // image's shadow is replaced whole.
    if (it.value().is_object() && merged.contains(it.key()) && merged[it.key()].is_object())
      for (auto f = it.value().begin(); f != it.value().end(); ++f) merged[it.key()][f.key()] = f.value();
    else
      merged[it.key()] = it.value();
  }
  merged.erase("style");
  r.field.clear();
  return merged;
}

// Deeper than any screen needs, and shallow enough that a hostile file cannot exhaust the stack.
constexpr int kMaxElementDepth = 64;

// Makes one element and, through recursion, everything below it. The steps depend on each other:
// resolve the style, create the object, apply the anchor preset, read the fields, then components,
// then children, and last what refers to children.
Status Build(const json& raw, GameObject& parent, Reader& r, int depth = 0) {
  const std::string parentPath = r.element;
  if (depth > kMaxElementDepth) return r.Fail("elements are nested more than " + std::to_string(kMaxElementDepth) + " deep");
  std::string name;
  // Taken from the element as written and before its style is resolved, so a style's error can
  // already name the element. A name given by a style does not count.
  if (raw.is_object())
    if (auto n = raw.find("name"); n != raw.end() && n->is_string()) name = n->get<std::string>();
  r.element = (parentPath.empty() ? "" : parentPath + "/") + (name.empty() ? "(unnamed)" : name);
  auto resolved = Resolve(raw, r);
  if (!resolved) return resolved.error();
  const json& e = *resolved;
  r.field = "name";
  if (name.empty()) return r.Fail("every element needs a name");

  // From here on a failure leaves objects behind under `parent`; they hang below the layout's
  // root, which Load destroys.
  GameObject& o = parent.scene().CreateObject(name, &parent);
  // The context has no root until the first element is made, which marks that element as the one
  // that finishes the load.
  const bool isRoot = r.components.root == nullptr;
  if (isRoot) {
    r.components.root = &o;
    // Nothing of the layout wakes before its references are bound; its own "active" applies last.
    o.SetActive(false);
  }
  bool active = true;
  const json* components = nullptr;
  auto& rect = o.AddComponent<RectTransform>();
  std::string contentName;
  // Remembers that "size" was written, even with zeros, so the stretch rule below does not replace
  // an explicit size.
  bool sizeGiven = false;
  const json* children = nullptr;

  // Anchors first, so that explicit anchorMin/anchorMax/pivot keys override the preset.
  if (auto a = e.find("anchor"); a != e.end()) {
    r.field = "anchor";
    const AnchorPreset* preset = nullptr;
    if (a->is_string())
      for (const auto& p : kAnchors)
        if (a->get<std::string>() == p.name) preset = &p;
    if (preset == nullptr) {
      std::string all;
      for (const auto& p : kAnchors) all += std::string(all.empty() ? "" : ", ") + p.name;
      return r.Fail("expected one of: " + all);
    }
    rect.anchorMin = preset->min;
    rect.anchorMax = preset->max;
    rect.pivot = preset->pivot;
  }
  // Keys arrive in sorted order, not in the order of the file, so a rule between two fields has to
  // be applied before or after this loop, as for the anchor and the size.
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    const json& x = it.value();
    r.field = k;
    Status s;
    if (k == "name" || k == "anchor") {
      continue;
    } else if (k == "active") {
      s = ReadBool(x, active, r);
      // A child is switched off at once. The root is already off, and its wish is kept in `active`
      // until everything is bound.
      if (s && !active) o.SetActive(false);
    } else if (k == "components") {
      // Put off until the fields are read, so the built-in components and the final rectangle are
      // in place first. The pointer leads into `resolved`, which lasts for this call.
      components = &x;
    } else if (k == "anchorMin") {
      s = ReadVec2(x, rect.anchorMin, r);
    } else if (k == "anchorMax") {
      s = ReadVec2(x, rect.anchorMax, r);
    } else if (k == "pivot") {
      s = ReadVec2(x, rect.pivot, r);
    } else if (k == "pos") {
      s = ReadVec2(x, rect.anchoredPosition, r);
    } else if (k == "size") {
      s = ReadVec2(x, rect.sizeDelta, r);
      sizeGiven = true;
    } else if (k == "scale") {
      Vector2 sc{1, 1};
      s = ReadVec2(x, sc, r);
      o.transform().SetLocalScale({sc.x, sc.y, 1});
    } else if (k == "fullScreen") {
      s = ReadBool(x, rect.fullScreen, r);
    } else if (k == "image") {
      s = ReadImage(x, o.AddComponent<Image>(), r);
    } else if (k == "text") {
      s = ReadText(x, o.AddComponent<Text>(), r);
    } else if (k == "button") {
      s = ReadButton(x, o.AddComponent<Button>(), r);
    } else if (k == "group") {
      s = ReadGroup(x, o.AddComponent<CanvasGroup>(), r);
    } else if (k == "grid") {
      s = ReadGrid(x, o.AddComponent<GridLayoutGroup>(), r);
    } else if (k == "scroll") {
      s = ReadScroll(x, o.AddComponent<ScrollRect>(), contentName, r);
    } else {
      s = r.Fail("unknown field");
    }
    if (!s) return s;
  }
  // Read from the raw element because Resolve leaves the children out of its copy.
  if (auto c = raw.find("children"); c != raw.end()) {
    r.field = "children";
    if (!c->is_array()) return r.Fail("expected a list of elements");
    children = &*c;
  }
  // Tested after the loop because the two fields may come from different places, one from the
  // style and one from the element.
  if (o.GetComponent<Image>() != nullptr && o.GetComponent<Text>() != nullptr) {
    r.field = "text";
    return r.Fail("an element holds one graphic: put the text in a child of the image");
  }
  // A stretched element is as big as its parent unless told otherwise.
  if (!sizeGiven && rect.anchorMin != rect.anchorMax)
    rect.sizeDelta = {rect.anchorMin.x != rect.anchorMax.x ? 0.0f : rect.sizeDelta.x,
                      rect.anchorMin.y != rect.anchorMax.y ? 0.0f : rect.sizeDelta.y};

  if (components != nullptr) {
    r.field = "components";
    if (Status s = ReadComponents(*components, o, r); !s) return s;
  }
  if (children != nullptr)
    for (const json& child : *children)
      if (Status s = Build(child, o, r, depth + 1); !s) return s;
  r.element = parentPath.empty() ? name : parentPath + "/" + name;

  // Comes after the children, since the content is one of the elements below. Build gives each
  // element a RectTransform, so an element found by name has one to point to.
  if (auto* scroll = o.GetComponent<ScrollRect>()) {
    r.field = "scroll.content";
    if (contentName.empty()) return r.Fail("a scroll list names its content element");
    GameObject* content = FindIn(o, contentName);
    if (content == nullptr) return r.Fail("no element '" + contentName + "' below the scroll list");
    scroll->content = content->GetComponent<RectTransform>();
  }
  if (isRoot) {
    r.field.clear();
    // Reached once, when the recursion is back at the root, so a reference may name an element
    // that comes later in the file. Both steps precede SetActive, which lets the layout wake.
    if (Status s = FinishLoad(r.components); !s) return s;
    if (Status s = BindClicks(r, o); !s) return s;
    o.SetActive(active);
  }
  r.element = parentPath;
  r.field.clear();
  return {};
}

// A palette file is named by a layout: the name stays in the layout's folder (no folders, no "..").
// Yields the file's colours (its "palette" object, or the whole file) and its path.
Result<std::pair<json, std::string>> ReadPaletteFile(const std::string& name, const std::string& layoutFile) {
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..")
    return Error{layoutFile + ": palette file '" + name + "' must be a file name beside the layout"};
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so "menu.json" yields an
  // empty folder; "ui/menu.json" yields "ui/".
  const std::string dir = layoutFile.substr(0, layoutFile.find_last_of('/') + 1);
  const std::string path = dir + name;
  std::ifstream in(path);
  if (!in) return Error{layoutFile + ": palette file '" + path + "' cannot be opened"};
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested on
  // the next line.
  json inner = json::parse(in, nullptr, false);
  if (inner.is_discarded()) return Error{path + ": not valid JSON"};
  // The inner object is copied out before the assignment, which would otherwise destroy the
  // document that holds it.
  if (inner.is_object() && inner.contains("palette")) inner = json(inner["palette"]);
  return std::pair<json, std::string>{std::move(inner), path};
}

// A palette is colours, or the name of a file beside the layout that holds them; a file may not
// name a file again.
Status ReadPalette(const json& p, const std::string& file, Reader& r, bool nested = false) {
  // Stands in for an element path, so that messages point to the palette.
  r.element = "(palette)";
  if (p.is_string()) {
    if (nested) return Error{file + ": a palette file holds colours, not the name of another palette file"};
    auto read = ReadPaletteFile(p.get<std::string>(), file);
    if (!read) return read.error();
    // Called with the palette file's own path, so a bad colour is blamed on that file where the
    // message uses `file`; `nested` stops a second hop.
    return ReadPalette(read->first, read->second, r, true);
  }
  if (!p.is_object()) return r.Fail("expected an object of colours or a file name");
  for (auto it = p.begin(); it != p.end(); ++it) {
    r.field = it.key();
    Color c;
    if (Status s = ParseColor(it.value(), c, nullptr, r); !s) return s;
    r.palette[it.key()] = c;
  }
  r.field.clear();
  return {};
}

// Builds a parsed layout; `readPalette` is the palette file already read for a named palette.
Result<Layout> Load(const json& doc, const std::string& file, GameObject& parent, const ComponentRegistry* registry,
                    const std::pair<const json*, std::string>& readPalette) {
  // Initialised by position, so the values must follow the order of Reader's members.
  Reader r{file, IconSet::Of(parent.scene().runtime()), {}, nullptr, "", "", registry, {}, {}};
  r.components.file = file;
  r.components.runtime = &parent.scene().runtime();
  r.components.findByName = true;
  if (!doc.is_object()) return Error{file + ": expected an object with a \"root\" element"};
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "palette" && it.key() != "styles" && it.key() != "root")
      return Error{file + ": unknown top-level field '" + it.key() + "'"};
  if (auto p = doc.find("palette"); p != doc.end()) {
    // A palette read ahead is passed with nested = true, because it is a file's content and may
    // not name another file. Otherwise a named palette is opened now.
    Status s = p->is_string() && readPalette.first != nullptr ? ReadPalette(*readPalette.first, readPalette.second, r, true)
                                                              : ReadPalette(*p, file, r);
    if (!s) return s.error();
  }
  if (auto st = doc.find("styles"); st != doc.end()) {
    if (!st->is_object()) return Error{file + ": \"styles\" must be an object of element fields"};
    r.styles = &*st;
  }
  auto root = doc.find("root");
  if (root == doc.end()) return Error{file + ": no \"root\" element"};
  // ReadPalette left "(palette)" here, which would become the start of every element's path.
  r.element.clear();
  // Build can fail before it creates anything, for example on a missing name. Comparing the count
  // then keeps an older child of `parent` from being taken for this layout and destroyed.
  const size_t before = parent.children().size();
  Status s = Build(*root, parent, r);
  GameObject* made = parent.children().size() > before ? parent.children().back().get() : nullptr;
  if (!s) {
    if (made != nullptr) parent.scene().runtime().Destroy(*made);
    return s.error();
  }
  return Layout{file, made};
}

}  // namespace

// A null scope means the whole layout. Unlike FindIn, this also matches the starting object
// itself, and it gives null when there is nowhere to start.
GameObject* Layout::Find(std::string_view name, const GameObject* scope) const {
  const GameObject* from = scope != nullptr ? scope : root;
  if (from == nullptr) return nullptr;
  if (from->name() == name) return const_cast<GameObject*>(from);
  return FindIn(*from, name);
}

Status Layout::Missing(std::string_view field, std::string_view element, std::string_view why) const {
  return Error{file + ": element '" + std::string(element) + "' for field '" + std::string(field) + "': " +
               std::string(why)};
}

// Adds to the handlers the file may have bound for this button and does not replace them. An error
// names the handler as the field, so the message shows which binding failed.
Status Layout::OnClick(std::string_view element, std::string_view handlerName, std::function<void()> handler,
                       const GameObject* scope) const {
  GameObject* o = Find(element, scope);
  if (o == nullptr) return Missing(handlerName, element, "no element of that name");
  auto* button = o->GetComponent<Button>();
  if (button == nullptr) return Missing(handlerName, element, "the element is not a button");
  button->AddListener(std::move(handler));
  return {};
}

Result<Layout> LoadLayout(const json& doc, const std::string& file, GameObject& parent,
                          const ComponentRegistry* registry) {
  // No palette has been read ahead, so Load opens a named palette file itself, beside `file`.
  return Load(doc, file, parent, registry, {nullptr, ""});
}

Result<Layout> LoadLayout(const std::string& path, GameObject& parent, const ComponentRegistry* registry) {
  auto source = ReadLayoutFile(path);
  if (!source) return source.error();
  return LoadLayout(*source, parent, registry);
}

// Reads and parses without touching a game object, so this part can run apart from the build. The
// source can then be built more than once, since Load takes its documents as const.
Result<LayoutSource> ReadLayoutFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Error{path + ": cannot open the layout file"};
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) return Error{path + ": not valid JSON"};
  LayoutSource source{path, nullptr, nullptr, ""};
  if (doc.is_object())
    if (auto p = doc.find("palette"); p != doc.end() && p->is_string()) {
      // A named palette is read now, so the later build opens no palette file. It must happen
      // before `doc` is moved below, because `p` points into it.
      auto read = ReadPaletteFile(p->get<std::string>(), path);
      if (!read) return read.error();
      source.palette = std::make_shared<const json>(std::move(read->first));
      source.paletteFile = std::move(read->second);
    }
  source.doc = std::make_shared<const json>(std::move(doc));
  return source;
}

// The source must hold a document, which is dereferenced here; a null palette is fine and means
// that none was read ahead.
Result<Layout> LoadLayout(const LayoutSource& source, GameObject& parent, const ComponentRegistry* registry) {
  return Load(*source.doc, source.file, parent, registry, {source.palette.get(), source.paletteFile});
}

}  // namespace platform::ui
