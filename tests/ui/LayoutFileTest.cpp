/*
 * Loads JSON screen layouts into a tree of game objects below the fixture's root and checks both
 * the result and the error texts. One full example covers palette, styles, nesting and components;
 * tables of broken documents then pin the exact message and check that a failed load adds no child
 * to the root. A small controller component shows the second half of the path: a registry supplies
 * the type, its described fields are bound to elements by name before it wakes, and button
 * handlers are resolved to it. The tests mostly pass parsed JSON with a file name that serves
 * messages and palette lookup.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"

namespace uitest {
namespace {

using nlohmann::json;
using LayoutFileTest = UiFixture;

// The play button takes its size, corner radius and shadow from the "round" style but sets its own
// image colour and sprite, so one element shows both inheriting and overriding. The list starts
// inactive and names its content element, which is declared after the reference to it.
const char* kGood = R"({
  "palette": { "accent": "#2EC4A0", "ink": [0.1, 0.2, 0.3] },
  "styles": {
    "round": { "size": [128, 128], "button": {}, "image": { "color": "#FFFFFF", "radius": 64, "shadow": true } }
  },
  "root": { "name": "HomeView", "anchor": "stretch", "children": [
    { "name": "topBarTrans", "anchor": "stretchTop", "pos": [0, 100], "size": [0, 120], "group": { "alpha": 0.5 } },
    { "name": "playButtonTrans", "style": "round", "anchor": "bottom", "pos": [0, 150], "scale": [0, 0],
      "image": { "color": "$accent", "sprite": "play" },
      "children": [ { "name": "label", "anchor": "stretch", "text": { "text": "PLAY", "color": "$ink", "align": "left" } } ] },
    { "name": "list", "anchor": "center", "size": [400, 200], "active": false,
      "scroll": { "content": "content", "movement": "clamped" },
      "children": [ { "name": "content", "anchor": "left", "grid": { "cellSize": [100, 100], "constraint": "rows" } } ] }
  ] }
})";

TEST_F(LayoutFileTest, BuildsTheTreeWithStylesPaletteAndComponents) {
  auto layout = LoadLayout(json::parse(kGood), "home.json", *root);
  ASSERT_TRUE(layout) << layout.error().message;
  ASSERT_NE(layout->root, nullptr);
  EXPECT_EQ(layout->root->name(), "HomeView");
  GameObject* play = layout->Find("playButtonTrans");
  ASSERT_NE(play, nullptr);
  auto& r = *play->GetComponent<RectTransform>();
  EXPECT_EQ(r.sizeDelta, Vector2(128, 128)) << "from the style";
  EXPECT_EQ(r.anchoredPosition, Vector2(0, 150));
  EXPECT_EQ(r.anchorMin, Anchor::Bottom);
  EXPECT_EQ(play->transform().localScale().x, 0);
  auto& image = *play->GetComponent<Image>();
  // #2EC4A0 is read as the channels 46, 196 and 160, each divided by 255, with alpha 1 because the
  // text gives none. The style's white would show here if its image block won over the element's.
  EXPECT_EQ(image.color, (Color{0x2E / 255.0f, 0xC4 / 255.0f, 0xA0 / 255.0f, 1})) << "the element's colour over the style's";
  EXPECT_EQ(image.cornerRadius, 64) << "the style's other image fields stay";
  EXPECT_TRUE(image.shadow.enabled);
  EXPECT_EQ(image.sprite, "play");
  EXPECT_NE(play->GetComponent<Button>(), nullptr);
  // The second argument limits the search to what lies below the play button.
  auto& label = *layout->Find("label", play)->GetComponent<Text>();
  EXPECT_EQ(label.text, "PLAY");
  EXPECT_EQ(label.color, (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(label.alignment, TextAnchor::MiddleLeft);
  EXPECT_EQ(layout->Find("label")->GetComponent<RectTransform>()->sizeDelta, Vector2(0, 0))
      << "a stretched element fills its parent unless sized";
  EXPECT_FLOAT_EQ(layout->Find("topBarTrans")->GetComponent<CanvasGroup>()->alpha, 0.5f);
  // Find also reaches inactive objects: the list was loaded with "active" false and is still
  // returned here.
  GameObject* list = layout->Find("list");
  EXPECT_FALSE(list->activeSelf());
  EXPECT_EQ(list->GetComponent<ScrollRect>()->content.get(), layout->Find("content")->GetComponent<RectTransform>());
  EXPECT_EQ(list->GetComponent<ScrollRect>()->movementType, ScrollRect::MovementType::Clamped);

  // Bind looks the element up by name and stores its component of the type the Ref asks for. The
  // second string is used in the message alone here, to say which field wanted the element.
  // topBarTrans exists but has no Text, so the failure is about the component and not the name.
  Ref<RectTransform> field;
  EXPECT_TRUE(layout->Bind(field, "HomeViewController.playButtonTrans", "playButtonTrans"));
  EXPECT_EQ(field.get(), &r);
  Ref<Text> wrongKind;
  Status s = layout->Bind(wrongKind, "HomeViewController.currentLevelTxt", "topBarTrans");
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message,
            "home.json: element 'topBarTrans' for field 'HomeViewController.currentLevelTxt': the element lacks the "
            "component the field needs");
}

struct BrokenCase {
  const char* what;
  const char* root;  // the "root" element
  const char* message;
};

TEST_F(LayoutFileTest, BrokenFilesNameTheFileTheElementAndTheField) {
  // Messages locate the element by the names from the root down, joined with slashes, so child b
  // of A is 'A/b'. Nested fields use dots, as in 'image.color'. A child without a name has to be
  // located too, hence '(unnamed)' in its place.
  const BrokenCase cases[] = {
      {"wrong type", R"({"name": "A", "children": [{"name": "b", "size": [1]}]})",
       "screen.json: element 'A/b', field 'size': expected two numbers [x, y]"},
      {"unknown key", R"({"name": "A", "colour": "#fff"})", "screen.json: element 'A', field 'colour': unknown field"},
      {"bad colour", R"({"name": "A", "image": {"color": "$nope"}})",
       "screen.json: element 'A', field 'image.color': no colour 'nope' in the palette"},
      // The one colour grammar of all content: no partial hexadecimals, channels in 0..1.
      {"half a hexadecimal colour", R"({"name": "A", "image": {"color": "#12zzzz"}})",
       "screen.json: element 'A', field 'image.color': expected a colour \"#rrggbb\" or \"#rrggbbaa\""},
      {"a channel out of range", R"({"name": "A", "image": {"color": [2, 0, 0]}})",
       "screen.json: element 'A', field 'image.color': colour channels must lie in 0..1"},
      {"unknown picture", R"({"name": "A", "image": {"sprite": "rocket"}})",
       "screen.json: element 'A', field 'image.sprite': no picture named 'rocket'"},
      {"nameless child", R"({"name": "A", "children": [{"anchor": "top"}]})",
       "screen.json: element 'A/(unnamed)', field 'name': every element needs a name"},
      {"missing style", R"({"name": "A", "style": "fancy"})",
       "screen.json: element 'A', field 'style': no style named 'fancy'"},
      {"scroll without content", R"({"name": "A", "scroll": {"content": "c"}})",
       "screen.json: element 'A', field 'scroll.content': no element 'c' below the scroll list"},
      {"two graphics", R"({"name": "A", "image": {}, "text": {"text": "x"}})",
       "screen.json: element 'A', field 'text': an element holds one graphic: put the text in a child of the image"},
  };
  for (const BrokenCase& c : cases) {
    json doc = {{"root", json::parse(c.root)}};
    // The root is shared by all the cases, so the count is taken anew before each load and
    // compared after it. A partly built tree left by one case would show as an extra child.
    const size_t before = root->children().size();
    auto layout = LoadLayout(doc, "screen.json", *root);
    // Stops at a document that loads after all, because there would be no error to read in the
    // next line.
    ASSERT_FALSE(layout) << c.what;
    EXPECT_EQ(layout.error().message, c.message) << c.what;
    EXPECT_EQ(root->children().size(), before) << c.what << ": a broken file leaves nothing behind";
  }
}

TEST_F(LayoutFileTest, AMissingFileIsNamed) {
  auto missing = LoadLayout(std::string("/nonexistent/home.json"), *root);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "/nonexistent/home.json: cannot open the layout file");
}

TEST_F(LayoutFileTest, HostileFilesGetAMessageNotACrash) {
  // 100,000 elements deep: refused at the limit without copying or recursing through the rest.
  json deep = {{"name", "leaf"}};
  // Wraps the tree built so far as the only child of a new element. Moving it keeps a step cheap;
  // copying a tree that grows by one level each time would make the loop quadratic. json::array
  // states the one-element list outright instead of leaving it to how the library reads nested
  // braces.
  for (int i = 0; i < 100000; ++i) deep = {{"name", "e"}, {"children", json::array({std::move(deep)})}};
  auto nested = LoadLayout(json{{"root", std::move(deep)}}, "deep.json", *root);
  ASSERT_FALSE(nested);
  EXPECT_NE(nested.error().message.find("nested more than 64 deep"), std::string::npos) << nested.error().message;

  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("layout-palette-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is complete and closed before the loop below loads it.
  // Its palette names the file itself, which would go round forever if such references were
  // followed.
  std::ofstream(dir / "self.json") << R"({"palette": "self.json"})";
  // The first name is acceptable, so that file is opened and refused for its contents, and the
  // message begins with self.json. The other two are refused for the name itself and blamed on
  // screen.json, the layout that asked for them.
  const struct {
    const char* palette;
    const char* message;
  } cases[] = {
      {"self.json", "self.json: a palette file holds colours, not the name of another palette file"},
      {"../secret.json", "screen.json: palette file '../secret.json' must be a file name beside the layout"},
      {"/etc/passwd", "screen.json: palette file '/etc/passwd' must be a file name beside the layout"},
  };
  for (const auto& c : cases) {
    // screen.json is never written: its path only tells the loader which folder counts as beside
    // the layout. That also puts the temporary folder in front of the messages, so the check below
    // compares just their endings.
    auto layout = LoadLayout(json{{"palette", c.palette}, {"root", {{"name", "A"}}}}, (dir / "screen.json").string(), *root);
    ASSERT_FALSE(layout) << c.palette;
    EXPECT_TRUE(layout.error().message.ends_with(c.message)) << layout.error().message;
  }
  std::filesystem::remove_all(dir);
}

// A screen controller as the game writes them: references to its elements and button handlers,
// described once.
struct PanelController : ComponentT<PanelController> {
  Ref<RectTransform> titleTrans;
  Ref<Text> countTxt;
  Ref<GameObject> closeBtn;
  int closed = 0;
  bool awokenWithTitle = false;
  void Awake() override { awokenWithTitle = titleTrans != nullptr; }
  void CloseBtn() { ++closed; }
  // The strings are the names a layout file uses: the field names are keys of the component's JSON
  // object, and the handler is written as "PanelController.CloseBtn". Renaming one here breaks
  // files that still use the old name.
  static void Describe(Fields<PanelController>& f) {
    f("titleTrans", &PanelController::titleTrans)("countTxt", &PanelController::countTxt)(
        "closeBtn", &PanelController::closeBtn);
    f.Handler("CloseBtn", &PanelController::CloseBtn);
  }
};

// Builds a panel that satisfies the controller: "count" carries the Text that countTxt needs,
// while "title" has only a size. The handler text can be swapped to make the button's binding fail
// without touching the rest.
json PanelJson(const std::string& name, const std::string& handler = "PanelController.CloseBtn") {
  return {{"name", name}, {"anchor", "stretch"},
          {"components", {{{"type", "PanelController"}, {"titleTrans", "title"}, {"countTxt", "count"}, {"closeBtn", "close"}}}},
          {"children",
           {{{"name", "title"}, {"size", {10, 10}}},
            {{"name", "count"}, {"text", {{"text", "0"}}}},
            {{"name", "close"}, {"size", {10, 10}}, {"button", {{"onClick", {handler}}}}}}}};
}

TEST_F(LayoutFileTest, ComponentsBindTheirElementsByNameWithinTheirOwnElementFirst) {
  ComponentRegistry registry;
  registry.Register<PanelController>("PanelController");
  // Two panels with elements of the same names: each controller binds its own.
  json doc = {{"root", {{"name", "Screen"}, {"anchor", "stretch"}, {"children", {PanelJson("A"), PanelJson("B")}}}}};
  // The document names a component type, so the loader is handed the registry that knows how to
  // make it.
  auto layout = LoadLayout(doc, "panels.json", *root, &registry);
  ASSERT_TRUE(layout) << layout.error().message;
  for (const char* name : {"A", "B"}) {
    GameObject* panel = layout->Find(name);
    auto* c = panel->GetComponent<PanelController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->titleTrans.get(), layout->Find("title", panel)->GetComponent<RectTransform>()) << name;
    EXPECT_EQ(c->countTxt.get(), layout->Find("count", panel)->GetComponent<Text>()) << name;
    EXPECT_EQ(c->closeBtn.get(), layout->Find("close", panel)) << name;
    EXPECT_TRUE(c->awokenWithTitle) << name << ": references are bound before anything wakes";
  }
  // Invokes B's button directly, without any pointer input. Both panels use the same handler text,
  // so the two counters show that it was resolved to the controller around the button and not to
  // the first one in the tree.
  layout->Find("close", layout->Find("B"))->GetComponent<Button>()->Invoke();
  EXPECT_EQ(layout->Find("A")->GetComponent<PanelController>()->closed, 0);
  EXPECT_EQ(layout->Find("B")->GetComponent<PanelController>()->closed, 1) << "a button calls its own panel";
}

TEST_F(LayoutFileTest, BindingErrorsNameTheFileTheElementAndTheField) {
  ComponentRegistry registry;
  registry.Register<PanelController>("PanelController");
  struct Case {
    const char* what;
    json panel;
    const char* message;
  };
  // The three variants start from the working panel and change one entry, so the failure can only
  // come from that entry. "nowhere" matches no element; "title" exists but has no Text.
  json badRef = PanelJson("A");
  badRef["components"][0]["countTxt"] = "nowhere";
  json wrongKind = PanelJson("A");
  wrongKind["components"][0]["countTxt"] = "title";
  json unknownField = PanelJson("A");
  unknownField["components"][0]["colour"] = 1;
  // Two forms of message occur. Wrong component fields are reported for the object that holds the
  // component, 'Screen/A', with the type in front of the field. Wrong handlers are reported for
  // the button's element, 'Screen/A/close', as its onClick field, whether the part before the dot
  // or the part after it is unknown.
  const Case cases[] = {
      {"a reference to no element", badRef,
       "panels.json: object 'Screen/A': field 'PanelController.countTxt': no object at 'nowhere'"},
      {"an element without the field's component", wrongKind,
       "panels.json: object 'Screen/A': field 'PanelController.countTxt': object 'title' has no component of the "
       "field's type"},
      {"an unknown field", unknownField, "panels.json: object 'Screen/A': field 'PanelController.colour': unknown field"},
      {"an unknown handler", PanelJson("A", "PanelController.OpenBtn"),
       "panels.json: element 'Screen/A/close', field 'button.onClick': PanelController has no handler 'OpenBtn'"},
      {"an unknown type", PanelJson("A", "Nothing.CloseBtn"),
       "panels.json: element 'Screen/A/close', field 'button.onClick': unknown component type 'Nothing'"},
  };
  for (const Case& c : cases) {
    const size_t before = root->children().size();
    json doc = {{"root", {{"name", "Screen"}, {"anchor", "stretch"}, {"children", {c.panel}}}}};
    auto layout = LoadLayout(doc, "panels.json", *root, &registry);
    ASSERT_FALSE(layout) << c.what;
    EXPECT_EQ(layout.error().message, c.message) << c.what;
    EXPECT_EQ(root->children().size(), before) << c.what << ": a broken file leaves nothing behind";
  }
  // The panel itself is sound; what fails is loading components with no registry passed.
  json doc = {{"root", PanelJson("A")}};
  auto noRegistry = LoadLayout(doc, "panels.json", *root);
  ASSERT_FALSE(noRegistry);
  EXPECT_EQ(noRegistry.error().message,
            "panels.json: element 'A', field 'components': components need a component registry, and none was given");
}

}  // namespace
}  // namespace uitest
