#include "app/Game.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>

#include "app/DemoScene.h"
#include "app/GameIdentity.h"
#include "app/Host.h"
#include "app/ProgressFile.h"
#include "app/Report.h"
#include "app/Script.h"
#include "app/WindowEvents.h"
#include "app/WindowedLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "app/CharacterPictures.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "screens/PauseViewController.h"
#include "services/PlayerOptions.h"

namespace app {
namespace {

constexpr int kDefaultHeadlessFrames = 600;
constexpr double kStep = 1.0 / 60.0;

HostDef HostDefFor(const Options& options) {
  HostDef def;
  def.headless = options.headless;
  def.contentDir = options.contentDir;
  def.dataDir = options.dataDir;
  def.seed = options.seed;
  def.ads = options.ads;
  def.screenWidth = options.screenWidth;
  def.screenHeight = options.screenHeight;
  def.clock = options.clock;
  return def;
}

void ApplyPrefs(const Options& options, platform::PreferenceStore& store) {
  for (const auto& [key, value] : options.prefs) {
    if (const int* i = std::get_if<int>(&value)) {
      store.SetInt(key, *i);
    } else {
      store.SetString(key, std::get<std::string>(value));
    }
  }
}

// Frames at a fixed 1/60 s until the count is reached, a quit is asked or the script fails.
int RunHeadless(platform::Runtime& runtime, const std::string& start, const Options& options,
                const ScriptPlayer* script) {
  runtime.StartScene(start);
  const int frames = options.frames.value_or(kDefaultHeadlessFrames);
  for (int i = 0; i < frames && !runtime.quitRequested(); ++i) {
    runtime.Frame(kStep);
    if (script && !script->failure().empty()) break;
  }
  runtime.NotifySuspend();
  return 0;
}

// A window with the 3D scene and the interface drawn every frame; with a script or a screenshot the
// frames are the headless ones (1/60 s each), so a capture shows what a headless report describes.
int RunInWindow(Host& host, const std::string& start, const Options& options, ScriptPlayer* script,
                const std::function<void(bool)>& focusChanged) {
  platform::Runtime& runtime = host.runtime();
  platform::WindowDef def;
  def.title = std::string(kWindowTitle);
  def.width = options.screenWidth;
  def.height = options.screenHeight;
  def.fullscreen = host.store().GetInt(Tarquel::PlayerOptions::FULLSCREEN_PPK, 0) == 1;
  def.minWidth = kMinWindowWidth;
  def.minHeight = kMinWindowHeight;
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
  platform::ui::UiSystem& ui = host.ui();
  if (platform::Status s = ui.InitGraphics(host.def().fontDir); !s) platform::LogWarning(s.error().message);
  platform::SceneRenderer sceneRenderer(**renderer);
  // Only the character scene shows the characters' pictures: they are drawn while it is on, one a
  // frame (off the scene's first frame and out of any single frame), and freed when it ends, so play
  // never holds them (about 2 MiB). A screenshot, which may be taken after a few frames, has them all
  // from the start.
  CharacterPictures pictures;
  const auto& characters = host.assets().hub.characterControls;
  const bool keepPictures = !options.screenshot.empty();
  if (keepPictures)
    if (platform::Status s = pictures.Render(sceneRenderer, ui, characters); !s) platform::LogWarning(s.error().message);
  const platform::Scene* lastScene = nullptr;
  platform::Window& win = **window;
  runtime.render = [&](platform::Runtime& rt) {
    const glm::ivec2 size = win.drawableSize();
    const bool sceneGoesOn = lastScene == &rt.activeScene();
    lastScene = &rt.activeScene();
    platform::Status drawn;
    if (!keepPictures && rt.activeScene().name() != "Character") {
      if (pictures.holdsAny()) pictures.Release(ui);
    } else if (sceneGoesOn && pictures.RenderNext(sceneRenderer, ui, characters, drawn) && !drawn) {
      platform::LogWarning(drawn.error().message);
    }
    if (platform::Status s = sceneRenderer.Render(rt, size); !s) platform::LogError(s.error().message);
    ui.Render(size);
  };
  // The first scene starts once the window and the renderer exist, which its components may use.
  runtime.StartScene(start);

  int exitCode = 0;
  WindowedRun run;
  run.frames = options.frames;
  run.onFocusChanged = focusChanged;
  run.restFrameRate = kRestFrameRate;
  run.atRest = [](platform::Runtime& rt) { return rt.activeScene().name() != "Ingame"; };
  run.onFullscreenChanged = [&host](bool fullscreen) {
    host.store().SetInt(Tarquel::PlayerOptions::FULLSCREEN_PPK, fullscreen ? 1 : 0);
    if (auto s = host.store().Save(); !s) platform::LogError(s.error().message);
  };
  run.fixedStep = script != nullptr || !options.screenshot.empty();
  if (script) run.scriptFeed = [script](platform::Runtime& rt) { script->Feed(rt); };
  if (!options.screenshot.empty()) {
    run.afterLastFrame = [&] {
      // The last frame was presented: draw one more and read it before presenting.
      runtime.eventSource = nullptr;
      runtime.Frame(kStep);
      const platform::Image shot = platform::CaptureFramebuffer(0, win.drawableSize());
      if (auto s = platform::WritePng(shot, options.screenshot); !s) {
        platform::LogError(s.error().message);
        exitCode = 1;
      }
    };
  }
  RunWindowed(runtime, win, run);
  runtime.render = nullptr;
  pictures.Release(ui);
  ui.ShutdownGraphics();
  return exitCode;
}

}  // namespace

int RunGame(const Options& options) {
  // Set up: the composition, the options' preferences and script, the first scene.
  auto made = Host::Create(HostDefFor(options));
  if (auto* error = std::get_if<HostError>(&made)) {
    platform::LogError(error->message);
    return error->exitCode;
  }
  Host& host = *std::get<std::unique_ptr<Host>>(made);
  platform::Runtime& runtime = host.runtime();
  ApplyPrefs(options, host.store());
  if (!options.exportProgress.empty() || !options.importProgress.empty()) {
    const ProgressSchema schema = SchemaOf(host.assets());
    const platform::Status done = options.exportProgress.empty()
                                      ? ImportProgressFile(host.store(), schema, options.importProgress)
                                      : ExportProgressFile(host.store(), schema, options.exportProgress);
    if (!done) platform::LogError(done.error().message);
    return done ? 0 : 1;
  }
  RegisterDemoScene(runtime.scenes());
  // Losing the focus pauses play and mutes, and the store is written before the system may end
  // the game in the background.
  Tarquel::PauseViewController* pause = host.overlay().pauseViewControl;
  const std::function<void(bool)> focusChanged = [&runtime, pause](bool focused) {
    if (pause != nullptr) pause->OnFocusChanged(focused);
    if (!focused) runtime.NotifySuspend();
  };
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
    platform::ui::UiSystem& ui = host.ui();
    script = std::make_unique<ScriptPlayer>(std::move(*events), [&ui](std::string_view name) { return ui.Click(name); });
    // Headless, the window's events go straight to the game; a window gets them through SDL's queue.
    if (options.headless)
      script->SetWindowHandler([&focusChanged](const ScriptEvent& e) {
        if (e.name != "fullscreen") focusChanged(e.name == "focusGained");
      });
    else
      script->SetWindowHandler([](const ScriptEvent& e) { PushWindowEvent(e.name); });
    runtime.eventSource = [&script](platform::Runtime& rt) { script->Feed(rt); };
  }

  // Loop.
  int exitCode = options.headless ? RunHeadless(runtime, start, options, script.get())
                                  : RunInWindow(host, start, options, script.get(), focusChanged);
  if (script && !script->failure().empty()) {
    platform::LogError(script->failure());
    exitCode = 1;
  }

  // Shut down: the report, then the host ends everything in order.
  if (!options.report.empty()) {
    if (auto s = WriteReport(BuildReport(runtime, host.store()), options.report); !s) {
      platform::LogError(s.error().message);
      exitCode = 1;
    }
  } else if (options.headless) {
    std::cout << ReportText(BuildReport(runtime, host.store())) << '\n';
  }
  return exitCode;
}

}  // namespace app
