/*
 * Reads the level, theme and endless records from their JSON files and later hands them to a
 * freshly loaded "Ingame" scene. LoadIngameContent runs first and stops at the first error, so
 * BuildIngameWorld works from complete records. The scene receives copies of the levels and themes
 * but only a pointer to the endless levels, so the content has to outlive every scene built from
 * it.
 */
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
  // With exceptions turned off, malformed text yields a discarded value, so it is reported by the
  // same error as a missing key.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains(key))
    return platform::Error{file + ": expected {\"" + std::string(key) + "\": [...]}"};
  platform::LoadContext ctx;
  ctx.file = file;
  // Needed by fields that look names up in the runtime; a layer mask given as names, for one,
  // fails to load without it.
  ctx.runtime = &runtime;
  ctx.field = key;
  if (platform::Status s = platform::FieldTraits<std::vector<T>>::Load(out, json[key], ctx); !s) return s;
  return platform::FinishLoad(ctx);
}

}  // namespace

// testingLevel and reviveWaitTime are not read from any of these files; they keep their defaults
// of 0 and 5 unless the caller changes them.
platform::Result<IngameContent> LoadIngameContent(platform::Runtime& runtime, const std::string& contentDir) {
  IngameContent content;
  const std::filesystem::path dir(contentDir);
  if (platform::Status s = ReadList(runtime, (dir / "levels.json").string(), "levels", content.levels); !s)
    return s.error();
  if (platform::Status s =
          ReadList(runtime, (dir / "environments.json").string(), "environments", content.environments);
      !s)
    return s.error();
  // IngameManager::Start takes the controller from the root of each copied pack and uses it at
  // once, so a template without one is refused here, by level and name, before any play.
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

platform::Status BuildIngameWorld(platform::Scene& scene, const IngameContent& content,
                                  const platform::ComponentRegistry& registry, const platform::SceneSource& sceneFile) {
  if (platform::Status s = platform::LoadScene(sceneFile, scene, registry); !s) return s;
  // The level and theme records live in their own files, read and checked once at start; the scene
  // file names the objects that use them.
  IngameManager* session = nullptr;
  PoolManager* pools = nullptr;
  // Only root objects are searched, not their children, and the first match of each type wins. The
  // two components may sit on different roots.
  for (const auto& object : scene.roots()) {
    if (!session) session = object->GetComponent<IngameManager>();
    if (!pools) pools = object->GetComponent<PoolManager>();
  }
  if (session == nullptr || pools == nullptr)
    return platform::Error{sceneFile.file + ": the scene needs an object with the IngameManager and PoolManager"};
  // Replaces whatever the scene file gave for these fields. The session's Start chooses its level
  // from them, so they must be in place before it runs.
  session->testingLevel = content.testingLevel;
  session->reviveWaitTime = content.reviveWaitTime;
  session->listLevelConfig = content.levels;
  // A pointer, not a copy: ChooseLevel follows it when the saved level lies past the authored
  // ones.
  session->endlessLevels = &content.endless;
  pools->listEnvironmentSelectionData = content.environments;
  return {};
}

}  // namespace Tarquel
