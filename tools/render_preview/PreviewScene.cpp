/*
 * Builds three ready-made scenes as plain lists of meshes, materials and poses, plus running
 * particle effects, so the renderer can be driven without game objects. MakePreviewScene empties
 * the caller's PreviewScene and hands it to one builder, which sets the background, camera and
 * items. The caller then advances the effects with Step, queues a frame with Submit and passes the
 * scene's view to the renderer itself. The scene owns the background material while its view holds
 * only a raw pointer to it, so the two must stay together.
 */
#include "tools/render_preview/PreviewScene.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "gameplay/CharacterShapes.h"

namespace preview {
namespace {

using platform::Material;
using platform::MaterialPtr;
using platform::MeshShape;
using platform::ShaderKind;

constexpr float kPi = glm::pi<float>();
// Height of the floor's surface. A tile one unit high therefore has its centre at y = 0, and
// everything else that stands on the floor adds half its own height to this.
constexpr float kFloorTop = -0.5f;

// The game's character shapes, registered with the preview's own library on first use.
platform::MeshPtr Character(platform::MeshLibrary& meshes, int variant) {
  // The check matters because the characters scene comes through here once per shape, while the
  // family is registered only when the library lacks it. Registration has to come before the Get
  // below, which looks the family up.
  if (meshes.FindFamily(Tarquel::kCharacterShapeFamily) == nullptr) Tarquel::RegisterCharacterShapes(meshes);
  return meshes.Get(Tarquel::kCharacterShapeFamily, variant);
}

// Soft, bright colours that stay apart from each other on the pale floor.
const platform::Color kTilePalette[] = {
    {0.98f, 0.45f, 0.42f, 1}, {1.0f, 0.72f, 0.3f, 1},  {0.45f, 0.8f, 0.55f, 1},
    {0.38f, 0.67f, 0.95f, 1}, {0.7f, 0.52f, 0.92f, 1}, {0.98f, 0.55f, 0.75f, 1},
};

// The rotation applies first, about the mesh's own origin, and the translation second, so turning
// an item never shifts it. With an axis other than y the angle is a tilt, as the coins use it.
glm::mat4 Pose(const glm::vec3& p, float yawDegrees = 0.0f, const glm::vec3& axis = {0, 1, 0}) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), axis);
}

platform::MaterialPtr Lit(const platform::Color& c) { return Material::Create(ShaderKind::Lit, c); }

// Stores a raw pointer, so the caller must keep the material alive for as long as the view is
// used. The builders assign it to the scene's background before calling this.
platform::SceneView BaseView(const platform::MaterialPtr& background) {
  platform::SceneView v;
  v.background = background.get();
  return v;
}

MaterialPtr Background(const platform::Color& top, const platform::Color& bottom) {
  MaterialPtr m = Material::Create(ShaderKind::Background, platform::Color(), "Background");
  m->SetColor("_TopColor", top);
  m->SetColor("_BottomColor", bottom);
  return m;
}

