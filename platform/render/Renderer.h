#pragma once
// Draws one frame of the 3D scene: background gradient, sun with soft shadows, instanced meshes
// batched by mesh and shading, particles, multisampled where the driver makes that cheap; then
// hands over to the overlay.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/Bounds.h"
#include "platform/render/CameraView.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Overlay.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderProgram.h"

namespace platform {

struct DirectionalLight {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.45f, -1.0f, 0.6f));  ///< where the light shines
  glm::vec3 color{1.0f, 0.96f, 0.9f};  ///< display-space colour
  float intensity = 0.95f;
  bool shadows = true;
  float shadowStrength = 0.55f;  ///< 1 is a black shadow; less keeps shadows soft and coloured
};

/// Light from the sky above and bounced from the ground below, blended by the surface's facing.
struct AmbientLight {
  glm::vec3 skyColor{0.78f, 0.82f, 0.9f};
  glm::vec3 groundColor{0.55f, 0.52f, 0.5f};
  float intensity = 0.7f;
};

/// Everything about a frame apart from the objects in it.
struct SceneView {
  CameraView camera;
  DirectionalLight light;
  AmbientLight ambient;
  /// Drawn behind everything: a Background material's "_BottomColor" to "_TopColor". None: clearColor.
  const Material* background = nullptr;
  glm::vec4 clearColor{0.8f, 0.85f, 0.92f, 1.0f};
  /// Distance fog towards `fogColor` from fogStart to fogEnd (no fog when fogEnd <= fogStart).
  glm::vec3 fogColor{1.0f};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
};

struct RendererDef {
  /// Samples per pixel of the window's picture; 0 picks by driver: 4 on a GPU, 1 (none) on a
  /// software renderer, where the samples cost nearly half of a frame's time and 16 MiB at 540x960.
  int msaaSamples = 0;
  /// Texels on a side of the shadow map; 0 picks by driver: 1024 on a GPU, 512 on a software
  /// renderer (3 MiB less, 1.5 ms less a frame at 540x960, and shadows a little softer).
  int shadowMapSize = 0;
  float shadowDistance = 40.0f;  ///< shadows are drawn up to this far from the camera
  /// Shadow-map taps per pixel, 1 or 4; 0 picks by driver: 1 on a software renderer, where every
  /// tap is paid on the CPU, 4 on a GPU.
  int shadowTaps = 0;
};

/// Figures of the last frame drawn.
struct RenderStats {
  int drawCalls = 0;        ///< every draw call of the frame, shadow pass included
  int shadowDrawCalls = 0;  ///< of which in the shadow pass
  int triangles = 0;        ///< in the colour pass
  int instances = 0;        ///< mesh instances submitted
  int culled = 0;           ///< of which outside the view, left out of the colour pass
  int shadowCasters = 0;    ///< instances inside the shadow map's volume
  bool shadowMapReused = false;  ///< no caster and no fit changed, so the map was not redrawn
  int particles = 0;
  bool offscreen = false;  ///< drawn into a target of its own and copied to the window
};

class Renderer {
 public:
  /// Compiles the shaders and makes the shadow map; needs a live GL context.
  static Result<std::unique_ptr<Renderer>> Create(const RendererDef& def = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Adds one mesh to the next frame. The mesh and material must live until Render returns.
  /// Instances that differ only in material colour share a draw call.
  void Submit(const Mesh& mesh, const Material& material, const glm::mat4& model, bool castShadows = true);
  /// Adds the particles of `simulation` as they are now.
  void SubmitParticles(const ParticleSimulation& simulation);

  /// Draws what was submitted into the window's back buffer of `screenSize` pixels, then forgets it.
  /// At one sample, into the back buffer itself when it has depth; otherwise through a target of the
  /// window's size (multisampled, or for a window without depth) that is then copied across.
  /// The overlay may draw after this; capture reads the back buffer once the overlay is done.
  Status Render(const SceneView& view, glm::ivec2 screenSize);
  /// Same, into `target` (its texture holds the picture afterwards).
  Status Render(const SceneView& view, RenderTarget& target);

  Overlay& overlay() { return *overlay_; }
  const RenderStats& stats() const { return stats_; }
  const RendererDef& def() const { return def_; }

 private:
  struct DrawItem {
    const Mesh* mesh;
    const Material* material;
    glm::mat4 model;
    bool castShadows;
    Bounds world;  // filled when the frame's batches are built
  };
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
  };
  enum class Program { Lit, Floor, Unlit };
  struct Batch {
    const Mesh* mesh;
    uint32_t meshVersion;
    Program program;
    bool transparent;
    int first, count;  // range in instances_
    bool operator==(const Batch&) const = default;
  };
  struct ParticleBatch {
    ParticleSprite sprite;
    bool additive;
    int first, count;
  };
  struct LitUniforms {
    int viewProjection, shadowMatrix, normalOffset, toLight, lightColor, skyColor, groundColor, cameraPosition,
        shadowStrength, shadowTexel, shadows, shadowMap, fogColor, fogRange;
  };

  Renderer() = default;
  void CullAndBatch(const SceneView& view);
  void AppendBatches(std::vector<Batch>& out, bool shadowPass, const Frustum& volume);
  /// The frame's passes into `target`, or into the window's back buffer of `size` when null.
  void RenderInto(const SceneView& view, RenderTarget* target, glm::ivec2 size);
  void DrawBatch(const Batch& batch);
  void ShadowPass();
  void ColorPass(const SceneView& view);
  void DrawBackground(const SceneView& view);
  void DrawParticles(const SceneView& view, const glm::mat4& viewProjection);
  void UseProgram(Program program, const SceneView& view, const glm::mat4& viewProjection);
  void ClearFrame();

  RendererDef def_;
  static constexpr int kPrograms = 3;
  ShaderProgram mesh_[kPrograms], shadow_, background_, particles_;
  LitUniforms meshU_[kPrograms]{};
  int shadowViewProjection_ = -1;
  int bgTop_ = -1, bgBottom_ = -1, bgViewport_ = -1;
  int pViewProjection_ = -1, pRight_ = -1, pUp_ = -1, pShape_ = -1, pSprite_ = -1;
  unsigned instanceVbo_ = 0, particleVbo_ = 0, quadVbo_ = 0, particleVao_ = 0, emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  uint64_t context_ = 0;
  std::unique_ptr<RenderTarget> windowTarget_;
  bool windowHasDepth_ = false;
  std::unique_ptr<Overlay> overlay_;

  // Kept between frames so that steady play allocates nothing.
  std::vector<DrawItem> items_;
  std::vector<Instance> instances_;
  std::vector<Batch> batches_;        // colour pass: opaque first, then transparent
  std::vector<Batch> shadowBatches_;  // shadow pass, over their own range of instances_
  // What the shadow map was last drawn from; the same again means the map still holds.
  std::vector<Batch> drawnShadowBatches_;
  std::vector<glm::mat4> drawnShadowModels_;
  glm::mat4 drawnShadowMatrix_{0.0f};
  bool shadowMapValid_ = false;
  std::vector<ParticleInstance> particleInstances_;
  std::vector<ParticleBatch> particleSubmits_;  // one per simulation, in submission order
  std::vector<ParticleBatch> particleBatches_;  // one per sprite and blend, over particleSorted_
  std::vector<ParticleInstance> particleSorted_;
  glm::mat4 shadowMatrix_{1.0f};
  float shadowTexel_ = 0.0f;
  bool shadowReady_ = false;
  RenderStats stats_;
};

}  // namespace platform
