#include "gameplay/IngameScene.h"

#include <filesystem>
#include <fstream>

#include "gameplay/ContentChecks.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/DressingMirror.h"
#include "gameplay/EffectManager.h"
#include "gameplay/GameContent.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderWorld.h"

namespace Tarquel {

namespace {

// The file's records, read through the same field descriptions as templates.
template <class T>
platform::Status ReadList(platform::Runtime& runtime, const std::string& file, const char* key, std::vector<T>& out) {
  std::ifstream in(file);
  if (!in) return platform::Error{file + ": cannot be read"};
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains(key))
    return platform::Error{file + ": expected {\"" + std::string(key) + "\": [...]}"};
  platform::LoadContext ctx;
  ctx.file = file;
  ctx.runtime = &runtime;
  ctx.field = key;
  if (platform::Status s = platform::FieldTraits<std::vector<T>>::Load(out, json[key], ctx); !s) return s;
  return platform::FinishLoad(ctx);
}

platform::MeshPtr Shape(platform::Runtime& runtime, platform::MeshShape shape, glm::vec3 size, float radius = 0) {
  platform::MeshDesc desc;
  desc.shape = shape;
  desc.size = size;
  desc.radius = radius;
  return platform::RenderWorld::Of(runtime).meshes().Get(desc);
}

platform::MaterialPtr NamedMaterial(platform::Runtime& runtime, const char* name) {
  return platform::RenderWorld::Of(runtime).FindMaterial(name);
}

}  // namespace

platform::Result<IngameContent> LoadIngameContent(platform::Runtime& runtime, const std::string& contentDir) {
  IngameContent content;
  const std::filesystem::path dir(contentDir);
  if (platform::Status s = ReadList(runtime, (dir / "levels.json").string(), "levels", content.levels); !s)
    return s.error();
  if (platform::Status s =
          ReadList(runtime, (dir / "environments.json").string(), "environments", content.environments);
      !s)
    return s.error();
  for (const LevelConfig& level : content.levels)
    for (const auto& pack : level.listDominoPackTemplate)
      if (pack && pack->GetComponent<DominoPackController>() == nullptr)
        return platform::Error{(dir / "levels.json").string() + ": level " + std::to_string(level.levelNumber) +
                               ": template '" + pack->name() + "' has no DominoPackController on its root"};
  if (platform::Status s = CheckLevelRecords(content.levels, (dir / "levels.json").string()); !s) return s.error();
  auto endless = EndlessLevels::Load((dir / "endless.json").string());
  if (!endless) return endless.error();
  content.endless = std::move(*endless);
  return content;
}

