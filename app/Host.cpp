#include "app/Host.h"

#include <filesystem>

#include "app/GameIdentity.h"
#include "app/ContentLocation.h"

#include "platform/ads/AdMediationService.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Random.h"
#include "platform/device/ShareSheet.h"
#include "platform/gameservices/GameServicesService.h"
#include "platform/gameservices/LeaderboardsOverlay.h"
#include "platform/store/PreferenceStore.h"
#include "app/CharacterPictures.h"
#include "platform/ui/UiSystem.h"

namespace app {

std::string DefaultContentDir() {
  // The installed game's, or the build folder's as its note names it; a test or tool elsewhere in
  // the build tree takes the tree's own.
  if (auto at = FindDataLocation()) return at->content.string();
  return ContentDir();
}

Host::Host(HostDef def) : def_(std::move(def)) {}

Host::~Host() {
  // The runtime's objects are torn down first, while every service they use still lives.
  ui_.reset();
  gameServices_.reset();
  ads_.reset();
  runtime_.reset();
}

std::variant<std::unique_ptr<Host>, HostError> Host::Create(const HostDef& def) {
  std::unique_ptr<Host> host(new Host(def));
  Host& h = *host;
  const auto located = FindDataLocation();
  if (h.def_.contentDir.empty()) h.def_.contentDir = located ? located->content.string() : ContentDir();
  if (h.def_.soundDir.empty()) h.def_.soundDir = located ? located->sounds.string() : SoundDir();
  if (h.def_.fontDir.empty() && located) h.def_.fontDir = located->fonts.string();

  auto fill = platform::AdFill::Parse(def.ads);
  if (!fill) return HostError{2, fill.error().message};
  if ((def.inMemoryStore || def.store) && def.dataDir.empty()) {
    // A run that keeps nothing on disk has no data folder either (its screenshot goes nowhere).
    if (!def.store) h.store_ = std::make_unique<platform::PreferenceStore>(platform::PreferenceStore::InMemory());
  } else {
    auto folder = def.dataDir.empty() ? platform::DataFolder::Default(kDataOrganization, kDataApplication)
                                      : platform::DataFolder::At(def.dataDir);
    if (!folder) return HostError{1, folder.error().message};
    h.folder_ = std::make_unique<platform::DataFolder>(*folder);
    if (!def.store)
      h.store_ = std::make_unique<platform::PreferenceStore>(def.inMemoryStore ? platform::PreferenceStore::InMemory()
                                                                               : platform::PreferenceStore::Open(folder->Path("prefs.db")));
  }
  const platform::DeviceMode mode = def.headless ? platform::DeviceMode::Recording : platform::DeviceMode::Live;
  h.random_ = std::make_unique<platform::Random>(def.seed);
  h.clock_ = std::make_unique<platform::Clock>();
  h.browser_ = std::make_unique<platform::Browser>(mode);
  h.share_ = std::make_unique<platform::ShareSheet>(mode);
  platform::AudioDeviceDef audioDef;
  audioDef.silent = def.headless;
  h.audio_ = std::make_unique<platform::AudioDevice>(audioDef);
  h.assets_ = std::make_unique<GameAssets>();
  h.runtime_ = std::make_unique<platform::Runtime>();
  platform::Runtime& runtime = *h.runtime_;
  h.ads_ = std::make_unique<platform::AdMediationService>(h.store(), runtime.time(), *fill);
  auto gameServicesDef = platform::LoadGameServicesDef(std::filesystem::path(h.def_.contentDir) / "gameservices.json");
  if (!gameServicesDef) return HostError{2, gameServicesDef.error().message};
  // The local game-services platform keeps its boards in a file of its own beside the store.
  h.gameServices_ = std::make_unique<platform::GameServicesService>(
      h.folder_ && !def.inMemoryStore ? platform::LeaderboardStore::Open(h.folder_->Path("leaderboards.db"))
                                      : platform::LeaderboardStore::InMemory(),
      runtime.time(), std::move(*gameServicesDef));
  if (def.headless) {
    h.clock_->SetSimulated(def.clock.value_or(h.clock_->Now()),
                           [&runtime] { return runtime.time().realtimeSinceStartup(); });
  } else if (def.clock) {
    h.clock_->Advance(platform::SecondsBetween(h.clock_->Now(), *def.clock));
  }
  h.ui_ = std::make_unique<platform::ui::UiSystem>(runtime);
  // Baked glyphs are kept beside the store: a later start with the same fonts skips the bake.
  if (h.folder_) h.ui_->SetGlyphCache(h.folder_->Path("cache/glyphs.bin"));
  runtime.Provide(h.audio_.get());
  runtime.Provide(h.ads_.get());
  runtime.Provide(h.gameServices_.get());
  runtime.Provide(h.ui_.get());
  if (h.folder_) runtime.Provide(h.folder_.get());
  runtime.Provide(&h.store());
  runtime.Provide(h.random_.get());
  runtime.Provide(h.clock_.get());
  runtime.Provide(h.browser_.get());
  runtime.Provide(h.share_.get());
  runtime.Provide(&h.assets_->registry);
  runtime.input().SetScreenSize({def.screenWidth, def.screenHeight});
  // The test ads' own screen, for the whole run; after the interface system and the ad service,
  // which its canvas and its listener take when it wakes.
  if (auto overlay = platform::CreateTestAdOverlay(runtime.persistentScene()); !overlay)
    return HostError{1, overlay.error().message};
  if (auto overlay = platform::CreateLeaderboardsOverlay(runtime.persistentScene()); !overlay)
    return HostError{1, overlay.error().message};
  runtime.onSuspend.push_back([store = &h.store()] {
    if (!store->CanSave()) return;  // said once, when the store opened
    if (auto s = store->Save(); !s) platform::LogError(s.error().message);
  });

  if (platform::Status loaded = LoadGameAssets(runtime, *h.assets_, h.def_.contentDir, h.def_.soundDir); !loaded)
    return HostError{2, loaded.error().message};
  if (platform::Status registered = RegisterGameScenes(runtime, *h.assets_); !registered)
    return HostError{2, registered.error().message};
  // The cells find their pictures by name in every run; a window draws them when it opens.
  CharacterPictures::Name(*h.ui_, h.assets_->hub.characterControls);
  auto overlay = Tarquel::CreateSystemOverlay(runtime.persistentScene(), h.def_.contentDir + "/screens/overlay.json");
  if (!overlay) return HostError{2, overlay.error().message};
  h.overlay_ = *overlay;
  return host;
}

bool Host::Start(const std::string& scene) {
  if (!runtime_->scenes().IsRegistered(scene)) return false;
  runtime_->StartScene(scene);
  return true;
}

void Host::Step() { runtime_->Frame(1.0 / 60.0); }

}  // namespace app
