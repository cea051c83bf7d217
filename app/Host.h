#pragma once
// The one composition root: the platform services of a run in their destruction order, the game's
// content and its registered scenes. The game, the tools, the benchmarks and the tests all build the
// game through it, so every one of them runs the real scenes.
#include <cstdint>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "platform/core/Result.h"

namespace platform {
class AdMediationService;
class AudioDevice;
class Browser;
class Clock;
class DataFolder;
class PreferenceStore;
class Random;
class Runtime;
class ShareSheet;
namespace ui {
class UiSystem;
}
}  // namespace platform

namespace app {

struct HostDef {
  /// No window, GL or audio device; the device services record instead of acting.
  bool headless = true;
  /// The authored content; empty: the installed or built content (DefaultContentDir).
  std::string contentDir;
  /// The synthesized sounds; empty: the built ones.
  std::string soundDir;
  /// Where the store and the screenshot live; empty: the per-user data folder.
  std::string dataDir;
  /// A store that never touches the disk (tests that need no file).
  bool inMemoryStore = false;
  /// A store of the caller's, which must outlive the host (tests that look at it across runs);
  /// none: the host opens its own.
  platform::PreferenceStore* store = nullptr;
  uint64_t seed = 0;
  /// The local test-ad service's fill: "always", "never" or "delay:SECONDS".
  std::string ads = "always";
  int screenWidth = 540;
  int screenHeight = 960;
};

/// Why a host could not be made; `exitCode` follows the runner's codes (1 the machine, 2 bad
/// options or content).
struct HostError {
  int exitCode = 1;
  std::string message;
};

class Host {
 public:
  /// Opens the data folder and the store, loads and checks every content file, and registers the
  /// scenes. Content errors name the file, the object and the field.
  static std::variant<std::unique_ptr<Host>, HostError> Create(const HostDef& def);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  platform::Runtime& runtime() { return *runtime_; }
  platform::PreferenceStore& store() { return def_.store ? *def_.store : *store_; }
  platform::ui::UiSystem& ui() { return *ui_; }
  platform::AdMediationService& ads() { return *ads_; }
  platform::AudioDevice& audio() { return *audio_; }
  /// None for a run that keeps nothing on disk.
  platform::DataFolder* folder() { return folder_.get(); }
  GameAssets& assets() { return *assets_; }
  const HostDef& def() const { return def_; }

  /// Starts the run in `scene` (default "Home"); false when no scene has that name.
  bool Start(const std::string& scene = "Home");
  /// One headless frame of 1/60 s.
  void Step();

 private:
  explicit Host(HostDef def);

  HostDef def_;
  // Declared in the order they must be made; destroyed in reverse, so that nothing outlives what it uses:
  // the runtime's components use every service above it until it has ended.
  std::unique_ptr<platform::DataFolder> folder_;
  std::unique_ptr<platform::PreferenceStore> store_;
  std::unique_ptr<platform::Random> random_;
  std::unique_ptr<platform::Clock> clock_;
  std::unique_ptr<platform::Browser> browser_;
  std::unique_ptr<platform::ShareSheet> share_;
  std::unique_ptr<platform::AudioDevice> audio_;
  std::unique_ptr<GameAssets> assets_;
  std::unique_ptr<platform::Runtime> runtime_;
  std::unique_ptr<platform::AdMediationService> ads_;
  std::unique_ptr<platform::ui::UiSystem> ui_;
};

/// The content folder used when none is given: beside an installed game, or the built tree's.
std::string DefaultContentDir();

}  // namespace app