// Tiles stand along a path, one every `spacing` units, each turned to face along the path.
void PlaceTiles(PreviewScene& s, const platform::MeshPtr& tile, const std::vector<glm::vec2>& path, float spacing,
                const MaterialPtr& shared, int limit) {
  // Distance from the start of the next segment to its first tile, which keeps the spacing even
  // across corners. With spacing 0.48 and a segment 1.0 long, tiles stand at 0, 0.48 and 0.96; the
  // next would be at 1.44, so the following segment starts at 0.44.
  float carry = 0.0f;
  // The limit counts the scene's tiles over all calls, not those of this path. The path that
  // reaches it stops short and later ones get nothing.
  for (size_t i = 0; i + 1 < path.size() && s.tiles < limit; ++i) {
    const glm::vec2 a = path[i], b = path[i + 1];
    const float len = glm::length(b - a);
    // Neighbouring points must differ, since a zero length would make this direction NaN.
    const glm::vec2 d = (b - a) / len;
    float t = carry;
    for (; t < len && s.tiles < limit; t += spacing) {
      const glm::vec2 p = a + d * t;
      // A path's second coordinate is world z, so the arguments give the angle from +z towards +x:
      // direction (0, 1) gives 0 degrees and (1, 0) gives 90.
      const float yaw = glm::degrees(std::atan2(d.x, d.y));
      // Every other tile carries its own copy of the material, as a renderer's `material` does,
      // to show that per-object colours still batch.
      MaterialPtr m = shared;
      if (s.tiles % 2 == 1) {
        // Copied before recolouring, because the shared material also belongs to the path's other
        // tiles.
        m = std::make_shared<Material>(*shared);
        m->SetColor(platform::LerpColor(m->color(), platform::Color(), 0.12f));
      }
      s.items.push_back({tile, m, Pose({p.x, kFloorTop + 0.5f, p.y}, yaw)});
      ++s.tiles;
    }
    // A segment shorter than the carry places no tile and only reduces the carry by its length.
    carry = t - len;
  }
}

// Samples 81 points with z running evenly from z0 to z1 while x swings about its centre. For x =
// -4.2, z from 3 to 21, amplitude 0.5 and 2 waves, point 10 has t = 0.125, a quarter of a wave,
// and lies at (-3.7, 5.25).
std::vector<glm::vec2> Wave(float x, float z0, float z1, float amplitude, float waves) {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= 80; ++i) {
    const float t = static_cast<float>(i) / 80.0f;
    p.push_back({x + amplitude * std::sin(t * waves * 2.0f * kPi), z0 + (z1 - z0) * t});
  }
  return p;
}

