#include "app/Game.h"

#include <cstdio>
#include <iostream>

#include "app/DemoScene.h"
#include "app/GameScenes.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/WindowedLoop.h"
#include "platform/ads/AdMediationService.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Random.h"
#include "platform/device/ShareSheet.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

constexpr int kDefaultHeadlessFrames = 600;

// Everything the platform owns for one run, handed to the runtime so components can reach it.
struct Platform {
  platform::DataFolder folder;
  platform::PreferenceStore store;
  platform::Random random;
  platform::Clock clock;
  platform::Browser browser;
  platform::ShareSheet share;
};

}  // namespace

int RunGame(const Options& options) {
  auto folder = options.dataDir.empty() ? platform::DataFolder::Default() : platform::DataFolder::At(options.dataDir);
  if (!folder) {
    platform::LogError(folder.error().message);
    return 1;
  }
  const platform::DeviceMode mode = options.headless ? platform::DeviceMode::Recording : platform::DeviceMode::Live;
  Platform p{*folder, platform::PreferenceStore::Open(folder->Path("prefs.db")), platform::Random(options.seed),
             platform::Clock(), platform::Browser(mode), platform::ShareSheet(mode)};
  for (const auto& [key, value] : options.prefs) {
    if (const int* i = std::get_if<int>(&value)) {
      p.store.SetInt(key, *i);
    } else {
      p.store.SetString(key, std::get<std::string>(value));
    }
  }

  auto fill = platform::AdFill::Parse(options.ads);
  if (!fill) {
    platform::LogError(fill.error().message);
    return 2;
  }
  // Declared before the runtime: the runtime's components use them until it has ended.
  platform::AudioDeviceDef audioDef;
  audioDef.silent = options.headless;
  platform::AudioDevice audio(audioDef);
  GameAssets assets;
  platform::Runtime runtime;
  platform::AdMediationService ads(p.store, runtime.time(), *fill);
  platform::ui::UiSystem ui(runtime);
  runtime.Provide(&audio);
  runtime.Provide(&ads);
  runtime.Provide(&ui);
  runtime.Provide(&p.folder);
  runtime.Provide(&p.store);
  runtime.Provide(&p.random);
  runtime.Provide(&p.clock);
  runtime.Provide(&p.browser);
  runtime.Provide(&p.share);
  runtime.input().SetScreenSize({options.screenWidth, options.screenHeight});
  // The test ads' own screen, for the whole run; after the interface system and the ad service,
  // which its canvas and its listener take when it wakes.
  if (auto overlay = platform::CreateTestAdOverlay(runtime.persistentScene()); !overlay) {
    platform::LogError(overlay.error().message);
    return 1;
  }
  runtime.onSuspend.push_back([&p] {
    if (!p.store.CanSave()) return;  // said once, when the store opened
    if (auto s = p.store.Save(); !s) platform::LogError(s.error().message);
  });

  RegisterDemoScene(runtime.scenes());
  if (platform::Status loaded = LoadGameAssets(runtime, assets, ContentDir(), SoundDir()); !loaded) {
    platform::LogError(loaded.error().message);
    return 1;
  }
  RegisterGameScenes(runtime, assets);
  const std::string start = options.scene.empty() ? "Home" : options.scene;
  if (!runtime.scenes().IsRegistered(start)) {
    platform::LogError("--scene: no scene named '" + start + "'");
    return 2;
  }

  std::unique_ptr<ScriptPlayer> script;
  if (!options.script.empty()) {
    auto events = LoadScript(options.script);
    if (!events) {
      platform::LogError(events.error().message);
      return 2;
    }
    script = std::make_unique<ScriptPlayer>(std::move(*events), [&ui](std::string_view name) { return ui.Click(name); });
    runtime.eventSource = [&script](platform::Runtime& rt) { script->Feed(rt); };
  }

  int exitCode = 0;
  if (options.headless) {
    runtime.StartScene(start);
    const int frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames && !runtime.quitRequested(); ++i) {
      runtime.Frame(1.0 / 60.0);
      if (script && !script->failure().empty()) {
        platform::LogError(script->failure());
        exitCode = 1;
        break;
      }
    }
    runtime.NotifySuspend();
  } else {
    platform::WindowDef def;
    def.width = options.screenWidth;
    def.height = options.screenHeight;
    auto window = platform::Window::Create(def);
    if (!window) {
      platform::LogError(window.error().message);
      return 1;
    }
    runtime.Provide(window->get());
    auto renderer = platform::Renderer::Create();
    if (!renderer) {
      platform::LogError(renderer.error().message);
      return 1;
    }
    if (platform::Status s = ui.InitGraphics(); !s) platform::LogWarning(s.error().message);
    platform::SceneRenderer sceneRenderer(**renderer);
    platform::Window& win = **window;
    runtime.render = [&](platform::Runtime& rt) {
      const glm::ivec2 size = win.drawableSize();
      if (platform::Status s = sceneRenderer.Render(rt, size); !s) platform::LogError(s.error().message);
      ui.Render(size);
    };
    runtime.StartScene(start);
    WindowedRun run;
    run.frames = options.frames;
    // A scripted or captured run is a reproducible one: the same frames as headless.
    run.fixedStep = script != nullptr || !options.screenshot.empty();
    if (script) {
      auto feed = runtime.eventSource;
      run.scriptFeed = [feed](platform::Runtime& rt) { feed(rt); };
    }
    if (!options.screenshot.empty()) {
      run.afterLastFrame = [&] {
        // The last frame was presented: draw one more and read it before presenting.
        runtime.eventSource = nullptr;
        runtime.Frame(1.0 / 60.0);
        const platform::Image shot = platform::CaptureFramebuffer(0, (*window)->drawableSize());
        if (auto s = platform::WritePng(shot, options.screenshot); !s) {
          platform::LogError(s.error().message);
          exitCode = 1;
        }
      };
    }
    RunWindowed(runtime, **window, run);
    runtime.render = nullptr;
    ui.ShutdownGraphics();
    if (script && !script->failure().empty()) {
      platform::LogError(script->failure());
      exitCode = 1;
    }
  }
  if (!options.report.empty()) {
    if (auto s = WriteReport(BuildReport(runtime, p.store), options.report); !s) {
      platform::LogError(s.error().message);
      exitCode = 1;
    }
  } else if (options.headless) {
    std::cout << ReportText(BuildReport(runtime, p.store)) << '\n';
  }
  return exitCode;
}

}  // namespace app
