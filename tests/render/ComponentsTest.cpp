/*
 * Exercises the render components on objects in a Runtime: shared and own assets, bounds,
 * registration for drawing, the choice of main camera, particle effects and loading from JSON. The
 * RenderComponents fixture gives each test its own Runtime, whose RenderWorld holds the list of
 * renderers to draw and the mesh library. RenderLoad adds the component registry and a shape
 * family, then writes JSON to a temporary file and loads it as templates. The camera aspect test
 * stands apart and compares the views one camera gives for several screen sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderWorld.h"

using namespace platform;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct RenderComponents : ::testing::Test {
  Runtime rt;
  // Members are built in the order they are declared: world needs rt, and box comes from the
  // world's mesh library, so this order must stay.
  RenderWorld& world = RenderWorld::Of(rt);
  MeshPtr box = world.meshes().Get({MeshShape::Box, {1, 2, 1}});
  MaterialPtr red = Material::Create(ShaderKind::Lit, {1, 0, 0, 1}, "Red");

  // Objects made here share the fixture's box and red, so comparing pointers with those two tells
  // a shared asset from an own copy.
  GameObject& Renderable(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = rt.activeScene().CreateObject(name, parent);
    o.AddComponent<MeshFilter>().SetSharedMesh(box);
    o.AddComponent<MeshRenderer>().SetSharedMaterial(red);
    return o;
  }
  // Searches for the address, since two renderers may be equal in every setting and still be
  // separate entries.
  bool Registered(const MeshRenderer* r) const {
    const auto& list = world.renderers();
    return std::find(list.begin(), list.end(), r) != list.end();
  }
};

TEST_F(RenderComponents, MaterialGivesTheRendererItsOwnCopyAndSharedMaterialIsTheAsset) {
  auto& a = *Renderable("a").GetComponent<MeshRenderer>();
  auto& b = *Renderable("b").GetComponent<MeshRenderer>();
  // The first request copies red and puts the copy in the renderer's shared slot. Later requests
  // must return that same copy, or colours set earlier would be lost.
  const MaterialPtr own = a.material();
  EXPECT_NE(own, red);
  EXPECT_EQ(own->color(), red->color()) << "the copy starts as the asset";
  EXPECT_EQ(a.material(), own) << "one copy per renderer, made once";
  EXPECT_EQ(a.sharedMaterial(), own) << "the renderer shows its copy from then on";
  own->SetColor({0, 0, 1, 1});
  EXPECT_EQ(red->color(), Color(1, 0, 0, 1)) << "the asset is untouched";
  EXPECT_EQ(b.sharedMaterial(), red);
  // Changing the asset reaches every renderer that still shares it (the background material).
  red->SetColor("_TopColor", {0, 1, 0, 1});
  EXPECT_EQ(b.sharedMaterial()->GetColor("_TopColor"), Color(0, 1, 0, 1));
  // Assigning a shared material also ends the renderer's claim to own what it shows. If that claim
  // survived, material() would hand out red itself, and recolouring a would recolour b too.
  a.SetSharedMaterial(red);
  EXPECT_NE(a.material(), red) << "after a new shared material, the next request copies again";
}

TEST_F(RenderComponents, CopiesOfAnObjectShareItsMaterialAndMakeTheirOwnOnRequest) {
  GameObject& original = Renderable("tile");
  const MaterialPtr owned = original.GetComponent<MeshRenderer>()->material();
  // Instantiate passes on the pointer to the material but not the ownership of it. The copy
  // therefore looks the same at first, and its own first request makes a further copy, which keeps
  // later colour changes away from the original.
  GameObject& copy = rt.Instantiate(original);
  MeshRenderer& r = *copy.GetComponent<MeshRenderer>();
  EXPECT_EQ(r.sharedMaterial(), owned);
  EXPECT_NE(r.material(), owned);
  EXPECT_EQ(original.GetComponent<MeshRenderer>()->sharedMaterial(), owned);
}

TEST_F(RenderComponents, MeshIsAnOwnCopyAndSharedMeshTheAsset) {
  MeshFilter& f = *Renderable("a").GetComponent<MeshFilter>();
  EXPECT_EQ(f.sharedMesh(), box);
  const MeshPtr own = f.mesh();
  EXPECT_NE(own, box);
  EXPECT_EQ(own->vertices().size(), box->vertices().size());
  EXPECT_EQ(f.mesh(), own);
  EXPECT_EQ(f.sharedMesh(), own);
  // A filter with nothing assigned still returns a mesh that can be dereferenced, so callers can
  // fill it without a null check.
  MeshFilter& empty = rt.activeScene().CreateObject("e").AddComponent<MeshFilter>();
  EXPECT_TRUE(empty.mesh()->vertices().empty()) << "no shared mesh: an empty one";
}

TEST_F(RenderComponents, BoundsFollowTheTransformInTheWorld) {
  GameObject& parent = rt.activeScene().CreateObject("pack");
  parent.transform().SetPosition({0, -0.5f, 10});
  GameObject& tile = Renderable("tile", &parent);
  tile.transform().SetLocalPosition({2, 1, 0});
  tile.transform().SetLocalEulerAngles({0, 0, 90});  // lying on its side: x and y swap
  tile.transform().SetLocalScale({1, 1, 3});
  // The centre is the parent's (0, -0.5, 10) plus the local (2, 1, 0), which gives (2, 0.5, 10).
  // The box of size (1, 2, 1) is scaled first to (1, 2, 3) and then turned about z, which swaps x
  // and y to (2, 1, 3).
  const Bounds b = tile.GetComponent<MeshRenderer>()->bounds();
  EXPECT_NEAR(b.center.x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.center.y, 0.5f, 1e-4f);
  EXPECT_NEAR(b.center.z, 10.0f, 1e-4f);
  EXPECT_NEAR(b.size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size().z, 3.0f, 1e-4f);
  // Without a mesh the bounds shrink to a point at the object's position, not at the world origin.
  GameObject& bare = rt.activeScene().CreateObject("bare");
  bare.transform().SetPosition({4, 5, 6});
  const Bounds none = bare.AddComponent<MeshRenderer>().bounds();
  EXPECT_EQ(none.center, glm::vec3(4, 5, 6));
  EXPECT_EQ(none.extents, glm::vec3(0));
}

TEST_F(RenderComponents, OnlyEnabledRenderersOfActiveObjectsAreDrawn) {
  GameObject& o = Renderable("a");
  MeshRenderer* r = o.GetComponent<MeshRenderer>();
  EXPECT_TRUE(Registered(r));
  // The component's own switch and the object's active state each take the renderer off the list
  // alone. It is listed again when both are on.
  r->SetEnabled(false);
  EXPECT_FALSE(Registered(r));
  r->SetEnabled(true);
  o.SetActive(false);
  EXPECT_FALSE(Registered(r));
  o.SetActive(true);
  EXPECT_TRUE(Registered(r));
  GameObject& tmpl = rt.templates().CreateObject("template");
  MeshRenderer& out = tmpl.AddComponent<MeshRenderer>();
  EXPECT_FALSE(Registered(&out)) << "templates are out of play";
  // No frame runs between this call and the check, so destruction must take the renderer off the
  // list at once. The template's renderer was never on it, which leaves the list empty.
  rt.Destroy(o);
  EXPECT_TRUE(world.renderers().empty());
}

// The tag wins over creation order, but only among enabled cameras. With b disabled the untagged a
// is chosen again, and once a is destroyed too the result is null, which callers have to expect.
TEST_F(RenderComponents, MainCameraIsTheTaggedOneElseTheFirst) {
  EXPECT_EQ(Camera::main(rt), nullptr);
  GameObject& first = rt.activeScene().CreateObject("first");
  Camera& a = first.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(rt), &a);
  GameObject& tagged = rt.activeScene().CreateObject("main");
  tagged.SetTag("MainCamera");
  Camera& b = tagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(rt), &b);
  b.SetEnabled(false);
  EXPECT_EQ(Camera::main(rt), &a);
  rt.Destroy(first);
  EXPECT_EQ(Camera::main(rt), nullptr);
}

TEST_F(RenderComponents, CameraProjectsThroughItsTransformOntoTheScreen) {
  // The component's projection calls take no screen size. They read it from the runtime's input,
  // so it has to be set before the first projection.
  rt.input().SetScreenSize({540, 960});
  GameObject& o = rt.activeScene().CreateObject("camera");
  o.transform().SetPosition({0, 12, -10});
  // From (0, 12, -10) the direction (0, -12, 18) leads to (0, 0, 8), so the camera looks down at
  // the ground ahead of it.
  o.transform().SetForward(glm::normalize(glm::vec3(0, -12, 18)));
  Camera& c = o.AddComponent<Camera>();
  // The piece's aim: its place on the screen, at depth 10, back into the world.
  const glm::vec3 piece(1, 0, 2);
  const glm::vec3 screen = c.WorldToScreenPoint(piece);
  // Keeping the pixel but replacing the depth slides the point along the pixel's ray to the plane
  // 10 units ahead. Only the point's own depth, as used for back below, returns the piece itself.
  const glm::vec3 anchor = c.ScreenToWorldPoint({screen.x, screen.y, 10.0f});
  EXPECT_NEAR(glm::dot(anchor - o.transform().position(), o.transform().forward()), 10.0f, 1e-3f);
  const glm::vec3 back = c.ScreenToWorldPoint(screen);
  EXPECT_NEAR(glm::length(back - piece), 0.0f, 1e-3f);
  EXPECT_NEAR(c.WorldToScreenPoint(o.transform().position() + o.transform().forward() * 5.0f).x, 270.0f, 1e-2f);
}

TEST_F(RenderComponents, ParticleSystemPlaysWhereItsObjectIsAndEndsWithIt) {
  GameObject& o = rt.activeScene().CreateObject("smoke");
  // A point emitter with zero speed keeps the particles exactly where they are born, so their
  // position reveals where the system put its emitter.
  ParticleSystemDef def;
  def.shape = ParticleShape::Point;
  def.startSpeed = {0, 0};
  def.bursts = {{0, 5}};
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  p.SetSettings(def);
  o.transform().SetPosition({3, 0, 7});
  EXPECT_FALSE(p.IsAlive());
  p.Play();
  // The burst at time 0 comes out during this frame. The object was moved after the settings were
  // given, so the emitter has to follow the transform and not a position stored earlier.
  rt.Frame(kFrame);
  ASSERT_EQ(p.simulation().particleCount(), 5);
  std::vector<ParticleInstance> out;
  p.simulation().AppendInstances(out);
  EXPECT_NEAR(glm::length(out[0].position - glm::vec3(3, 0, 7)), 0.0f, 1e-4f);

  GameObject& copy = rt.Instantiate(o);
  EXPECT_EQ(copy.GetComponent<ParticleSystem>()->simulation().particleCount(), 0) << "settings, not particles";
  EXPECT_EQ(copy.GetComponent<ParticleSystem>()->settings().bursts[0].count, 5);

  o.SetActive(false);
  EXPECT_FALSE(p.IsAlive()) << "deactivation ends the effect";
  // The flag has to be set before the object is activated, because activation is the moment at
  // which it is read. Deactivation had ended the effect, so it plays again from here without a
  // call to Play.
  p.playOnAwake = true;
  o.SetActive(true);
  EXPECT_TRUE(p.isPlaying());
}

struct RenderLoad : RenderComponents {
  ComponentRegistry registry;
  // The test's name is part of the file name, so tests running side by side in separate processes
  // do not overwrite each other's input.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               (std::string("render-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                ".json");
  void SetUp() override {
    // Component types and shape families must be known before any template is loaded, because the
    // JSON refers to both by name.
    RegisterRenderComponents(registry);
    // A family of the application's own, as a game registers its characters at start.
    ShapeFamily figures;
    figures.variants = {"Pebble", "Dice"};
    // The argument is an index into variants: 0 is Pebble and 1 is Dice. The names given to the
    // meshes let a test see which branch was built.
    figures.build = [](int variant) {
      MeshPtr mesh = BuildMesh({variant == 0 ? MeshShape::Sphere : MeshShape::Box});
      mesh->SetName(variant == 0 ? "CharacterPebble" : "CharacterDice");
      return mesh;
    };
    world.meshes().RegisterFamily("Character", std::move(figures));
  }
  // Runs even when an ASSERT has ended the test early. Removing a file that does not exist is not
  // an error.
  void TearDown() override { std::filesystem::remove(file); }
  Result<std::vector<GameObject*>> Load(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadTemplates opens the file.
    std::ofstream(file) << text;
    return LoadTemplates(file.string(), rt, registry);
  }
};

TEST_F(RenderLoad, TemplatesDescribeMeshesMaterialsCamerasLightsAndEffects) {
  std::ofstream(file.string() + ".materials") << R"({"materials": [
    {"name": "Background", "shader": "Background", "colors": {"_TopColor": [0.2, 0.4, 0.9], "_BottomColor": "#ffcc66"}}]})";
  // The material library goes first because the Sky template refers to "Background" by name, and
  // an unknown name makes the load fail.
  ASSERT_TRUE(LoadMaterialLibrary(file.string() + ".materials", rt));
  std::filesystem::remove(file.string() + ".materials");
  auto roots = Load(R"({"templates": [
    {"name": "TileA", "components": [
      {"type": "MeshFilter", "sharedMesh": {"shape": "BevelledBox", "size": [0.1, 1, 0.5], "radius": 0.03}},
      {"type": "MeshRenderer", "sharedMaterial": {"shader": "Lit", "color": [1, 0.5, 0.25]}, "castShadows": false}]},
    {"name": "TileB", "components": [
      {"type": "MeshFilter", "sharedMesh": {"shape": "BevelledBox", "size": [0.1, 1, 0.5], "radius": 0.03}}]},
    {"name": "Sky", "components": [{"type": "MeshRenderer", "sharedMaterial": "Background"}]},
    {"name": "Hero", "components": [{"type": "MeshFilter", "sharedMesh": {"shape": "Character", "variant": "Dice"}}]},
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 50}, {"type": "Light", "shadowStrength": 0.3}]},
    {"name": "Puff", "components": [{"type": "ParticleSystem", "settings": {
      "bursts": [{"time": 0, "count": 14}], "startSpeed": [1, 2], "startLifetime": 0.8, "sprite": "SoftDisc",
      "shape": "Sphere", "startColors": [[1, 1, 1, 0.9]], "sizeOverLifetime": [{"time": 0, "value": 0.5}, {"time": 1, "value": 1.5}],
      "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]}}]}
  ]})");
  ASSERT_TRUE(roots) << roots.error().message;
  // The roots come in the order of the JSON array: r[0] is TileA, r[3] is Hero and r[5] is Puff.
  const auto& r = *roots;
  EXPECT_EQ(r[0]->GetComponent<MeshFilter>()->sharedMesh(), r[1]->GetComponent<MeshFilter>()->sharedMesh())
      << "equal descriptions share a mesh, so the tiles batch";
  EXPECT_NEAR(r[0]->GetComponent<MeshFilter>()->sharedMesh()->bounds().size().y, 1.0f, 1e-4f);
  const MeshRenderer& tile = *r[0]->GetComponent<MeshRenderer>();
  // The JSON colour has three numbers, and the missing alpha is taken as 1.
  EXPECT_EQ(tile.sharedMaterial()->color(), Color(1, 0.5f, 0.25f, 1));
  EXPECT_FALSE(tile.castShadows);
  EXPECT_EQ(r[2]->GetComponent<MeshRenderer>()->sharedMaterial(), world.FindMaterial("Background"));
  // The colour was written as #ffcc66. Its green byte cc is 204, and 204 / 255 = 0.8.
  EXPECT_NEAR(world.FindMaterial("Background")->GetColor("_BottomColor").g, 0.8f, 1e-6f);
  EXPECT_EQ(r[3]->GetComponent<MeshFilter>()->sharedMesh()->name(), "CharacterDice");
  EXPECT_EQ(r[4]->GetComponent<Camera>()->fieldOfView, 50.0f);
  EXPECT_EQ(r[4]->GetComponent<Light>()->shadowStrength, 0.3f);
  const ParticleSystemDef& puff = r[5]->GetComponent<ParticleSystem>()->settings();
  EXPECT_EQ(puff.bursts.size(), 1u);
  EXPECT_EQ(puff.bursts[0].count, 14);
  // A range may be written as a single number, as here, or as a pair such as startSpeed's [1, 2],
  // where the second number becomes max.
  EXPECT_EQ(puff.startLifetime.min, 0.8f);
  EXPECT_EQ(puff.startSpeed.max, 2.0f);
  EXPECT_EQ(puff.sizeOverLifetime[1].value, 1.5f);
  EXPECT_EQ(puff.colorOverLifetime[1].color.a, 0.0f);
}

TEST_F(RenderLoad, MistakesNameTheFileObjectAndField) {
  // The expected text is searched for inside the message, so the rest of the wording can change
  // without touching these cases.
  struct Case {
    const char* json;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"templates": [{"name": "T", "components": [{"type": "MeshFilter", "sharedMesh": "Teapot"}]}]})",
       "field 'MeshFilter.sharedMesh': no mesh shape named 'Teapot'"},
      {R"({"templates": [{"name": "T", "components": [{"type": "MeshRenderer", "sharedMaterial": "Nowhere"}]}]})",
       "no material named 'Nowhere'"},
      {R"({"templates": [{"name": "T", "components": [{"type": "MeshRenderer", "sharedMaterial": {"shader": "Glass"}}]}]})",
       "shader must be"},
      {R"({"templates": [{"name": "T", "components": [{"type": "MeshFilter", "sharedMesh": {"shape": "Character", "variant": "Nobody"}}]}]})",
       "variant names no character shape"},
      {R"({"templates": [{"name": "T", "components": [{"type": "MeshFilter", "sharedMesh": {"shape": "Box", "variant": 1}}]}]})",
       "'Box' has no variants"},
      {R"({"templates": [{"name": "T", "components": [{"type": "ParticleSystem", "settings": {"startSpeed": [3, 1]}}]}]})",
       "field 'ParticleSystem.settings.startSpeed'"},
  };
  for (const Case& c : cases) {
    // Each load overwrites the same file, and each case holds one mistake, so the message can only
    // be about that one.
    auto roots = Load(c.json);
    ASSERT_FALSE(roots) << c.json;
    EXPECT_NE(roots.error().message.find(file.string()), std::string::npos) << roots.error().message;
    EXPECT_NE(roots.error().message.find(c.expected), std::string::npos) << roots.error().message;
  }
}

}  // namespace

namespace {

// The field's width seen on a 540x960 portrait screen stays in view on any screen: a taller phone
// widens the view instead of cutting the sides; a wider one shows more around the field.
TEST(CameraAspect, TheReferenceWidthStaysInViewOnEveryScreen) {
  Runtime rt;
  GameObject& o = rt.activeScene().CreateObject("camera");
  Camera& camera = o.AddComponent<Camera>();
  // The points at the left and right edges of the reference view, 10 units ahead, and the bottom one.
  const CameraView reference = camera.View({540, 960});
  const Vector3 left = reference.ScreenToWorldPoint({0, 480, 10}), right = reference.ScreenToWorldPoint({540, 480, 10});
  const Vector3 bottom = reference.ScreenToWorldPoint({270, 0, 10});
  // The reference aspect is 540 / 960 = 0.5625. The screens 1080x2400 (0.45) and 360x1000 (0.36)
  // are narrower and need widening, while 2160x3840 has exactly the reference ratio and must be
  // left alone.
  struct Case {
    glm::ivec2 screen;
    bool widened;
  } cases[] = {{{540, 960}, false}, {{1280, 720}, false}, {{1080, 2400}, true}, {{2160, 3840}, false}, {{360, 1000}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    const CameraView view = camera.View(c.screen);
    // The comparison is exact on purpose: a view that needs no widening must return the camera's
    // field unchanged, without even a rounding difference.
    EXPECT_EQ(view.fieldOfView != camera.fieldOfView, c.widened);
    for (const Vector3& edge : {left, right, bottom}) {
      const Vector3 p = view.WorldToScreenPoint(edge);
      // The edge points land right on the border of the reference view, so half a pixel is allowed
      // for rounding. On a taller screen the bottom point moves inwards: if 1080x2400 keeps the
      // width exactly, it rises from y = 0 to about y = 240.
      EXPECT_GE(p.x, -0.5f);
      EXPECT_LE(p.x, c.screen.x + 0.5f);
      EXPECT_GE(p.y, -0.5f);
    }
    // The pointer goes back through the same widened view.
    const Vector3 back = view.ScreenToWorldPoint(view.WorldToScreenPoint(right));
    EXPECT_NEAR(glm::length(back - right), 0.0f, 1e-3f);
  }
  // No screen has an aspect below 0, so this limit never widens the view.
  camera.minAspect = 0;
  EXPECT_EQ(camera.View({1080, 2400}).fieldOfView, camera.fieldOfView) << "switched off";
}

}  // namespace
