/*
 * Gathers a frame's meshes and particles through Submit and SubmitParticles, then draws them when
 * Render is called. RenderInto sorts and culls the items into batches, uploads their instances in
 * one buffer, redraws the shadow map if its casters changed, and runs the colour pass into the
 * window or a RenderTarget. The passes share instances_, where each batch is a range, and stats_,
 * which is reset at the start of a render. Submissions last for one render: ClearFrame drops them
 * on success, on failure and for a zero-sized window.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/render/GlContext.h"
#include "platform/render/Shaders.h"
#include "platform/render/ShadowFit.h"
#include "platform/render/VertexLayout.h"

namespace platform {
namespace {

// The shadow map has a texture unit of its own; ColorPass makes unit 0 active again after binding
// it, so later texture binds do not displace the map.
constexpr int kShadowUnit = 1;

// Approximates display-to-linear conversion with a power of 2.2: 0.5 becomes about 0.22, while 0
// and 1 stay put. Negatives are cut to 0 first, because a fractional power of a negative number is
// undefined.
glm::vec3 ToLinear(const glm::vec3& c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }


}  // namespace

// Recognises Mesa's CPU rasterisers by name, so that Create can pick cheaper defaults. It needs a
// current context; when GL gives no name the answer is false, and the hardware defaults apply.
bool SoftwareRenderer() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (name == nullptr) return false;
  const std::string_view n(name);
  return n.find("llvmpipe") != n.npos || n.find("softpipe") != n.npos || n.find("SWR") != n.npos;
}

// Settles the settings first, since the shader text and the shadow map's size depend on them, then
// builds programs, buffers and the shadow map. Any failure returns an error and destroys the
// half-built renderer; names still at 0 are ignored by the GL deletes.
Result<std::unique_ptr<Renderer>> Renderer::Create(const RendererDef& def) {
  PLATFORM_ASSERT(HasGlContext());
  std::unique_ptr<Renderer> r(new Renderer());
  r->def_ = def;
  const bool software = SoftwareRenderer();
  // Only 1 and 4 are accepted as tap counts, so 2 becomes 4 on hardware and 1 in software. The two
  // settings after it are replaced only when zero or negative.
  if (r->def_.shadowTaps != 1 && r->def_.shadowTaps != 4) r->def_.shadowTaps = software ? 1 : 4;
  if (r->def_.msaaSamples <= 0) r->def_.msaaSamples = software ? 1 : 4;
  if (r->def_.shadowMapSize <= 0) r->def_.shadowMapSize = software ? 512 : 1024;
  r->context_ = LiveGlContext();
  {
    // Asks whether framebuffer 0 has at least 16 bits of depth, which decides if Render may draw
    // straight into the window. The query works on the bound framebuffer, so the caller's binding
    // is noted and put back.
    GLint bound = 0, depthBits = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    // A context without a window framebuffer answers the query with an error: then it has no depth.
    bool refused = false;
    while (glGetError() != GL_NO_ERROR) refused = true;
    r->windowHasDepth_ = !refused && depthBits >= 16;
  }

  // The tap count is compiled into the lit and floor shaders as a define, so changing it means
  // building the programs again.
  const std::string taps = "#define SHADOW_TAPS " + std::to_string(r->def_.shadowTaps) + "\n";
  const std::string litVs = std::string("#define LIT\n") + shaders::kMeshVertex;
  const std::string floorVs = std::string("#define LIT\n#define FLOOR\n") + shaders::kMeshVertex;
  const std::string litFs = taps + shaders::kLitFragment;
  const std::string floorFs = taps + "#define FLOOR\n" + shaders::kLitFragment;
  struct Stage {
    ShaderProgram* out;
    const char* name;
    std::string_view vs;
    std::string_view fs;
  };
  // The stages hold views of the strings above, which must stay alive until the loop below has
  // compiled them.
  const Stage stages[] = {
      {&r->mesh_[static_cast<int>(Program::Lit)], "lit", litVs, litFs},
      {&r->mesh_[static_cast<int>(Program::Floor)], "floor", floorVs, floorFs},
      {&r->mesh_[static_cast<int>(Program::Unlit)], "unlit", shaders::kMeshVertex, shaders::kUnlitFragment},
      {&r->shadow_, "shadow", shaders::kShadowVertex, shaders::kShadowFragment},
      {&r->background_, "background", shaders::kBackgroundVertex, shaders::kBackgroundFragment},
      {&r->particles_, "particles", shaders::kParticleVertex, shaders::kParticleFragment},
  };
  for (const Stage& s : stages) {
    auto p = ShaderProgram::Create(s.name, s.vs, s.fs);
    if (!p) return p.error();
    *s.out = std::move(*p);
  }
  // The values fill LitUniforms by position, so this order must follow the order of its fields.
  // The same lookup serves the lit, floor and unlit programs.
  auto lookup = [](const ShaderProgram& p) {
    return LitUniforms{p.Uniform("uViewProjection"), p.Uniform("uShadowMatrix"), p.Uniform("uNormalOffset"),
                       p.Uniform("uToLight"),        p.Uniform("uLightColor"),   p.Uniform("uSkyColor"),
                       p.Uniform("uGroundColor"),    p.Uniform("uCameraPosition"), p.Uniform("uShadowStrength"),
                       p.Uniform("uShadowTexel"),    p.Uniform("uShadows"),      p.Uniform("uShadowMap"),
                       p.Uniform("uFogColor"),       p.Uniform("uFogRange")};
  };
  for (int i = 0; i < kPrograms; ++i) r->meshU_[i] = lookup(r->mesh_[i]);
  r->shadowViewProjection_ = r->shadow_.Uniform("uLightViewProjection");
  r->bgTop_ = r->background_.Uniform("uTopColor");
  r->bgBottom_ = r->background_.Uniform("uBottomColor");
  r->bgViewport_ = r->background_.Uniform("uViewport");
  r->pViewProjection_ = r->particles_.Uniform("uViewProjection");
  r->pRight_ = r->particles_.Uniform("uCameraRight");
  r->pUp_ = r->particles_.Uniform("uCameraUp");
  r->pShape_ = r->particles_.Uniform("uShape");
  r->pSprite_ = r->particles_.Uniform("uSprite");

  glGenBuffers(1, &r->instanceVbo_);
  glGenBuffers(1, &r->particleVbo_);
  // The background triangle has no vertex data, yet a core profile refuses to draw without a
  // vertex array bound; this empty one satisfies it.
  glGenVertexArrays(1, &r->emptyVao_);

  // The particle quad: four corners drawn as a strip, one instance per particle.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &r->quadVbo_);
  glGenVertexArrays(1, &r->particleVao_);
  glBindVertexArray(r->particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, r->quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, r->particleVbo_);
  const auto pstride = static_cast<GLsizei>(sizeof(ParticleInstance));
  // Locations 4, 5 and 6 must match the particle vertex shader's inputs. A divisor of 1 advances
  // them once per particle, while the corner position advances per vertex. The vertex array
  // remembers this, so DrawParticles only has to move the pointers.
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offsetof(ParticleInstance, position)));
  glVertexAttribDivisor(4, 1);
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(5, 1);
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(offsetof(ParticleInstance, rotation)));
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);

  // Shadow map: depth compared by the hardware, filtered, so each tap is already a 2x2 blend.
  glGenTextures(1, &r->shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, r->shadowTexture_);
  // 16 bits: the light's depth range is fitted to the view, so a step is about a millimetre, far
  // under the bias; half the memory and bandwidth of a 24-bit map.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, r->def_.shadowMapSize, r->def_.shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how much of the tap is lit instead of a depth: a texel
  // passes when the point's depth is less than or equal to the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &r->shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, r->shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r->shadowTexture_, 0);
  const GLenum none = GL_NONE;
  // This framebuffer has no colour attachment, so colour writes and reads are turned off for it;
  // some drivers would otherwise report it incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    return Error{"shadow map of " + std::to_string(r->def_.shadowMapSize) + " pixels is incomplete (status " +
                 std::to_string(status) + ")"};

  auto overlay = Overlay::Create();
  if (!overlay) return overlay.error();
  r->overlay_ = std::move(*overlay);

  // Clearing a vector keeps its capacity, so room reserved here spares ordinary frames from
  // allocating; larger scenes still grow the lists.
  r->items_.reserve(1024);
  r->instances_.reserve(1024);
  r->batches_.reserve(64);
  r->shadowBatches_.reserve(64);
  r->drawnShadowBatches_.reserve(64);
  r->drawnShadowModels_.reserve(1024);
  r->particleInstances_.reserve(1024);
  r->particleSorted_.reserve(1024);
  return r;
}

Renderer::~Renderer() {
  // Deletes only in the context that made the objects: the same numbers in a newer context could
  // name somebody else's. A context_ of 0 means Create never got as far as making any.
  if (context_ == 0 || context_ != LiveGlContext()) return;
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTexture_);
}

// Keeps pointers to the mesh and material, so both must stay alive until the next Render has
// finished; the matrix is copied. An empty mesh is dropped unless its material is a background,
// which is drawn without using the mesh. The bounds are left blank for CullAndBatch to fill.
void Renderer::Submit(const Mesh& mesh, const Material& material, const glm::mat4& model, bool castShadows) {
  if (mesh.indices().empty() && material.kind() != ShaderKind::Background) return;
  items_.push_back({&mesh, &material, model, castShadows && material.castShadows(), Bounds{}});
}

// Copies the live particles to the end of particleInstances_ and records their range: with 10
// already there and 5 added, first is 10 and count is 5. A system without live particles leaves no
// record.
void Renderer::SubmitParticles(const ParticleSimulation& simulation) {
  const int first = static_cast<int>(particleInstances_.size());
  simulation.AppendInstances(particleInstances_);
  const int count = static_cast<int>(particleInstances_.size()) - first;
  if (count > 0) particleSubmits_.push_back({simulation.def().sprite, simulation.def().additive, first, count});
}

// Turns the visible items into batches, appending their instances to instances_. It relies on
// items_ being sorted and on item.world being set, both done by CullAndBatch. Neighbours with the
// same mesh, program and transparency join one batch: meshes A, A, B give two batches with counts
// 2 and 1.
void Renderer::AppendBatches(std::vector<Batch>& out, bool shadowPass, const Frustum& volume) {
  for (const DrawItem& item : items_) {
    const Material& m = *item.material;
    if (m.kind() == ShaderKind::Background) continue;
    // This must select the same casters as the bounds loop in CullAndBatch, or the shadow fit
    // would be made for a different set than the one drawn.
    if (shadowPass && (!item.castShadows || m.transparent() || m.kind() != ShaderKind::Lit)) continue;
    if (!volume.Intersects(item.world)) {
      // Counted for the colour pass alone, so an item outside both volumes is not counted twice.
      if (!shadowPass) ++stats_.culled;
      continue;
    }
    // Unlit is tested first, so a flat mesh with an unlit material still uses the unlit program.
    const Program program = m.kind() == ShaderKind::Unlit ? Program::Unlit
                            : item.mesh->flat()          ? Program::Floor
                                                         : Program::Lit;
    Batch* last = out.empty() ? nullptr : &out.back();
    if (last == nullptr || last->mesh != item.mesh || last->program != program || last->transparent != m.transparent()) {
      // The mesh's version is stored so that ShadowPass can tell when geometry changed behind the
      // same pointer.
      out.push_back({item.mesh, item.mesh->version(), program, m.transparent(), static_cast<int>(instances_.size()), 0});
      last = &out.back();
    }
    instances_.push_back({item.model, m.color().ToVec4()});
    ++last->count;
  }
}

// Prepares everything the passes draw, without drawing: sorts items_, computes world bounds, and
// fills the colour, particle and shadow batches. It must run before the instance upload in
// RenderInto.
void Renderer::CullAndBatch(const SceneView& view) {
  instances_.clear();
  batches_.clear();
  shadowBatches_.clear();
  // Opaque before transparent, lit before unlit; then by mesh, so each batch is one draw call.
  // The material's colour goes with each instance, so per-object copies still batch together.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    return std::make_tuple(a.material->transparent(), static_cast<int>(a.material->kind()), a.mesh) <
           std::make_tuple(b.material->transparent(), static_cast<int>(b.material->kind()), b.mesh);
  });
  // Casters are gathered before any culling against the camera, because an object out of view can
  // still throw its shadow into it.
  bool anyCaster = false;
  Bounds casters;
  for (DrawItem& item : items_) {
    if (item.material->kind() == ShaderKind::Background) continue;
    item.world = item.mesh->bounds().Transformed(item.model);
    if (!item.castShadows || item.material->transparent() || item.material->kind() != ShaderKind::Lit) continue;
    if (!anyCaster)
      casters = item.world;
    else
      casters.Encapsulate(item.world);
    anyCaster = true;
  }
  AppendBatches(batches_, false, Frustum::FromMatrix(view.camera.ViewProjectionMatrix()));

  // Particles: one batch per sprite and blend.
  particleSorted_.clear();
  particleBatches_.clear();
  // Regroups the submissions so that each pair is one contiguous range. SoftDisc with 10, Sparkle
  // with 5 and SoftDisc with 3, none additive, become SoftDisc at 0 with 13 and Sparkle at 13 with
  // 5. A sprite missing from this list would not be drawn.
  for (ParticleSprite sprite : {ParticleSprite::SoftDisc, ParticleSprite::Confetti, ParticleSprite::Sparkle})
    for (bool additive : {false, true}) {
      const int first = static_cast<int>(particleSorted_.size());
      for (const ParticleBatch& s : particleSubmits_)
        if (s.sprite == sprite && s.additive == additive)
          particleSorted_.insert(particleSorted_.end(), particleInstances_.begin() + s.first,
                                 particleInstances_.begin() + s.first + s.count);
      const int count = static_cast<int>(particleSorted_.size()) - first;
      if (count > 0) particleBatches_.push_back({sprite, additive, first, count});
    }

  // Stays false when shadows are off or nothing casts; ShadowPass then does nothing and UseProgram
  // switches the shadow lookups off.
  shadowReady_ = false;
  if (!view.light.shadows || !anyCaster) return;
  const ShadowFit fit = FitShadow(view.camera, view.light.direction, casters, def_.shadowDistance, def_.shadowMapSize);
  // From clip space (-1..1) to the map's texture space (0..1).
  const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
  // The bias is applied after the projection: a clip x of -1 becomes 0.5 * -1 + 0.5 = 0, and 1
  // becomes 1. The last four values of the matrix are its translation, as glm stores columns.
  shadowMatrix_ = bias * fit.viewProjection;
  shadowTexel_ = fit.texelWorldSize;
  // Shadow instances follow the colour ones in the same array, so one upload serves both passes.
  // The count kept in stats_ is more than a statistic: ShadowPass uses it as the length of this
  // range.
  const int first = static_cast<int>(instances_.size());
  AppendBatches(shadowBatches_, true, Frustum::FromMatrix(fit.viewProjection));
  stats_.shadowCasters = static_cast<int>(instances_.size()) - first;
  shadowReady_ = true;
}

// Draws one batch with the program already in use; the caller must have set it up, and instances_
// must already be uploaded.
void Renderer::DrawBatch(const Batch& batch) {
  batch.mesh->BindForDraw();
  // An attribute pointer captures the buffer bound at the time of the call, so the instance buffer
  // has to be bound before the pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Base instance is beyond GLES 3.0, so the instance attributes are pointed at the batch's range.
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const size_t base = static_cast<size_t>(batch.first) * sizeof(Instance);
  // A matrix attribute takes four consecutive locations, one per column of 16 bytes: column 2
  // starts 32 bytes after the batch's base.
  for (unsigned col = 0; col < 4; ++col) {
    glEnableVertexAttribArray(kAttribModel0 + col);
    glVertexAttribPointer(kAttribModel0 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + col * sizeof(glm::vec4)));
    glVertexAttribDivisor(kAttribModel0 + col, 1);
  }
  glEnableVertexAttribArray(kAttribInstanceColor);
  glVertexAttribPointer(kAttribInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  glVertexAttribDivisor(kAttribInstanceColor, 1);
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->indices().size()), GL_UNSIGNED_INT, nullptr,
                          batch.count);
  ++stats_.drawCalls;
}

// Redraws the shadow map only when it would differ from the one in the texture. The cheap
// comparisons come first, and each loop stops at the first difference.
void Renderer::ShadowPass() {
  if (!shadowReady_) return;
  // A map drawn from the same casters in the same places through the same fit is the same map:
  // a still scene (aiming, menus) keeps it and pays nothing for shadows but the lookups.
  bool same = shadowMapValid_ && drawnShadowMatrix_ == shadowMatrix_ && drawnShadowBatches_.size() == shadowBatches_.size();
  for (size_t i = 0; same && i < shadowBatches_.size(); ++i) {
    const Batch& a = shadowBatches_[i];
    const Batch& b = drawnShadowBatches_[i];
    same = a.mesh == b.mesh && a.meshVersion == b.meshVersion && a.count == b.count;
  }
  // Batch offsets count from the start of instances_, so the first shadow batch tells where the
  // casters begin. With every caster culled, both values are 0 and the map is merely cleared when
  // it was not empty before.
  const size_t first = shadowBatches_.empty() ? 0 : static_cast<size_t>(shadowBatches_.front().first);
  const size_t count = static_cast<size_t>(stats_.shadowCasters);
  same = same && drawnShadowModels_.size() == count;
  // Matrices are compared exactly, so the slightest movement redraws the map. Colours are left
  // out, as they do not affect depth.
  for (size_t i = 0; same && i < count; ++i) same = drawnShadowModels_[i] == instances_[first + i].model;
  stats_.shadowMapReused = same;
  if (same) return;

  // Remembers what the map is about to hold, for the next frame's comparison. The models are
  // copied because instances_ is rebuilt in every render.
  drawnShadowMatrix_ = shadowMatrix_;
  drawnShadowBatches_.assign(shadowBatches_.begin(), shadowBatches_.end());
  drawnShadowModels_.clear();
  for (size_t i = 0; i < count; ++i) drawnShadowModels_.push_back(instances_[first + i].model);
  shadowMapValid_ = true;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, def_.shadowMapSize, def_.shadowMapSize);
  glEnable(GL_DEPTH_TEST);
  // Clearing respects the depth mask, so writes must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces go into the map: thin tiles and open planes must cast from any side.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, by more on surfaces steep to it, so that rounding
  // does not make lit surfaces shadow themselves.
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  // The bias is undone: the pass draws into clip space, the lookups read texture space.
  const glm::mat4 unbias(2.0f, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, 2.0f, 0, -1.0f, -1.0f, -1.0f, 1.0f);
  // Undoing the bias maps 0 to 2 * 0 - 1 = -1 and 1 to 1, which gives back the projection of the
  // fit.
  const glm::mat4 lightViewProjection = unbias * shadowMatrix_;
  glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &lightViewProjection[0][0]);
  const int before = stats_.drawCalls;
  for (const Batch& b : shadowBatches_) DrawBatch(b);
  stats_.shadowDrawCalls = stats_.drawCalls - before;
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Makes a program current and gives it the frame's values. Uniforms belong to a program, so each
// one needs its own copy, sent again whenever ColorPass switches.
void Renderer::UseProgram(Program program, const SceneView& view, const glm::mat4& viewProjection) {
  const ShaderProgram& p = mesh_[static_cast<int>(program)];
  const LitUniforms& u = meshU_[static_cast<int>(program)];
  // Light colours are authored for display; the lit programs add light in linear terms.
  const glm::vec3 toLight = -glm::normalize(view.light.direction);
  const glm::vec3 lightColor = ToLinear(view.light.color) * view.light.intensity;
  const glm::vec3 sky = ToLinear(view.ambient.skyColor) * view.ambient.intensity;
  const glm::vec3 ground = ToLinear(view.ambient.groundColor) * view.ambient.intensity;
  const glm::vec3 fog = ToLinear(view.fogColor);
  p.Use();
  glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
  glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
  // The offset scales with the world size of a shadow texel, so a coarser map gets a larger one:
  // texels of 0.02 give 0.03.
  glUniform1f(u.normalOffset, shadowTexel_ * 1.5f);
  glUniform3fv(u.toLight, 1, &toLight[0]);
  glUniform3fv(u.lightColor, 1, &lightColor[0]);
  glUniform3fv(u.skyColor, 1, &sky[0]);
  glUniform3fv(u.groundColor, 1, &ground[0]);
  glUniform3fv(u.cameraPosition, 1, &view.camera.position[0]);
  glUniform1f(u.shadowStrength, view.light.shadowStrength);
  // One texel's width in texture coordinates: 1/1024 for a map 1024 wide.
  glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(def_.shadowMapSize));
  glUniform1i(u.shadows, shadowReady_ ? 1 : 0);
  glUniform1i(u.shadowMap, kShadowUnit);
  glUniform3fv(u.fogColor, 1, &fog[0]);
  glUniform2f(u.fogRange, view.fogStart, view.fogEnd);
}

// Fills the view with one triangle of three vertices, made in the shader without vertex data. It
// leaves the depth test off; ColorPass turns it on straight afterwards.
void Renderer::DrawBackground(const SceneView& view) {
  const Material* background = view.background;
  // A submitted item with a background material overrides the view's own; if there are several,
  // the last in sorted order is used.
  for (const DrawItem& item : items_)
    if (item.material->kind() == ShaderKind::Background) background = item.material;
  if (background == nullptr) return;
  // No depth, so that everything else lands in front of it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  background_.Use();
  const glm::vec4 top = background->GetColor("_TopColor").ToVec4();
  const glm::vec4 bottom = background->GetColor("_BottomColor").ToVec4();
  glUniform4fv(bgTop_, 1, &top[0]);
  glUniform4fv(bgBottom_, 1, &bottom[0]);
  glUniform2f(bgViewport_, view.camera.viewport.y, view.camera.viewport.w);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// Draws the particle batches as quads turned to the camera, tested against depth but not writing
// it. Blending, the blend function, the depth mask and the program are left changed, so ColorPass
// sets what it needs afterwards.
void Renderer::DrawParticles(const SceneView& view, const glm::mat4& viewProjection) {
  if (particleBatches_.empty()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  particles_.Use();
  glUniformMatrix4fv(pViewProjection_, 1, GL_FALSE, &viewProjection[0][0]);
  const glm::vec3 right = view.camera.rotation * glm::vec3(1, 0, 0), up = view.camera.rotation * glm::vec3(0, 1, 0);
  glUniform3fv(pRight_, 1, &right[0]);
  glUniform3fv(pUp_, 1, &up[0]);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleSorted_.size() * sizeof(ParticleInstance)),
               particleSorted_.data(), GL_STREAM_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  for (const ParticleBatch& pb : particleBatches_) {
    const size_t base = static_cast<size_t>(pb.first) * sizeof(ParticleInstance);
    // As in DrawBatch, the pointers move to the batch's range in place of a base instance.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(ParticleInstance, position)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(ParticleInstance, color)));
    glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(ParticleInstance, rotation)));
    // Both modes weigh the particle by its alpha, but additive keeps all of what is behind. At
    // alpha 0.5, a value of 0.6 over 0.4 gives 0.3 + 0.4 = 0.7 when additive and 0.3 + 0.2 = 0.5
    // otherwise.
    glBlendFunc(GL_SRC_ALPHA, pb.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(pSprite_, static_cast<int>(pb.sprite));
    const glm::vec2 shape = pb.sprite == ParticleSprite::Confetti ? glm::vec2(1.0f, 0.6f) : glm::vec2(1.0f);
    glUniform2f(pShape_, shape.x, shape.y);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, pb.count);
    ++stats_.drawCalls;
    stats_.triangles += 2 * pb.count;
  }
  glEnable(GL_CULL_FACE);
}

// Draws into whichever framebuffer RenderInto has bound. It sets the GL state it depends on
// instead of trusting what ShadowPass left, such as culling turned off.
void Renderer::ColorPass(const SceneView& view) {
  const glm::mat4 viewProjection = view.camera.ViewProjectionMatrix();
  glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  DrawBackground(view);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view mirrors z (see ViewMatrixForPose): outward faces reach the screen clockwise.
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);

  // Opaque surfaces, then particles, then transparent surfaces blended over both (batches are sorted so).
  bool blending = false;
  // Empty until a program is chosen, and empty differs from every program, so the first batch
  // always sets one up.
  std::optional<Program> current;
  for (const Batch& b : batches_) {
    // The first transparent batch marks the end of the opaque ones, so the particles are drawn
    // here, once.
    if (b.transparent && !blending) {
      DrawParticles(view, viewProjection);
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // Transparent surfaces are still hidden by opaque ones, but do not write depth, so they
      // cannot hide each other.
      glDepthMask(GL_FALSE);
      // DrawParticles may have switched programs, so the next batch must set its own again even if
      // it is the same as before.
      current.reset();
    }
    if (current != b.program) UseProgram(*(current = b.program), view, viewProjection);
    DrawBatch(b);
    stats_.triangles += b.mesh->triangleCount() * b.count;
  }
  // Without transparent batches the loop never reached the particles, so they are drawn now.
  if (!blending) DrawParticles(view, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::ClearFrame() {
  items_.clear();
  particleInstances_.clear();
  particleSubmits_.clear();
}

// Draws to the window, directly when one sample is enough and the window has depth, otherwise
// through a target of the window's size that is kept between frames.
Status Renderer::Render(const SceneView& view, glm::ivec2 screenSize) {
  PLATFORM_ASSERT(context_ == LiveGlContext());
  if (screenSize.x <= 0 || screenSize.y <= 0) {
    ClearFrame();
    return {};  // a minimised window has nothing to draw into
  }
  if (def_.msaaSamples == 1 && windowHasDepth_) {
    // A second buffer of the window's size and a copy a frame would buy nothing at one sample.
    windowTarget_.reset();
    RenderInto(view, 0, screenSize);
    return {};
  }
  if (!windowTarget_ || windowTarget_->size() != screenSize) {
    // The old target is released before the new one is made, so that both are not held in memory
    // during a resize.
    windowTarget_.reset();
    auto target = RenderTarget::Create(screenSize, def_.msaaSamples, false);
    if (!target) {
      // A failed frame drops its submissions too, or they would pile up and be drawn along with
      // the next one.
      ClearFrame();
      return target.error();
    }
    windowTarget_ = std::move(*target);
  }
  return Render(view, *windowTarget_);
}

Status Renderer::Render(const SceneView& view, RenderTarget& target) {
  PLATFORM_ASSERT(context_ == LiveGlContext());
  RenderInto(view, &target, target.size());
  // Set after RenderInto, which resets the statistics. It is also true for window frames that go
  // through windowTarget_.
  stats_.offscreen = true;
  return {};
}

// The order matters: batches come before the upload, the upload before both passes, and the shadow
// pass before the target is bound, because it binds a framebuffer and viewport of its own. A null
// target means the window.
void Renderer::RenderInto(const SceneView& view, RenderTarget* target, glm::ivec2 size) {
  stats_ = {};
  // Counted before culling, so hidden items and backgrounds are included.
  stats_.instances = static_cast<int>(items_.size());
  stats_.particles = static_cast<int>(particleInstances_.size());
  CullAndBatch(view);
  if (!instances_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
  }
  ShadowPass();
  if (target != nullptr) {
    target->BindForDrawing();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
  }
  ColorPass(view);
  if (target != nullptr) target->Resolve();
  glViewport(0, 0, size.x, size.y);
  ClearFrame();
}

}  // namespace platform
