/*
 * Writes small JSON texts to a temporary file, loads them as templates or as a scene, and checks
 * the objects, fields and references that come out, or the error text when the input is bad. Piece
 * and Record are a component and a nested value for these tests, and their Describe functions tie
 * JSON keys to members. The fixture registers Piece before a test body runs, since a file can only
 * name registered component types. Templates stay in the fixture's Runtime after a load, which the
 * scene test needs in order to copy one by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {

enum class Shape { Box, Ball };

struct Record {
  int number = 1;
  float low = 80;
  Color top{1, 1, 1, 1};
  std::vector<Ref<GameObject>> parts;
  // A plain value is described the same way as a component, so a list of records can nest inside
  // Piece::records.
  static void Describe(Fields<Record>& f) { f("number", &Record::number)("low", &Record::low)("top", &Record::top)("parts", &Record::parts); }
};

class Piece : public ComponentT<Piece> {
 public:
  float mass = 1;
  Shape shape = Shape::Box;
  Vector3 size{1, 1, 1};
  Ref<GameObject> buddy;
  // The same path text serves both kinds of reference: "Row/Tile" gives buddy the tile object and
  // gives this field the Piece on that tile.
  Ref<Piece> other;
  std::vector<Record> records;
  // The strings are the JSON keys. A key that is not listed here, such as "colour", fails the load
  // as an unknown field, so a new member needs an entry before a file can set it.
  static void Describe(Fields<Piece>& f) {
    f("mass", &Piece::mass)("shape", &Piece::shape)("size", &Piece::size)("buddy", &Piece::buddy)("other", &Piece::other)(
        "records", &Piece::records);
  }
};

}  // namespace

// A specialisation of a platform template cannot be declared inside the unnamed namespace, so that
// namespace closes above and opens again below.
template <>
struct platform::EnumNames<Shape> {
  // The order must follow the enumerators: Shape::Ball has value 1 and "Ball" stands at index 1. A
  // name outside the list, such as "Cone", fails the load.
  static constexpr const char* names[] = {"Box", "Ball"};
};

namespace {

struct TemplateLoadTest : ::testing::Test {
  Runtime rt;
  ComponentRegistry registry;
  // The running test's name is part of the file name, so tests of this fixture running at the same
  // time in separate processes do not overwrite each other's input.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  void SetUp() override { registry.Register<Piece>("Piece"); }
  void TearDown() override { std::filesystem::remove(file); }
  Result<std::vector<GameObject*>> Load(const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it. A named stream would still be open, perhaps with text
    // unwritten.
    std::ofstream(file) << text;
    return LoadTemplates(file.string(), rt, registry);
  }
};

TEST_F(TemplateLoadTest, ReadsObjectsComponentsRecordsAndReferences) {
  // References here point down ("Row/Tile"), up to the root ("/") and across to another template
  // ("template:Extra"). Extra comes after Pack in the file, so its reference can only be resolved
  // once both have been read.
  auto r = Load(R"({"templates": [
    {"name": "Pack", "components": [{"type": "Piece", "mass": 2.5, "shape": "Ball", "buddy": "Row/Tile",
        "other": "Row/Tile", "records": [{"number": 3, "top": "#ff8000", "parts": ["Row", "template:Extra"]}]}],
     "children": [{"name": "Row", "position": [0, 1, 2], "children": [
        {"name": "Tile", "tag": "Domino", "layer": 4, "active": false, "components": [{"type": "Piece", "other": "/"}]}]}]},
    {"name": "Extra"}]})");
  ASSERT_TRUE(r) << r.error().message;
  ASSERT_EQ(r->size(), 2u);
  GameObject& pack = *(*r)[0];
  GameObject* tile = pack.Find("Row/Tile");
  ASSERT_NE(tile, nullptr);
  auto* piece = pack.GetComponent<Piece>();
  EXPECT_FLOAT_EQ(piece->mass, 2.5f);
  EXPECT_EQ(piece->shape, Shape::Ball);
  EXPECT_EQ(piece->buddy.get(), tile);
  EXPECT_EQ(piece->other.get(), tile->GetComponent<Piece>());
  // The "/" written on the tile means the root of its own template, so this leads back to Pack's
  // Piece and closes a cycle of references.
  EXPECT_EQ(tile->GetComponent<Piece>()->other.get(), piece);
  ASSERT_EQ(piece->records.size(), 1u);
  EXPECT_EQ(piece->records[0].number, 3);
  EXPECT_FLOAT_EQ(piece->records[0].low, 80) << "an absent field keeps its default";
  // The colour "#ff8000" has 0x80 = 128 as its green byte, which becomes 128/255, about 0.502.
  EXPECT_FLOAT_EQ(piece->records[0].top.g, 128.0f / 255.0f);
  EXPECT_EQ(piece->records[0].parts[1].get(), (*r)[1]);
  EXPECT_EQ(tile->tag(), "Domino");
  EXPECT_EQ(tile->layer(), 4);
  EXPECT_FALSE(tile->activeSelf());
  EXPECT_EQ(pack.Find("Row")->transform().localPosition(), Vector3(0, 1, 2));
  EXPECT_FALSE(pack.activeInHierarchy()) << "templates stay out of play";
}

TEST_F(TemplateLoadTest, BrokenFilesNameTheFileObjectAndField) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each text has one mistake, paired with the part of the message that pins it down. The last one
  // lacks its closing brackets, so it fails as JSON before any object is looked at.
  const Case cases[] = {
      {R"({"templates": [{"name": "P", "components": [{"type": "Piece", "mass": "heavy"}]}]})", "field 'Piece.mass'"},
      {R"({"templates": [{"name": "P", "children": [{"name": "C", "components": [{"type": "Nope"}]}]}]})", "object 'P/C'"},
      {R"({"templates": [{"name": "P", "components": [{"type": "Piece", "colour": 1}]}]})", "unknown field"},
      {R"({"templates": [{"name": "P", "components": [{"type": "Piece", "buddy": "Missing"}]}]})", "no object at 'Missing'"},
      {R"({"templates": [{"name": "P", "components": [{"type": "Piece", "records": [{"top": [2, 0, 0]}]}]}]})", "0..1"},
      {R"({"templates": [{"name": "P", "components": [{"type": "Piece", "shape": "Cone"}]}]})", "Piece.shape"},
      {R"({"templates": [ {"name": "P"} )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    auto r = Load(c.text);
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().message.find(file.string()), std::string::npos) << r.error().message;
    EXPECT_NE(r.error().message.find(c.expected), std::string::npos) << r.error().message;
    // The runtime is shared by the whole table, so anything left behind by one case would also
    // show up in the cases after it.
    EXPECT_TRUE(rt.templates().roots().empty()) << "a broken file leaves no half-made template";
  }
}

TEST_F(TemplateLoadTest, RepeatedNamesResolveToTheFirstMatchInDrawingOrder) {
  // The first "Row" has no "Tile": the path goes on to the second Row, whose first Tile wins.
  auto r = Load(R"({"templates": [{"name": "Pack", "components": [{"type": "Piece", "buddy": "Row/Tile"}],
    "children": [{"name": "Row", "children": [{"name": "Coin"}]},
                 {"name": "Row", "children": [{"name": "Tile", "tag": "first"}, {"name": "Tile", "tag": "second"}]},
                 {"name": "Row", "children": [{"name": "Tile", "tag": "third"}]}]}]})");
  ASSERT_TRUE(r) << r.error().message;
  const GameObject& pack = *(*r)[0];
  const Piece* piece = pack.GetComponent<Piece>();
  ASSERT_NE(piece->buddy.get(), nullptr);
  EXPECT_EQ(piece->buddy->tag(), "first");
  // The loader and Find must agree on which object a path means, or a reference set in a file
  // would differ from the same path looked up in code.
  EXPECT_EQ(piece->buddy.get(), pack.Find("Row/Tile"));
}

TEST_F(TemplateLoadTest, CopiesOfLoadedTemplatesReferTheirOwnParts) {
  auto r = Load(R"({"templates": [{"name": "Pack", "components": [{"type": "Piece", "buddy": "Tile"}],
                                   "children": [{"name": "Tile"}]}]})");
  ASSERT_TRUE(r) << r.error().message;
  // The copy's buddy must move from the template's Tile to the copy's own Tile. If it kept the old
  // target, every copy would share one object that is out of play.
  GameObject& copy = rt.Instantiate(*(*r)[0]);
  EXPECT_EQ(copy.GetComponent<Piece>()->buddy.get(), copy.Find("Tile"));
}

TEST_F(TemplateLoadTest, SceneFilesPlaceObjectsAndTemplateCopiesWithReferencesBetweenRoots) {
  ASSERT_TRUE(Load(R"({"templates": [{"name": "Spark", "components": [{"type": "Piece", "mass": 4}]}]})"));
  // This replaces the template text in the same file. Spark is still available because it already
  // lives in the runtime, not because the file is read again.
  std::ofstream(file) << R"({"objects": [
    {"name": "Manager", "components": [{"type": "Piece", "buddy": "Floor/Top", "other": "Left"}]},
    {"name": "Floor", "children": [{"name": "Top"}]},
    {"template": "Spark", "name": "Left", "position": [-2, 0, 0]}]})";
  Scene scene(rt, "Test", Scene::Kind::Regular);
  ASSERT_TRUE(LoadSceneFile(file.string(), scene, registry));
  GameObject* manager = scene.Find("Manager");
  ASSERT_NE(manager, nullptr);
  auto* piece = manager->GetComponent<Piece>();
  EXPECT_EQ(piece->buddy.get(), scene.Find("Floor/Top")) << "a path starts at a root of the scene";
  ASSERT_NE(piece->other.get(), nullptr) << "a later object may be named: references resolve at the end";
  EXPECT_EQ(piece->other->gameObject().name(), "Left");
  EXPECT_FLOAT_EQ(piece->other->mass, 4) << "a copy of the template";
  EXPECT_EQ(piece->other->transform().localPosition(), Vector3(-2, 0, 0));

  // Spark is still loaded here, so the "colour" case gets past the template lookup and fails on
  // the key itself. The messages run from the object to the field to the reason.
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Piece", "buddy": "Nowhere"}]}]})",
       "object 'A': field 'Piece.buddy': no object at 'Nowhere'"},
      {R"({"objects": [{"template": "Missing", "name": "B"}]})", "object 'B': field 'template': no template named 'Missing'"},
      {R"({"objects": [{"template": "Spark", "colour": 1}]})", "field 'colour': unknown key of a template copy"},
      {R"({"things": []})", "expected {\"objects\": [...]}"},
  };
  for (const auto& c : cases) {
    std::ofstream(file) << c.text;
    // A fresh scene for each case keeps objects made by an earlier failed load out of the next
    // one.
    Scene broken(rt, "Broken", Scene::Kind::Regular);
    Status s = LoadSceneFile(file.string(), broken, registry);
    ASSERT_FALSE(s) << c.text;
    EXPECT_NE(s.error().message.find(file.string()), std::string::npos) << s.error().message;
    EXPECT_NE(s.error().message.find(c.expected), std::string::npos) << s.error().message;
  }
}

TEST_F(TemplateLoadTest, AHostileNestingIsRefusedAtALimit) {
  // Each level opens with an object and a child list and is closed again below, so the text is
  // well-formed JSON. The refusal must therefore come from the depth limit, not from a syntax
  // error.
  std::string text = R"({"templates": [)";
  for (int i = 0; i < 10000; ++i) text += R"({"name": "n", "children": [)";
  text += R"({"name": "leaf"})";
  for (int i = 0; i < 10000; ++i) text += "]}";
  text += "]}";
  auto r = Load(text);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find("nested more than 64 deep"), std::string::npos) << r.error().message;
  EXPECT_TRUE(rt.templates().roots().empty());
}

}  // namespace
