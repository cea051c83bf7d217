// Contrast: plays the real game (composed through app::Host) in a window with a real GL context,
// stops at a chosen frame and measures, for every gameplay object (tiles standing and fallen, coins,
// the piece, the aim dots) the WCAG contrast ratio of the object against the floor behind it, and of
// every visible text against whatever lies behind it, in that very frame. Run it under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x2400x24" dominoes_contrast --level 1 --theme GREEN --pose aim
//       [--screen WxH] [--frames N] [--script FILE] [--shot FILE] [--colour-safe] [--strict] [--quiet]
//       [--no-measure] [--scene NAME] [--pref KEY=VALUE]... [--ads MODE]
//
// Poses: "none" only waits (the default away from "Ingame"), "aim" holds a drag (the dots show), "topple" launches and stops while tiles fall, "win"
// plays level 1's two launches to the end (--side moves the finger aside, in pixels of a 540-wide
// screen); or any --script of the game's own format with --frames. --scene starts another scene
// than "Ingame" (its screens are reached by the script's clicks); --pref stores a value first, as the
// game's --set-pref does (an integer when it parses as one); --ads is the test-ad fill, as the game's
// (default never; "always" lets a failed run offer its revive).
// It prints one line per object and the lowest figure per kind; with --strict the exit code is 1
// when a gameplay object is below 3:1 or a text below 4.5:1. A text is judged by the inside of its
// glyphs; one under a scrim (behind a modal card) is listed as "text covered" and not judged. --no-measure only writes the --shot.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/Host.h"
#include "app/Script.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "services/PlayerOptions.h"
#include "tools/contrast/Contrast.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr double kObjectTarget = 3.0;
constexpr double kTextTarget = 4.5;
// The share of a glyph's largest painted difference that marks its inside (see contrast::Measure).
constexpr double kCore = 0.8;
// Below this coverage something translucent is drawn over a text (a scrim behind a card dims what
// it covers to 0.2-0.3; a locked item's shade, which must still be read through, leaves 0.6 or more).
constexpr double kCovered = 0.5;
// Fewer pixels than this is a thing off screen or under another one: nothing to judge.
constexpr int kMinPixels = 6;

struct Args {
  int level = 1;
  std::string theme = "GREEN";
  int width = 540, height = 960;
  std::string pose = "aim";
  float side = 48;  // pixels of a 540-wide screen the finger goes right of the piece in a pose
  std::string script;
  std::optional<int> frames;
  std::string shot;
  bool colourSafe = false;
  bool strict = false;
  bool quiet = false;
  bool measure = true;
  std::string scene = "Ingame";
  std::string ads = "never";
  std::vector<std::pair<std::string, std::string>> prefs;
};

// One measured thing: how to hide it and how to paint it a flat colour (none: as authored).
struct Target {
  std::string kind;
  std::string name;
  bool text = false;
  std::function<void(bool hidden)> hide;
  std::function<void(const std::optional<platform::Color>&)> paint;
};

int Usage() {
  std::fprintf(stderr,
               "usage: dominoes_contrast [--level N] [--theme GREEN|BLUE|GRAY|YELLOW|RED] [--screen WxH]\n"
               "         [--pose none|aim|topple|win] [--side PIXELS] [--script FILE --frames N] [--shot FILE] [--colour-safe]\n"
               "         [--strict] [--quiet] [--no-measure] [--scene NAME] [--pref KEY=VALUE]...\n"
               "         [--ads always|never|delay:SECONDS]\n");
  return 2;
}

// The scripted drag of a pose, in the game's script format. Pointer travel is scaled with the
// screen's pixels per radian of view, so the same pose aims the same way at every size.
nlohmann::json PoseScript(const std::string& pose, float side, int w, int h, int& frames) {
  const float s = std::min(static_cast<float>(w) / 540.0f, static_cast<float>(h) / 960.0f);
  const float x = 0.5f * static_cast<float>(w), y = 0.31f * static_cast<float>(h);
  auto launch = [&](int frame, bool release) {
    nlohmann::json e = nlohmann::json::array({{{"frame", frame}, {"pointer", "down"}, {"x", x}, {"y", y}},
                                              {{"frame", frame + 2}, {"pointer", "move"}, {"x", x + side * s}, {"y", y - 150 * s}}});
    if (release) e.push_back({{"frame", frame + 10}, {"pointer", "up"}});
    return e;
  };
  nlohmann::json events = nlohmann::json::array();
  if (pose == "aim") {
    events = launch(40, false);
    frames = 70;
  } else if (pose == "topple") {
    events = launch(40, true);
    frames = 110;
  } else if (pose == "win") {
    events = launch(30, true);
    for (auto& e : launch(600, true)) events.push_back(e);
    frames = 1000;
  } else if (pose == "none") {
    frames = 120;
  } else {
    frames = -1;
  }
  return events;
}

