#include "app/HomeBackdrop.h"

#include "gameplay/DressingMirror.h"
#include "gameplay/GameContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "screens/HomeManager.h"

namespace app {

namespace {
platform::MeshPtr Shape(platform::Runtime& runtime, platform::MeshShape shape, glm::vec3 size, float radius = 0) {
  platform::MeshDesc desc;
  desc.shape = shape;
  desc.size = size;
  desc.radius = radius;
  return platform::RenderWorld::Of(runtime).meshes().Get(desc);
}

// A wall on the wall layer: a collider of `size`, and a renderer that wears the side walls'
// material (the end walls keep a mesh of their own length).
platform::GameObject& Wall(platform::Scene& scene, const char* name, platform::Vector3 at, platform::Vector3 size) {
  platform::GameObject& wall = scene.CreateObject(name);
  wall.SetLayer(Tarquel::GameLayers::Wall);
  wall.transform().SetPosition(at);
  wall.AddComponent<platform::BoxCollider>().SetSize(size);
  return wall;
}
}  // namespace

void BuildHomeBackdrop(platform::Scene& scene, const std::vector<Tarquel::EnvironmentSelectionData>& environments) {
  platform::Runtime& runtime = scene.runtime();
  platform::RenderWorld& world = platform::RenderWorld::Of(runtime);

  // High and steep over the middle of the field, so the rolling character crosses the screen
  // behind the buttons and the floor fills the picture from the top bar to the bottom row.
  platform::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 17.0f, -4.0f});
  cameraObject.transform().SetEulerAngles({62, 0, 0});
  cameraObject.AddComponent<platform::Camera>().fieldOfView = 60;

  platform::GameObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({55, -35, 0});
  sun.AddComponent<platform::Light>();

  platform::GameObject& background = scene.CreateObject("Background");
  background.AddComponent<platform::MeshFilter>().SetSharedMesh(Shape(runtime, platform::MeshShape::Plane, {1, 0, 1}));
  background.AddComponent<platform::MeshRenderer>().SetSharedMaterial(world.FindMaterial("Background"));

  // The floor of a field, as in play: a top layer on a thicker bottom layer, its top at y = -0.5.
  platform::GameObject& ground = scene.CreateObject("Ground");
  ground.SetLayer(Tarquel::GameLayers::Floor);
  ground.transform().SetPosition({0, -0.5f, 8});
  platform::GameObject& groundTop = scene.CreateObject("Top", &ground);
  auto& topFilter = groundTop.AddComponent<platform::MeshFilter>();
  auto& topRenderer = groundTop.AddComponent<platform::MeshRenderer>();
  platform::GameObject& groundBottom = scene.CreateObject("Bottom", &ground);
  groundBottom.transform().SetLocalPosition({0, -0.27f, 0});
  auto& bottomFilter = groundBottom.AddComponent<platform::MeshFilter>();
  auto& bottomRenderer = groundBottom.AddComponent<platform::MeshRenderer>();

  // Side walls where play has them; the manager dresses the left one and the others follow it.
  platform::GameObject& left = Wall(scene, "Walls", {-6.75f, -0.5f, 8}, {0.5f, 2.0f, 32});
  auto& wallFilter = left.AddComponent<platform::MeshFilter>();
  auto& wallRenderer = left.AddComponent<platform::MeshRenderer>();
  platform::GameObject& right = Wall(scene, "WallRight", {6.75f, -0.5f, 8}, {0.5f, 2.0f, 32});
  right.AddComponent<platform::MeshFilter>();
  right.AddComponent<platform::MeshRenderer>();
  auto& rightMirror = right.AddComponent<Tarquel::DressingMirror>();
  rightMirror.sourceFilter = &wallFilter;
  rightMirror.sourceRenderer = &wallRenderer;
  // End walls close the field: the character never stops, and without them it would leave the
  // picture for good within seconds.
  // A strip runs along its z, so the end walls turn theirs across the field.
  const platform::MeshPtr endMesh = Shape(runtime, platform::MeshShape::WallStrip, {0.5f, 1.2f, 13.0f}, 0.2f);
  for (auto [name, z] : {std::pair{"WallBack", 16.0f}, std::pair{"WallFront", -1.0f}}) {
    platform::GameObject& end = Wall(scene, name, {0, -0.5f, z}, {14, 2.0f, 0.5f});
    platform::GameObject& strip = scene.CreateObject("Strip", &end);
    strip.transform().SetLocalEulerAngles({0, 90, 0});
    strip.AddComponent<platform::MeshFilter>().SetSharedMesh(endMesh);
    strip.AddComponent<platform::MeshRenderer>();
    strip.AddComponent<Tarquel::DressingMirror>().sourceRenderer = &wallRenderer;
  }

  // The character: it faces its way of travel, and its mesh rolls on a child.
  platform::GameObject& character = scene.CreateObject("Character");
  character.SetLayer(Tarquel::GameLayers::Player);
  character.transform().SetPosition({0, 0, 4});
  // Larger than in play: seen from high above, a piece of play's size would be a dot behind the title.
  character.transform().SetLocalScale(platform::Vector3(1.6f));
  platform::GameObject& mesh = scene.CreateObject("Mesh", &character);
  mesh.SetLayer(Tarquel::GameLayers::Player);
  auto& meshFilter = mesh.AddComponent<platform::MeshFilter>();
  meshFilter.SetSharedMesh(Shape(runtime, platform::MeshShape::Sphere, {1, 1, 1}));
  auto& meshRenderer = mesh.AddComponent<platform::MeshRenderer>();
  meshRenderer.SetSharedMaterial(world.FindMaterial("Piece"));

  platform::GameObject& managerObject = scene.CreateObject("HomeManager");
  auto& home = managerObject.AddComponent<Tarquel::HomeManager>();
  home.characterTrans = &character;
  home.characterMeshFilter = &meshFilter;
  home.characterMeshRenderer = &meshRenderer;
  home.wallLayer = platform::LayerMask::Of(Tarquel::GameLayers::Wall);
  home.groundTopMeshFilter = &topFilter;
  home.groundTopMeshRenderer = &topRenderer;
  home.groundBottomMeshFilter = &bottomFilter;
  home.groundBottomMeshRenderer = &bottomRenderer;
  home.wallMeshFilter = &wallFilter;
  home.wallMeshRenderer = &wallRenderer;
  home.listEnvironmentSelectionData = environments;
}

}  // namespace app
