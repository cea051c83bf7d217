#include "app/Host.h"

#include <filesystem>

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
#include "platform/store/PreferenceStore.h"
#include "app/CharacterPictures.h"
#include "platform/ui/UiSystem.h"

namespace app {

std::string DefaultContentDir() { return ContentDir(); }

Host::Host(HostDef def) : def_(std::move(def)) {}

Host::~Host() {
  // The runtime's objects are torn down first, while every service they use still lives.
  ui_.reset();
  ads_.reset();
  runtime_.reset();
}

std::variant<std::unique_ptr<Host>, HostError> Host::Create(const HostDef& def) {
  std::unique_ptr<Host> host(new Host(def));
  Host& h = *host;
  if (h.def_.contentDir.empty()) h.def_.contentDir = DefaultContentDir();
  if (h.def_.soundDir.empty()) h.def_.soundDir = SoundDir();

  auto fill = platform::AdFill::Parse(def.ads);
  if (!fill) return HostError{2, fill.error().message};
  if ((def.inMemoryStore || def.store) && def.dataDir.empty()) {
    // A run that keeps nothing on disk has no data folder either (its screenshot goes nowhere).
    if (!def.store) h.store_ = std::make_unique<platform::PreferenceStore>(platform::PreferenceStore::InMemory());
  } else {
    auto folder = def.dataDir.empty() ? platform::DataFolder::Default() : platform::DataFolder::At(def.dataDir);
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
  h.ui_ = std::make_unique<platform::ui::UiSystem>(runtime);
  runtime.Provide(h.audio_.get());
  runtime.Provide(h.ads_.get());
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
  runtime.onSuspend.push_back([store = &h.store()] {
    if (auto s = store->Save(); !s) platform::LogError(s.error().message);
  });

  if (platform::Status loaded = LoadGameAssets(runtime, *h.assets_, h.def_.contentDir, h.def_.soundDir); !loaded)
    return HostError{2, loaded.error().message};
  if (platform::Status registered = RegisterGameScenes(runtime, *h.assets_); !registered)
    return HostError{2, registered.error().message};
  // The cells find their pictures by name in every run; a window draws them when it opens.
  CharacterPictures::Name(*h.ui_, h.assets_->hub.characterControls);
  return host;
}

bool Host::Start(const std::string& scene) {
  if (!runtime_->scenes().IsRegistered(scene)) return false;
  runtime_->StartScene(scene);
  return true;
}

void Host::Step() { runtime_->Frame(1.0 / 60.0); }

}  // namespace app