void BuildIngameWorld(platform::Scene& scene, const IngameContent& content) {
  platform::Runtime& runtime = scene.runtime();

  // The camera stands behind the start and looks along +z over the field, so that a pack at the
  // middle of the field shows whole on a portrait screen.
  platform::GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 11.0f, -6.5f});
  cameraObject.transform().SetEulerAngles({47, 0, 0});
  platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
  camera.fieldOfView = 60;

  platform::GameObject& sun = scene.CreateObject("Directional Light");
  sun.transform().SetEulerAngles({55, -35, 0});
  sun.AddComponent<platform::Light>();

  // The gradient behind everything: its material is the scene's background material.
  platform::GameObject& background = scene.CreateObject("Background");
  platform::MaterialPtr backgroundMaterial = NamedMaterial(runtime, "Background");
  background.AddComponent<platform::MeshFilter>().SetSharedMesh(Shape(runtime, platform::MeshShape::Plane, {1, 0, 1}));
  background.AddComponent<platform::MeshRenderer>().SetSharedMaterial(backgroundMaterial);

  // The floor: a top layer on a thicker bottom layer; its top surface lies at y = -0.5.
  platform::GameObject& ground = scene.CreateObject("Ground");
  ground.SetLayer(GameLayers::Floor);
  ground.transform().SetPosition({0, -0.5f, 8});
  platform::GameObject& groundTop = scene.CreateObject("Top", &ground);
  auto& topFilter = groundTop.AddComponent<platform::MeshFilter>();
  auto& topRenderer = groundTop.AddComponent<platform::MeshRenderer>();
  platform::GameObject& groundBottom = scene.CreateObject("Bottom", &ground);
  groundBottom.transform().SetLocalPosition({0, -0.27f, 0});  // a 0.5 slab whose top lies just under the top layer
  auto& bottomFilter = groundBottom.AddComponent<platform::MeshFilter>();
  auto& bottomRenderer = groundBottom.AddComponent<platform::MeshRenderer>();
  platform::GameObject& floorBody = scene.CreateObject("FloorCollider", &ground);
  floorBody.SetLayer(GameLayers::Floor);
  floorBody.transform().SetLocalPosition({0, -0.5f, 0});
  floorBody.AddComponent<platform::BoxCollider>().SetSize({40, 1, 60});

  // The side walls stand inside the field's bounds, so the piece bounces back before it leaves.
  // The session dresses the left wall; the right one wears the same mesh and material.
  platform::GameObject& walls = scene.CreateObject("Walls");
  walls.SetLayer(GameLayers::Wall);
  walls.transform().SetPosition({-6.75f, -0.5f, 8});
  auto& wallFilter = walls.AddComponent<platform::MeshFilter>();
  auto& wallRenderer = walls.AddComponent<platform::MeshRenderer>();
  walls.AddComponent<platform::BoxCollider>().SetSize({0.5f, 2.0f, 32});
  platform::GameObject& rightWall = scene.CreateObject("WallRight");
  rightWall.SetLayer(GameLayers::Wall);
  rightWall.transform().SetPosition({6.75f, -0.5f, 8});
  rightWall.AddComponent<platform::MeshFilter>();
  rightWall.AddComponent<platform::MeshRenderer>();
  rightWall.AddComponent<platform::BoxCollider>().SetSize({0.5f, 2.0f, 32});
  auto& mirror = rightWall.AddComponent<DressingMirror>();
  mirror.sourceFilter = &wallFilter;
  mirror.sourceRenderer = &wallRenderer;
  // A back wall behind the field's far end keeps a long launch in play.
  platform::GameObject& backWall = scene.CreateObject("WallBack");
  backWall.SetLayer(GameLayers::Wall);
  backWall.transform().SetPosition({0, -0.5f, 22.75f});
  backWall.AddComponent<platform::BoxCollider>().SetSize({14, 2.0f, 0.5f});

  // The piece: its mesh rolls on a child, so that the piece itself keeps facing its way.
  platform::GameObject& piece = scene.CreateObject("Player");
  piece.SetLayer(GameLayers::Player);
  piece.SetTag("Player");
  platform::GameObject& pieceMesh = scene.CreateObject("Mesh", &piece);
  pieceMesh.SetLayer(GameLayers::Player);
  auto& pieceFilter = pieceMesh.AddComponent<platform::MeshFilter>();
  pieceFilter.SetSharedMesh(Shape(runtime, platform::MeshShape::Sphere, {1, 1, 1}));
  auto& pieceRenderer = pieceMesh.AddComponent<platform::MeshRenderer>();
  pieceRenderer.SetSharedMaterial(NamedMaterial(runtime, "Piece"));
  // Sensed by coins; a trigger, so it never shoves fallen tiles about by contact.
  auto& pieceBody = piece.AddComponent<platform::SphereCollider>();
  pieceBody.SetRadius(0.5f);
  pieceBody.SetIsTrigger(true);
  auto& player = piece.AddComponent<PlayerController>();
  player.meshRenderer = &pieceRenderer;
  player.meshFilder = &pieceFilter;
  player.wallLayer = platform::LayerMask::Of(GameLayers::Wall);
  player.dominoLayer = platform::LayerMask::Of(GameLayers::Domino);
  player.obstacleLayer = platform::LayerMask::Of(GameLayers::Obstacle);

  // Celebration confetti, played when the level completes.
  std::vector<platform::Ref<platform::ParticleSystem>> confetti;
  if (platform::GameObject* tmpl = platform::FindTemplate(runtime, "Confetti")) {
    for (float x : {-3.5f, 0.0f, 3.5f}) {
      platform::GameObject& c = runtime.Instantiate(*tmpl, nullptr, &scene);
      c.transform().SetPosition({x, 1.0f, 7.0f});
      if (auto* particles = c.GetComponent<platform::ParticleSystem>()) confetti.push_back(particles);
    }
  }

  platform::GameObject& managers = scene.CreateObject("IngameManager");
  auto& pools = managers.AddComponent<PoolManager>();
  pools.markerTemplate = platform::FindTemplate(runtime, "Marker");
  pools.listEnvironmentSelectionData = content.environments;
  auto& effects = managers.AddComponent<EffectManager>();
  effects.cubeSmokeEffectTemplate = platform::FindTemplate(runtime, "SmokePuff");
  effects.coinCollectEffectTemplate = platform::FindTemplate(runtime, "CoinSparkle");
  auto& session = managers.AddComponent<IngameManager>();
  session.testingLevel = content.testingLevel;
  session.reviveWaitTime = content.reviveWaitTime;
  session.listLevelConfig = content.levels;
  session.endlessLevels = &content.endless;
  session.groundTopMeshFilter = &topFilter;
  session.groundTopMeshRenderer = &topRenderer;
  session.groundBottomMeshFilter = &bottomFilter;
  session.groundBottomMeshRenderer = &bottomRenderer;
  session.wallMeshFilter = &wallFilter;
  session.wallMeshRenderer = &wallRenderer;
  session.backgroundMaterial = backgroundMaterial;
  session.completedLevelEffects = confetti;
}

}  // namespace Tarquel