// Angles are in degrees from +x towards +z, sampled at 41 points. From -90 to 270 is a full circle
// that starts and ends at its lowest z. From 200 to 340 about (0, 23) with radius 5.5, the middle
// point is at 270 degrees, or (0, 17.5), so the arc bows towards the start.
std::vector<glm::vec2> Arc(const glm::vec2& centre, float radius, float from, float to) {
  std::vector<glm::vec2> p;
  for (int i = 0; i <= 40; ++i) {
    const float a = glm::radians(from + (to - from) * static_cast<float>(i) / 40.0f);
    p.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
  return p;
}

void Field(platform::MeshLibrary& meshes, glm::ivec2 screen, PreviewScene& s) {
  s.background = Background({0.46f, 0.72f, 0.98f, 1}, {0.99f, 0.88f, 0.76f, 1});
  s.view = BaseView(s.background);
  s.view.camera = FieldCamera(screen);
  // Same colour as the bottom of the background, so distant items fade into it.
  s.view.fogColor = {0.99f, 0.88f, 0.76f};
  s.view.fogStart = 26.0f;
  s.view.fogEnd = 60.0f;

  const auto top = meshes.Get({MeshShape::BevelledBox, {15.0f, 0.3f, 32.0f}, 0.08f});
  const auto bottom = meshes.Get({MeshShape::BevelledBox, {15.8f, 1.2f, 32.8f}, 0.1f});
  const auto wall = meshes.Get({MeshShape::WallStrip, {0.45f, 0.9f, 32.0f}, 0.2f});
  s.items.push_back({top, Lit({0.96f, 0.93f, 0.88f, 1}), Pose({0, kFloorTop - 0.15f, 8.0f}), false});
  // The base is wider than the floor slab and reaches up to -0.75, just above that slab's
  // underside at -0.8, so no gap shows between them.
  s.items.push_back({bottom, Lit({0.72f, 0.8f, 0.93f, 1}), Pose({0, kFloorTop - 0.85f, 8.0f}), false});
  const MaterialPtr wallMaterial = Lit({0.99f, 0.99f, 1.0f, 1});
  for (float x : {-7.2f, 7.2f}) s.items.push_back({wall, wallMaterial, Pose({x, kFloorTop + 0.45f, 8.0f})});

  const auto tile = meshes.Get({MeshShape::BevelledBox, {0.5f, 1.0f, 0.1f}, 0.03f});
  std::vector<MaterialPtr> tileMaterials;
  for (const platform::Color& c : kTilePalette) tileMaterials.push_back(Lit(c));
  const std::vector<std::vector<glm::vec2>> paths = {
      Wave(0.0f, 2.5f, 21.5f, 0.9f, 1.5f),      Wave(-4.2f, 3.0f, 21.0f, 0.5f, 2.0f),
      Wave(4.2f, 3.0f, 21.0f, 0.5f, 2.0f),      Arc({-3.2f, 11.5f}, 1.6f, -90.0f, 270.0f),
      Arc({3.2f, 11.5f}, 1.6f, -90.0f, 270.0f), Arc({0.0f, 23.0f}, 5.5f, 200.0f, 340.0f),
      Wave(-6.2f, 4.0f, 20.0f, 0.3f, 1.0f),     Wave(6.2f, 4.0f, 20.0f, 0.3f, 1.0f),
      Wave(-5.4f, 6.0f, 18.0f, 0.12f, 1.0f),    Wave(5.4f, 6.0f, 18.0f, 0.12f, 1.0f),
  };
  // Ten paths share six colours, so the seventh starts again at the first. Order matters too: with
  // the cap of 300 tiles, the paths at the end of the list are the ones cut.
  for (size_t i = 0; i < paths.size(); ++i)
    PlaceTiles(s, tile, paths[i], 0.48f, tileMaterials[i % tileMaterials.size()], 300);

  const auto coin = meshes.Get({MeshShape::Cylinder, {0.55f, 0.09f, 0.55f}, 0.03f});
  const MaterialPtr gold = Lit({1.0f, 0.8f, 0.22f, 1});
  for (int i = 0; i < 20; ++i) {
    // Four columns at x = -3.15, -1.05, 1.05 and 3.15. The row below relies on integer division:
    // coin 6 is in column 2 of row 1, at x = 1.05, z = 7.8.
    const float x = (i % 4 - 1.5f) * 2.1f;
    const float z = 4.0f + static_cast<float>(i / 4) * 3.8f;
    // A quarter turn about x brings the cylinder's axis from y to z, so the coin stands on edge
    // with a flat face towards the camera.
    s.items.push_back({coin, gold, Pose({x, kFloorTop + 0.45f, z}, 90.0f, {1, 0, 0})});
    ++s.coins;
  }

  const auto block = meshes.Get({MeshShape::BevelledBox, {1.2f, 0.9f, 1.2f}, 0.12f});
  const auto pillar = meshes.Get({MeshShape::Cylinder, {0.9f, 1.2f, 0.9f}, 0.1f});
  const MaterialPtr slate = Lit({0.5f, 0.56f, 0.7f, 1});
  // Between the lanes, clear of every tile.
  const glm::vec2 spots[] = {{-2.1f, 5.5f},  {2.1f, 5.5f},  {-2.1f, 9.0f},  {2.1f, 9.0f},  {-2.1f, 16.0f},
                             {2.1f, 16.0f}, {-2.1f, 19.8f}, {2.1f, 19.8f}, {-5.2f, 22.6f}, {5.2f, 22.6f}};
  // The bound must match the number of spots. Indices 2, 5 and 8 become pillars and the rest
  // blocks; h must equal the chosen mesh's height for its base to meet the floor.
  for (int i = 0; i < 10; ++i) {
    const bool round = i % 3 == 2;
    const float h = round ? 1.2f : 0.9f;
    s.items.push_back({round ? pillar : block, slate, Pose({spots[i].x, kFloorTop + h * 0.5f, spots[i].y}, 15.0f * i)});
    ++s.obstacles;
  }

  const auto piece = Character(meshes, 0);
  s.items.push_back({piece, Lit({1.0f, 0.55f, 0.3f, 1}), Pose({0, 0, 0})});
}

void Characters(platform::MeshLibrary& meshes, glm::ivec2 screen, PreviewScene& s) {
  s.background = Background({0.62f, 0.8f, 0.99f, 1}, {0.98f, 0.93f, 0.86f, 1});
  s.view = BaseView(s.background);
  s.view.camera.viewport = {0, 0, screen.x, screen.y};
  s.view.camera.position = {0.0f, 5.0f, -5.8f};
  s.view.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0, 2.9f) - s.view.camera.position), glm::vec3(0, 1, 0));
  const auto floor = meshes.Get({MeshShape::BevelledBox, {8.0f, 0.3f, 14.0f}, 0.08f});
  s.items.push_back({floor, Lit({0.96f, 0.93f, 0.88f, 1}), Pose({0, kFloorTop - 0.15f, 3.0f}), false});
  const platform::Color colors[] = {{1.0f, 0.55f, 0.3f, 1},  {0.4f, 0.7f, 0.98f, 1}, {0.97f, 0.97f, 0.95f, 1},
                              {0.62f, 0.45f, 0.9f, 1}, {1.0f, 0.8f, 0.25f, 1}, {1.0f, 0.82f, 0.2f, 1},
                              {0.5f, 0.82f, 0.45f, 1}, {0.3f, 0.85f, 0.85f, 1}, {0.22f, 0.25f, 0.35f, 1},
                              {0.95f, 0.35f, 0.4f, 1}, {0.98f, 0.5f, 0.78f, 1}};
  // Colours are indexed by shape, so the table above needs at least as many entries as there are
  // shapes.
  for (int i = 0; i < Tarquel::kCharacterShapeCount; ++i) {
    const int row = i / 3, col = i % 3;
    const auto mesh = Character(meshes, i);
    // Rows of three run away from the camera. Shape 5 is in row 1, column 2, at x = 1.5, z = 1.7,
    // turned by -14 degrees; the outer columns turn their +z sides towards the middle.
    s.items.push_back({mesh, Lit(colors[i]), Pose({(col - 1) * 1.5f, 0.0f, row * 1.7f}, (col - 1) * -14.0f)});
  }
}

