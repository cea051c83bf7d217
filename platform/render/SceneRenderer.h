#pragma once
// The frame's 3D pass over the scene objects: every enabled MeshRenderer and ParticleSystem of the
// live scenes, seen through the main camera and lit by the first Light. The application calls it
// from the runtime's render step, before the interface draws over it.
#include <glm/glm.hpp>

#include "platform/core/Result.h"
#include "platform/render/Renderer.h"

namespace platform {

class Runtime;
class RenderTarget;

/// How a picture of one mesh is framed (character pictures for list cells).
struct PictureDef {
  float yawDegrees = 20.0f;    ///< turn of the mesh about y, so that it shows some depth
  float pitchDegrees = 12.0f;  ///< the camera looks down by this much
  float fieldOfView = 30.0f;
  float margin = 1.15f;          ///< room around the mesh, relative to its size
  Color clearColor{0, 0, 0, 0};  ///< transparent, for the cell's own background to show
};

class SceneRenderer {
 public:
  explicit SceneRenderer(Renderer& renderer) : renderer_(renderer) {}

  /// Draws the live scenes onto a screen of `screen` pixels (the window's drawable). Without a
  /// main camera only the clear colour is drawn.
  Status Render(Runtime& runtime, glm::ivec2 screen);
  /// Draws `mesh` alone with `material` into `target`, framed whole.
  Status RenderPicture(const Mesh& mesh, const Material& material, RenderTarget& target, const PictureDef& def = {});

  Renderer& renderer() { return renderer_; }

 private:
  Renderer& renderer_;
};

}  // namespace platform
