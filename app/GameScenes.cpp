#include "app/GameScenes.h"

#include "app/HomeBackdrop.h"

#include <filesystem>

#include "app/ColliderMeshes.h"
#include "gameplay/CharacterShapes.h"
#include "gameplay/GameContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderWorld.h"
#include "gameplay/CharacterController.h"
#include "screens/GameIcons.h"
#include "screens/Interface.h"
#include "screens/ScreenComponents.h"
#include "screens/SceneLoader.h"
#include "screens/SceneStartReporter.h"
#include "screens/ViewManager.h"
#include "services/DailyRewardManager.h"
#include "services/ServicesManager.h"
#include "services/ShareManager.h"

namespace app {

std::string ContentDir() { return DOMINOES_CONTENT_DIR; }
std::string SoundDir() { return DOMINOES_SOUND_DIR; }

platform::Status LoadGameAssets(platform::Runtime& runtime, GameAssets& assets, const std::string& contentDir,
                                const std::string& soundDir) {
  assets.contentDir = contentDir;
  Tarquel::GameLayers::Define(runtime);
  Tarquel::RegisterCharacterShapes(platform::RenderWorld::Of(runtime).meshes());
  Tarquel::RegisterGameIcons(runtime);
  Tarquel::RegisterGameComponents(assets.registry);
  Tarquel::RegisterScreenComponents(assets.registry);
  UseDrawnMeshesForColliders(runtime);
  if (platform::Status s = Tarquel::LoadSharedContent(runtime, assets.registry, contentDir); !s) return s;
  auto ingame = Tarquel::LoadIngameContent(runtime, contentDir);
  if (!ingame) return ingame.error();
  assets.ingame = std::move(*ingame);
  for (const auto& root : runtime.templates().roots())
    if (auto* character = root->GetComponent<Tarquel::CharacterController>())
      assets.hub.characterControls.push_back(character);
  if (assets.hub.characterControls.empty())
    return platform::Error{contentDir + "/characters.json: at least one character is needed"};
  assets.hub.sounds = Tarquel::LoadHubSounds(std::filesystem::path(contentDir) / "sounds.json", soundDir);
  auto ads = Tarquel::LoadAdManagerSettings(std::filesystem::path(contentDir) / "ads.json");
  if (!ads) return ads.error();
  assets.hub.ads = std::move(*ads);
  auto rewards = Tarquel::LoadDailyRewardItems(std::filesystem::path(contentDir) / "dailyrewards.json");
  if (!rewards) return rewards.error();
  assets.hub.dailyRewardItems = std::move(*rewards);
  auto share = Tarquel::LoadShareSettings(std::filesystem::path(contentDir) / "share.json");
  if (!share) return share.error();
  assets.hub.shareSettings = std::move(*share);
  return {};
}

namespace {

// What every scene holds besides its own objects: the service hub and the interface, then the
// objects of the scene's file. The hub and the interface outlive their first scene, and a later copy
// would only destroy itself when it wakes, so a scene entered after the first builds neither (the
// check at start, with nothing alive yet, builds both).
platform::Status BuildScene(platform::Scene& scene, GameAssets& assets, const std::string& name) {
  if (Tarquel::ServicesManager::Instance() == nullptr) Tarquel::CreateServicesHub(scene, assets.hub);
  if (!Tarquel::ViewManager::Instance)
    if (platform::Status s = Tarquel::BuildInterface(scene, assets.registry, assets.layouts); !s) return s;
  const platform::SceneSource& file = assets.scenes.find(name)->second;
  if (name == "ingame") return Tarquel::BuildIngameWorld(scene, assets.ingame, assets.registry, file);
  if (name == "home") return BuildHomeWorld(scene, assets.ingame.environments, assets.registry, file);
  return platform::LoadScene(file, scene, assets.registry);
}

}  // namespace

platform::Status RegisterGameScenes(platform::Runtime& runtime, GameAssets& assets) {
  const std::pair<const char*, const char*> scenes[] = {
      {"Loading", "loading"}, {"Home", "home"}, {"Ingame", "ingame"}, {"Character", "character"}};
  auto layouts = Tarquel::ReadInterfaceLayouts(assets.contentDir);
  if (!layouts) return layouts.error();
  assets.layouts = std::move(*layouts);
  for (const auto& [scene, file] : scenes) {
    auto source = platform::ReadSceneFile(assets.contentDir + "/scenes/" + file + ".json");
    if (!source) return source.error();
    assets.scenes[file] = std::move(*source);
  }
  for (const auto& [scene, file] : scenes) {
    // Checked once at start, so that a broken scene stops the game with its message instead of
    // leaving a scene without its screens or session.
    {
      platform::Scene check(runtime, scene, platform::Scene::Kind::Regular);
      if (platform::Status s = BuildScene(check, assets, file); !s) return s;
    }
    runtime.scenes().Register(scene, [&assets, file = std::string(file)](platform::Scene& s) {
      if (platform::Status built = BuildScene(s, assets, file); !built) platform::LogError(built.error().message);
    });
  }
  return {};
}

}  // namespace app
