/*
 * Turns scene objects into one SceneView plus a list of submissions, then has the Renderer draw
 * them and forget them. Render copies the camera and sun settings into the view, walks the mesh
 * renderers and living particle systems, and passes back the Renderer's status; RenderPicture
 * builds its own view around one mesh and needs no scene. Submit keeps the addresses of mesh and
 * material, so both must stay alive until the closing Render call returns.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/RenderWorld.h"

namespace platform {
namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace

Status SceneRenderer::Render(Runtime& runtime, glm::ivec2 screen) {
  RenderWorld& world = RenderWorld::Of(runtime);
  SceneView view;
  const Camera* camera = world.mainCamera();
  if (camera == nullptr) return renderer_.Render(view, screen);  // nothing to look through

  view.camera = camera->View(screen);
  view.clearColor = camera->backgroundColor.ToVec4();
  view.fogColor = Rgb(camera->fogColor);
  view.fogStart = camera->fogStart;
  view.fogEnd = camera->fogEnd;
  // Without a sun the defaults of SceneView stay in place, so the scene is still lit.
  if (const Light* sun = world.sun()) {
    view.light.direction = sun->gameObject().transform().forward();
    view.light.color = Rgb(sun->color);
    view.light.intensity = sun->intensity;
    view.light.shadows = sun->shadows;
    view.light.shadowStrength = sun->shadowStrength;
    view.ambient.skyColor = Rgb(sun->ambientSkyColor);
    view.ambient.groundColor = Rgb(sun->ambientGroundColor);
    view.ambient.intensity = sun->ambientIntensity;
  }

  for (MeshRenderer* r : world.renderers()) {
    const Material* material = r->sharedMaterial().get();
    if (material == nullptr) continue;
    // Tested before the mesh filter, so a Background renderer needs no mesh. The first one found
    // wins; later ones are skipped and not drawn as meshes.
    if (material->kind() == ShaderKind::Background) {
      if (view.background == nullptr) view.background = material;
      continue;
    }
    const MeshFilter* filter = r->meshFilter();
    if (filter == nullptr || !filter->sharedMesh()) continue;
    renderer_.Submit(*filter->sharedMesh(), *material, r->gameObject().transform().localToWorldMatrix(), r->castShadows);
  }
  for (const ParticleSystem* p : world.particleSystems())
    if (p->IsAlive()) renderer_.SubmitParticles(p->simulation());
  return renderer_.Render(view, screen);
}

Status SceneRenderer::RenderPicture(const Mesh& mesh, const Material& material, RenderTarget& target,
                                    const PictureDef& def) {
  const Bounds& b = mesh.bounds();
  // The largest half-size, grown for the turn about y: a tighter frame than the bounding sphere,
  // which would leave a round character small in its cell.
  const float radius = std::max(std::max({b.extents.x, b.extents.y, b.extents.z}) * 1.25f, 1e-3f);
  SceneView view;
  view.clearColor = def.clearColor.ToVec4();
  view.camera.viewport = {0, 0, target.size().x, target.size().y};
  view.camera.fieldOfView = def.fieldOfView;
  // Far enough that the mesh's bounding sphere fits the narrower side of the picture.
  const float halfAngle = glm::radians(def.fieldOfView) * 0.5f;
  const float narrow = std::min(1.0f, view.camera.aspect());
  // The half-angle across the narrower side sets the distance. With the default 30 degrees and
  // margin 1.15, a square target gives 1.15 / sin(15 degrees), about 4.4 radii; a target half as
  // wide as high narrows the angle to 7.6 degrees and moves the camera out to about 8.7 radii.
  const float distance = radius * def.margin / std::sin(std::atan(std::tan(halfAngle) * narrow));
  const glm::vec3 forward(0.0f, -std::sin(glm::radians(def.pitchDegrees)), std::cos(glm::radians(def.pitchDegrees)));
  view.camera.position = -forward * distance;
  view.camera.rotation = glm::quatLookAtLH(forward, glm::vec3(0, 1, 0));
  // A corner of the bounds lies at most sqrt(3) / 1.25, about 1.39 radii, from the centre, so two
  // radii either way hold the mesh at any turn.
  view.camera.nearClip = std::max(0.01f, distance - radius * 2.0f);
  view.camera.farClip = distance + radius * 2.0f;
  view.light.shadows = false;  // nothing to fall on
  // The centre moves to the origin first, so the mesh turns on its own axis and stays where the
  // camera looks.
  const glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(def.yawDegrees), glm::vec3(0, 1, 0)) *
                          glm::translate(glm::mat4(1.0f), -b.center);
  renderer_.Submit(mesh, material, model, false);
  return renderer_.Render(view, target);
}

}  // namespace platform