void Particles(platform::MeshLibrary& meshes, glm::ivec2 screen, PreviewScene& s) {
  s.background = Background({0.46f, 0.72f, 0.98f, 1}, {0.99f, 0.88f, 0.76f, 1});
  s.view = BaseView(s.background);
  s.view.camera.viewport = {0, 0, screen.x, screen.y};
  s.view.camera.position = {0.0f, 2.2f, -4.5f};
  s.view.camera.rotation = glm::quatLookAtLH(glm::normalize(glm::vec3(0, 0.6f, 2.0f) - s.view.camera.position), glm::vec3(0, 1, 0));
  const auto floor = meshes.Get({MeshShape::BevelledBox, {10.0f, 0.3f, 12.0f}, 0.08f});
  s.items.push_back({floor, Lit({0.62f, 0.78f, 0.66f, 1}), Pose({0, kFloorTop - 0.15f, 3.0f}), false});

  platform::ParticleSystemDef smoke;
  smoke.bursts = {{0.0f, 16}};
  smoke.startLifetime = {0.7f, 1.1f};
  smoke.startSpeed = {0.6f, 1.4f};
  smoke.startSize = {0.45f, 0.7f};
  smoke.drag = 1.8f;
  // Upward, so the puff rises while drag slows its spread.
  smoke.gravity = {0, 0.5f, 0};
  smoke.shapeRadius = 0.35f;
  smoke.startColors = {{0.97f, 0.97f, 0.98f, 1}};
  smoke.sizeOverLifetime = {{0.0f, 0.6f}, {1.0f, 1.5f}};
  smoke.colorOverLifetime = {{0.0f, {1, 1, 1, 0.9f}}, {1.0f, {1, 1, 1, 0}}};

  platform::ParticleSystemDef sparkle;
  sparkle.bursts = {{0.0f, 10}};
  sparkle.startLifetime = {0.45f, 0.75f};
  sparkle.startSpeed = {1.2f, 2.6f};
  sparkle.startSize = {0.35f, 0.55f};
  sparkle.drag = 2.0f;
  sparkle.shapeRadius = 0.15f;
  sparkle.sprite = platform::ParticleSprite::Sparkle;
  sparkle.additive = true;
  sparkle.startColors = {{1.0f, 0.86f, 0.35f, 1}};
  sparkle.startRotation = {0, 0};
  sparkle.sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.3f}};
  sparkle.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};

  platform::ParticleSystemDef confetti;
  confetti.bursts = {{0.0f, 90}};
  confetti.shape = platform::ParticleShape::Cone;
  confetti.coneAngle = 28.0f;
  confetti.startLifetime = {2.0f, 3.0f};
  confetti.startSpeed = {6.0f, 9.0f};
  confetti.startSize = {0.16f, 0.24f};
  confetti.gravity = {0, -7.0f, 0};
  confetti.drag = 1.2f;
  confetti.angularVelocity = {-400.0f, 400.0f};
  confetti.sprite = platform::ParticleSprite::Confetti;
  confetti.startColors = {{0.98f, 0.42f, 0.42f, 1}, {1.0f, 0.8f, 0.25f, 1}, {0.4f, 0.8f, 0.5f, 1},
                          {0.35f, 0.65f, 0.98f, 1}, {0.75f, 0.5f, 0.95f, 1}};
  confetti.sizeOverLifetime = {};
  // Opaque for the first 85 percent of life, then fading out: a piece that lives 2 seconds starts
  // to fade at 1.7.
  confetti.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {0.85f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  confetti.maxParticles = 200;

  const std::pair<platform::ParticleSystemDef, glm::vec3> effects[] = {
      {smoke, {-1.5f, 0.0f, 2.0f}}, {sparkle, {0.0f, 0.9f, 2.0f}}, {confetti, {1.5f, -0.4f, 2.0f}}};
  for (const auto& [def, at] : effects) {
    platform::ParticleSimulation sim(def);
    // Placed before Play, so that the burst at time 0 comes from the right spot.
    sim.SetEmitter(at);
    sim.Play();
    s.effects.push_back(std::move(sim));
  }
}

}  // namespace