std::optional<Tarquel::EnvironmentType> Theme(const std::string& name) {
  for (int i = 0; i <= Tarquel::RED; ++i)
    if (name == Tarquel::EnvironmentTypeName(static_cast<Tarquel::EnvironmentType>(i)))
      return static_cast<Tarquel::EnvironmentType>(i);
  return std::nullopt;
}

// A renderer hidden by disabling it and painted through a material of its own for the moment, so
// that a material shared with other objects (the coins') paints this one only.
Target MeshTarget(std::string kind, std::string name, platform::MeshRenderer* renderer) {
  Target t{std::move(kind), std::move(name), false, {}, {}};
  auto saved = std::make_shared<platform::MaterialPtr>();
  t.hide = [renderer](bool hidden) { renderer->SetEnabled(!hidden); };
  t.paint = [renderer, saved](const std::optional<platform::Color>& c) {
    if (c) {
      if (!*saved) *saved = renderer->sharedMaterial();
      auto painted = std::make_shared<platform::Material>(**saved);
      painted->SetColor(*c);
      renderer->SetSharedMaterial(painted);
    } else if (*saved) {
      renderer->SetSharedMaterial(*saved);
      *saved = nullptr;
    }
  };
  return t;
}

// Every marker of the aim preview as one thing: a dot is a few pixels, the row is what the eye reads.
Target DotsTarget(const std::vector<platform::MeshRenderer*>& dots) {
  std::vector<Target> each;
  for (platform::MeshRenderer* r : dots) each.push_back(MeshTarget("", "", r));
  Target t{"aim dots", "markers x" + std::to_string(dots.size()), false, {}, {}};
  t.hide = [each](bool hidden) { for (const Target& e : each) e.hide(hidden); };
  t.paint = [each](const std::optional<platform::Color>& c) { for (const Target& e : each) e.paint(c); };
  return t;
}

Target TextTarget(platform::ui::Text* text) {
  Target t{"text", text->gameObject().name() + " \"" + text->text.substr(0, 24) + "\"", true, {}, {}};
  auto saved = std::make_shared<platform::Color>(text->color);
  t.hide = [text](bool hidden) { text->SetEnabled(!hidden); };
  t.paint = [text, saved](const std::optional<platform::Color>& c) {
    if (c) {
      *saved = text->color;
      text->color = platform::Color{c->r, c->g, c->b, saved->a};
    } else {
      text->color = *saved;
    }
  };
  return t;
}

