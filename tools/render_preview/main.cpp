// render_preview: draws one of the preview scenes in a window and writes a PNG of the last frame.
//   render_preview [--scene field|characters|particles] [--out FILE] [--frames N] [--time SECONDS] [--screen WxH]
//   render_preview --picture CHARACTER [--out FILE]     (a list cell's picture of one character shape)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "gameplay/CharacterShapes.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "tools/render_preview/PreviewScene.h"

// Parses the options, opens a window and a renderer, then either renders one character's picture
// off screen and exits, or draws the scene for the given number of frames. Returns 2 for bad
// options or an unknown scene name, 1 when a window, rendering or file step fails, and 0 on
// success.
int main(int argc, char** argv) {
  std::string scene = "field", out = "render_preview.png";
  int frames = 3;
  int picture = -1;  // a character's picture instead of a scene
  float warmup = 0.4f;  // seconds the effects run before the first frame, so that they have spread
  glm::ivec2 screen(540, 960);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last without its value matches no branch below and ends in the usage
    // message.
    const bool hasValue = i + 1 < argc;
    if (arg == "--scene" && hasValue) {
      scene = argv[++i];
    } else if (arg == "--out" && hasValue) {
      out = argv[++i];
    } else if (arg == "--frames" && hasValue) {
      // At least one frame, since the PNG is taken from the last one. Text that is not a number
      // reads as 0 and so becomes 1.
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--picture" && hasValue) {
      picture = std::atoi(argv[++i]);
    } else if (arg == "--time" && hasValue) {
      // Zero or a negative time skips the warm-up.
      warmup = static_cast<float>(std::atof(argv[++i]));
    } else if (arg == "--screen" && hasValue && std::sscanf(argv[i + 1], "%dx%d", &screen.x, &screen.y) == 2) {
      // The condition only peeks at the value, so it is stepped over here, once both numbers have
      // been read. A value such as 540x fails the match and prints the usage.
      ++i;
    } else {
      std::fprintf(stderr, "usage: render_preview [--scene field|characters|particles] [--out FILE] [--frames N] [--time SECONDS] [--screen WxH] [--picture CHARACTER]\n");
      return 2;
    }
  }

  platform::WindowDef def;
  def.title = "render preview";
  def.width = screen.x;
  def.height = screen.y;
  def.vsync = false;
  auto window = platform::Window::Create(def);
  if (!window) {
    platform::LogError(window.error().message);
    return 1;
  }
  auto renderer = platform::Renderer::Create();
  if (!renderer) {
    platform::LogError(renderer.error().message);
    return 1;
  }
  // A negative number counts as no picture and falls through to the scene.
  if (picture >= 0) {
    auto target = platform::RenderTarget::Create({256, 256}, 4, true);
    if (!target) {
      platform::LogError(target.error().message);
      return 1;
    }
    platform::SceneRenderer scene(**renderer);
    // Too large a number gives the last shape instead of reading past the end.
    const int variant = std::min(picture, Tarquel::kCharacterShapeCount - 1);
    const auto mesh = Tarquel::BuildCharacterShape(variant);
    const auto material = platform::Material::Create(platform::ShaderKind::Lit, {1.0f, 0.55f, 0.3f, 1});
    platform::PictureDef def;
    def.clearColor = {0.85f, 0.9f, 0.97f, 1};
    if (auto st = scene.RenderPicture(*mesh, *material, **target, def); !st) {
      platform::LogError(st.error().message);
      return 1;
    }
    const platform::Image shot = platform::CaptureFramebuffer((*target)->resolvedFramebuffer(), {256, 256});
    if (auto st = platform::WritePng(shot, out); !st) {
      platform::LogError(st.error().message);
      return 1;
    }
    std::printf("picture of %s -> %s\n", std::string(Tarquel::CharacterShapeName(variant)).c_str(), out.c_str());
    return 0;
  }
  platform::MeshLibrary meshes;
  preview::PreviewScene s;
  // The drawable size in pixels can differ from the requested window size on high-density
  // displays. Viewport, rendering and capture all use this one value so that they agree.
  const glm::ivec2 size = (*window)->drawableSize();
  if (!preview::MakePreviewScene(scene, meshes, size, s)) {
    platform::LogError("unknown scene " + scene);
    return 2;
  }
  // The default 0.4 seconds makes about 24 steps. With three frames the picture then shows the
  // effects two steps later, at roughly 0.43 seconds.
  for (float t = 0.0f; t < warmup; t += 1.0f / 60.0f) s.Step(1.0f / 60.0f);
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    // Events are drained and dropped to keep the window responsive, so closing it does not stop
    // the run.
    while (SDL_PollEvent(&e)) {
    }
    s.Submit(**renderer);
    if (auto st = (*renderer)->Render(s.view, size); !st) {
      platform::LogError(st.error().message);
      return 1;
    }
    if (f + 1 == frames) {
      // Read before presenting: after the swap the back buffer's content is undefined.
      const platform::Image shot = platform::CaptureFramebuffer(0, size);
      if (auto st = platform::WritePng(shot, out); !st) {
        platform::LogError(st.error().message);
        return 1;
      }
    }
    (*window)->Present();
    // Stepping after the capture and the swap means the first frame shows exactly the warmed-up
    // state.
    s.Step(1.0f / 60.0f);
  }
  const platform::RenderStats& st = (*renderer)->stats();
  std::printf("%s: %dx%d, %d instances, %d particles, %d draw calls (%d in the shadow pass), %d triangles -> %s\n",
              scene.c_str(), size.x, size.y, st.instances, st.particles, st.drawCalls, st.shadowDrawCalls,
              st.triangles, out.c_str());
  std::printf("%s\n", (*window)->glDescription().c_str());
  return 0;
}