platform::CameraView FieldCamera(glm::ivec2 screen) {
  platform::CameraView c;
  c.viewport = {0, 0, screen.x, screen.y};
  c.fieldOfView = 60.0f;
  c.position = {0.0f, 12.5f, -10.5f};
  const glm::vec3 target(0.0f, 0.0f, 8.0f);
  // The look direction must have unit length. From this position it points about 34 degrees below
  // the horizon.
  c.rotation = glm::quatLookAtLH(glm::normalize(target - c.position), glm::vec3(0, 1, 0));
  return c;
}

// Queues items and effects only; the view goes to the renderer's Render call separately. Mesh and
// material are dereferenced unchecked, so an item must have both.
void PreviewScene::Submit(platform::Renderer& renderer) const {
  for (const PreviewItem& item : items) renderer.Submit(*item.mesh, *item.material, item.model, item.castShadows);
  for (const platform::ParticleSimulation& e : effects) renderer.SubmitParticles(e);
}

void PreviewScene::Step(float dt) {
  for (platform::ParticleSimulation& e : effects) e.Step(dt);
}

bool MakePreviewScene(std::string_view name, platform::MeshLibrary& meshes, glm::ivec2 screen, PreviewScene& out) {
  // The builders append items and add to the counts, and the tile cap reads the running count, so
  // a reused scene has to start empty. An unknown name leaves it empty and returns false.
  out = {};
  if (name == "field")
    Field(meshes, screen, out);
  else if (name == "characters")
    Characters(meshes, screen, out);
  else if (name == "particles")
    Particles(meshes, screen, out);
  else
    return false;
  return true;
}

}  // namespace preview