std::vector<Target> Gather(platform::Runtime& runtime) {
  std::vector<Target> out;
  std::vector<platform::MeshRenderer*> dots;
  runtime.ForEachComponent([&](platform::Component& c) {
    if (!c.gameObject().activeInHierarchy() || !c.enabled()) return;
    if (auto* tile = dynamic_cast<Tarquel::DominoTileController*>(&c); tile && tile->meshRenderer) {
      if (tile->meshRenderer->enabled())
        out.push_back(MeshTarget(tile->IsPushed() ? "tile fallen" : "tile standing",
                                 tile->gameObject().name(), tile->meshRenderer.get()));
    } else if (auto* coin = dynamic_cast<Tarquel::ItemController*>(&c); coin && coin->meshRender) {
      if (coin->meshRender->enabled()) out.push_back(MeshTarget("coin", coin->gameObject().name(), coin->meshRender.get()));
    } else if (auto* piece = dynamic_cast<Tarquel::PlayerController*>(&c); piece && piece->meshRenderer) {
      if (piece->meshRenderer->enabled()) out.push_back(MeshTarget("piece", "piece", piece->meshRenderer.get()));
      for (const auto& marker : piece->ListMarker())
        if (marker && marker->activeInHierarchy())
          if (auto* r = marker->GetComponent<platform::MeshRenderer>()) dots.push_back(r);
    } else if (auto* text = dynamic_cast<platform::ui::Text*>(&c); text && !text->text.empty() && text->color.a >= 0.6f) {
      // A text fading in or out (a "+1" rising away) is passing, not something to be read.
      out.push_back(TextTarget(text));
    }
  });
  if (!dots.empty()) out.push_back(DotsTarget(dots));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  bool poseGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--level") a.level = std::atoi(next().c_str());
    else if (arg == "--theme") a.theme = next();
    else if (arg == "--screen") {
      if (std::sscanf(next().c_str(), "%dx%d", &a.width, &a.height) != 2) return Usage();
    } else if (arg == "--pose") {
      a.pose = next();
      poseGiven = true;
    }
    else if (arg == "--script") a.script = next();
    else if (arg == "--side") a.side = static_cast<float>(std::atof(next().c_str()));
    else if (arg == "--frames") a.frames = std::atoi(next().c_str());
    else if (arg == "--shot") a.shot = next();
    else if (arg == "--colour-safe") a.colourSafe = true;
    else if (arg == "--strict") a.strict = true;
    else if (arg == "--quiet") a.quiet = true;
    else if (arg == "--no-measure") a.measure = false;
    else if (arg == "--scene") a.scene = next();
    else if (arg == "--ads") a.ads = next();
    else if (arg == "--pref") {
      const std::string kv = next();
      const auto eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) return Usage();
      a.prefs.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    }
    else return Usage();
  }
  // Away from play no drag is made unless asked for.
  if (a.scene != "Ingame" && !poseGiven) a.pose = "none";
  const auto theme = Theme(a.theme);
  if (!theme || a.level < 1 || a.width < 64 || a.height < 64 || a.width > 4096 || a.height > 4096) return Usage();

  std::vector<app::ScriptEvent> events;
  int frames = 0;
  if (!a.script.empty()) {
    auto loaded = app::LoadScript(a.script);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", loaded.error().message.c_str());
      return 2;
    }
    events = std::move(*loaded);
    frames = a.frames.value_or(120);
  } else {
    const nlohmann::json pose = PoseScript(a.pose, a.side, a.width, a.height, frames);
    if (frames < 0) return Usage();
    if (a.frames) frames = *a.frames;
    auto loaded = app::ParseScript(pose.dump(), "pose " + a.pose);
    if (!loaded) {
      std::fprintf(stderr, "%s\n", loaded.error().message.c_str());
      return 1;
    }
    events = std::move(*loaded);
  }

  // The game composed as the runner does, with its simulated clock and silent sound, on a real window.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  app::HostDef def;
  def.headless = true;
  def.inMemoryStore = true;
  def.seed = 1;
  def.ads = a.ads;
  def.screenWidth = a.width;
  def.screenHeight = a.height;
  auto made = app::Host::Create(def);
  if (auto* error = std::get_if<app::HostError>(&made)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return error->exitCode;
  }
  app::Host& host = *std::get<std::unique_ptr<app::Host>>(made);
  platform::Runtime& runtime = host.runtime();
  host.store().SetInt("TARQUEL_SAVED_LEVEL", a.level);
  host.store().SetInt("ADS_CONSENT_ANSWERED", 1);
  if (a.colourSafe) host.store().SetInt(Tarquel::PlayerOptions::COLOUR_SAFE_TILES_PPK, 1);
  for (const auto& [key, value] : a.prefs) {
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    if (!value.empty() && end != nullptr && *end == '\0' && n >= INT_MIN && n <= INT_MAX)
      host.store().SetInt(key, static_cast<int>(n));
    else
      host.store().SetString(key, value);
  }
  Tarquel::IngameManager::SetEnvironmentType(*theme);

  platform::WindowDef wdef;
  wdef.title = "contrast";
  wdef.width = a.width;
  wdef.height = a.height;
  wdef.vsync = false;
  wdef.highDpi = false;
  wdef.resizable = false;
  auto window = platform::Window::Create(wdef);
  if (!window) {
    std::fprintf(stderr, "%s\n", window.error().message.c_str());
    return 1;
  }
  runtime.Provide(window->get());
  auto renderer = platform::Renderer::Create();
  if (!renderer) {
    std::fprintf(stderr, "%s\n", renderer.error().message.c_str());
    return 1;
  }
  platform::ui::UiSystem& ui = host.ui();
  if (platform::Status s = ui.InitGraphics(); !s) std::fprintf(stderr, "%s\n", s.error().message.c_str());
  platform::SceneRenderer scene(**renderer);
  platform::Window& win = **window;
  const glm::ivec2 size = win.drawableSize();
  runtime.input().SetScreenSize(size);
  runtime.render = [&](platform::Runtime& rt) {
    if (platform::Status s = scene.Render(rt, size); !s) platform::LogError(s.error().message);
    ui.Render(size);
  };
  app::ScriptPlayer script(std::move(events), [&ui](std::string_view name) { return ui.Click(name); });
  runtime.eventSource = [&script](platform::Runtime& rt) { script.Feed(rt); };
  runtime.StartScene(a.scene);
  for (int f = 0; f < frames && !runtime.quitRequested(); ++f) {
    runtime.Frame(kStep);
    win.Present();
  }
  if (!script.failure().empty()) std::fprintf(stderr, "%s\n", script.failure().c_str());

  // The frame as it stands, drawn again as often as needed without moving on. Gameplay objects are
  // judged on the 3D picture alone: a card or a button over a tile is the interface's matter.
  auto draw = [&](bool withInterface = true) {
    if (platform::Status s = scene.Render(runtime, size); !s) platform::LogError(s.error().message);
    if (withInterface) ui.Render(size);
    platform::Image shot = platform::CaptureFramebuffer(0, size);
    win.Present();
    return shot;
  };
  const platform::Image drawn = draw();
  if (!a.shot.empty())
    if (platform::Status s = platform::WritePng(drawn, a.shot); !s) std::fprintf(stderr, "%s\n", s.error().message.c_str());

  std::map<std::string, std::pair<double, std::string>> lowest;  // per kind: ratio and name
  bool below = false;
  const std::vector<Target> targets = a.measure ? Gather(runtime) : std::vector<Target>{};
  // Gameplay objects are judged against the floor: all of them hidden at once, so a tile's
  // neighbour (or its own shadow) never stands in for the floor behind it. A text is judged
  // against whatever lies behind it, the world or a panel.
  const platform::Image world = draw(false);
  for (const Target& t : targets)
    if (!t.text) t.hide(true);
  const platform::Image field = draw(false);
  for (const Target& t : targets)
    if (!t.text) t.hide(false);
  for (const Target& t : targets) {
    platform::Image own;
    if (t.text) {
      t.hide(true);
      own = draw();
      t.hide(false);
    }
    const platform::Image& hidden = t.text ? own : field;
    t.paint(platform::Color{1, 1, 1, 1});
    const platform::Image white = draw(t.text);
    t.paint(platform::Color{0, 0, 0, 1});
    const platform::Image black = draw(t.text);
    t.paint(std::nullopt);
    // A text is judged by its fill: the inside of its glyphs, not their soft edges.
    contrast::Footprint f = contrast::Measure(t.text ? drawn : world, hidden, white, black, 24, t.text ? kCore : 0);
    if (f.pixels < kMinPixels) continue;
    // A text that a scrim or a modal card's dim is drawn over is not offered to be read.
    const bool covered = t.text && f.coverage < kCovered;
    const std::string kind = covered ? "text covered" : t.kind;
    if (!a.quiet)
      std::printf("%-14s %-36s %7d px  object %.3f  behind %.3f  ratio %5.2f\n", kind.c_str(), t.name.c_str(),
                  f.pixels, f.objectLuminance, f.backgroundLuminance, f.ratio);
    auto [it, fresh] = lowest.try_emplace(kind, f.ratio, t.name);
    if (!fresh && f.ratio < it->second.first) it->second = {f.ratio, t.name};
    if (!covered) below = below || f.ratio < (t.text ? kTextTarget : kObjectTarget);
  }
  std::printf("lowest (%s, level %d, %s, %s, %dx%d):\n", a.scene.c_str(), a.level, a.theme.c_str(),
              a.script.empty() ? a.pose.c_str() : "script", size.x, size.y);
  for (const auto& [kind, low] : lowest)
    std::printf("  %-14s %5.2f  %s%s\n", kind.c_str(), low.first, low.second.c_str(),
                kind != "text covered" && low.first < (kind == "text" ? kTextTarget : kObjectTarget) ? "  BELOW TARGET"
                                                                                                    : "");
  runtime.render = nullptr;
  ui.ShutdownGraphics();
  return a.strict && below ? 1 : 0;
}
