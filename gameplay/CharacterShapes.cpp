/*
 * Builds the toy-like meshes of the character skins from primitives and hands them to the mesh
 * library as one family. A variant number indexes a table of names and build functions; the chosen
 * function fills a fresh MeshBuilder, whose current colour and transform act as a pen state for
 * the primitives that follow. Fronts face -z, so eyes, beak and porthole sit at negative z. The
 * finished mesh is then centred and, if too large, shrunk, so the builders need not fit the unit
 * cube exactly.
 */
#include "gameplay/CharacterShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/Bounds.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace Tarquel {

using platform::Bounds;
using platform::MeshBuilder;
using platform::MeshPtr;
using platform::ProfilePoint;
using platform::Vertex;

namespace {

constexpr float kPi = glm::pi<float>();
const glm::vec3 kWhite(0.97f, 0.97f, 0.96f);
const glm::vec3 kInk(0.09f, 0.09f, 0.12f);

// The scale acts first and the translation second, so p is not scaled and a part is stretched
// about its own centre.
glm::mat4 At(const glm::vec3& p, const glm::vec3& scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), p), scale);
}

// Eyes sit on a surface facing -z; `centre` is the point between them on that surface.
void AddEyes(MeshBuilder& b, const glm::vec3& centre, float spacing, float size) {
  // Sets the builder's colour and transform for each part and restores neither, so the builders
  // call it as their last step.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 p = centre + glm::vec3(side * spacing * 0.5f, 0, 0);
    b.SetColor(kWhite, 0.0f);
    b.SetTransform(At(p, {1, 1.1f, 0.55f}));
    b.AddSphere(size, 14, 10);
    b.SetColor(kInk, 0.0f);
    // The pupil is smaller but set forward to show through the white: with size 0.1 the white
    // reaches 0.055 in front of p, the pupil 0.042 + 0.0275 = 0.0695.
    b.SetTransform(At(p + glm::vec3(0, -size * 0.15f, -size * 0.42f), {1, 1.1f, 0.5f}));
    b.AddSphere(size * 0.55f, 12, 8);
  }
}

void Pebble(MeshBuilder& b) {
  b.AddSphere(0.5f, 32, 20);
  // At x 0.16 and y 0.1 the sphere's surface lies at z = -0.463, so eyes centred at -0.45 are
  // slightly sunk and do not float.
  AddEyes(b, {0, 0.1f, -0.45f}, 0.32f, 0.085f);
}

void Cubby(MeshBuilder& b) {
  b.AddRoundedBox(glm::vec3(0.45f), 0.16f, 4);
  AddEyes(b, {0, 0.08f, -0.45f}, 0.34f, 0.09f);
}

void Dice(MeshBuilder& b) {
  const float h = 0.45f;
  b.AddRoundedBox(glm::vec3(h), 0.09f, 3);
  // Pips of opposite faces add up to seven, the way a real die is laid out.
  const std::array<std::vector<glm::vec2>, 7> layouts = {{
      {},
      {{0, 0}},
      {{-1, -1}, {1, 1}},
      {{-1, -1}, {0, 0}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
  }};
  // u and v span the face's plane, and pips indexes layouts directly, which is why layouts starts
  // with an empty entry for zero.
  struct Face {
    glm::vec3 normal, u, v;
    int pips;
  };
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 1}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 6},
                        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 2},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5},
                        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 3},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 4}};
  b.SetColor(kInk, 0.0f);
  for (const Face& f : faces)
    for (const glm::vec2& q : layouts[f.pips]) {
      // The pip's centre lies 0.012 under the face. Flattened to 0.3 along the normal, its 0.075
      // radius becomes 0.0225, so it stands out by 0.0105.
      const glm::vec3 p = f.normal * (h - 0.012f) + f.u * (q.x * 0.22f) + f.v * (q.y * 0.22f);
      const glm::vec3 flat = glm::vec3(1.0f) - glm::abs(f.normal) * 0.7f;
      b.SetTransform(At(p, flat));
      b.AddSphere(0.075f, 12, 8);
    }
}

void Hatty(MeshBuilder& b) {
  b.SetTransform(At({0, -0.15f, 0}));
  b.AddSphere(0.35f, 28, 18);
  b.SetColor(glm::vec3(0.55f), 1.0f);
  b.SetTransform(At({0, 0.15f, 0}));
  b.AddCylinder(0.36f, 0.05f, 0.02f, 28);
  b.SetTransform(At({0, 0.16f, 0}));
  b.AddCone(0.24f, 0.34f, 24);
  b.SetColor(glm::vec3(1.0f), 1.0f);
  AddEyes(b, {0, -0.08f, -0.33f}, 0.26f, 0.075f);
}

void Ring(MeshBuilder& b) {
  b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.5f * kPi, glm::vec3(1, 0, 0)));
  b.AddTorus(0.35f, 0.15f, 40, 18);
  // The eyes sit on the top of the upright ring: y is the ring's radius 0.35, and z = -0.14 lies
  // just within the tube's 0.15.
  AddEyes(b, {0, 0.35f, -0.14f}, 0.14f, 0.05f);
}

void Star(MeshBuilder& b) {
  std::vector<glm::vec2> outline;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up: even ones are tips at 0.5, odd ones
    // notches at 0.22. The 0.04 shift balances the height, which runs from -0.445 to 0.46.
    const float a = 0.5f * kPi + kPi * static_cast<float>(i) / 5.0f;
    const float r = (i % 2 == 0) ? 0.5f : 0.22f;
    outline.push_back({r * std::cos(a), r * std::sin(a) - 0.04f});
  }
  b.AddPrism(outline, 0.3f);
  AddEyes(b, {0, 0.02f, -0.15f}, 0.16f, 0.055f);
}

void Bean(MeshBuilder& b) {
  b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.22f, glm::vec3(0, 0, 1)) * At({0, 0, 0}, glm::vec3(0.92f)));
  b.AddCapsule(0.33f, 1.0f, 28, 20);
  b.SetTransform(glm::mat4(1.0f));
  // The body's tilt leans its top towards -x, so the eyes move to x = -0.06 to follow it while
  // staying level.
  AddEyes(b, {-0.06f, 0.18f, -0.3f}, 0.24f, 0.075f);
}

void Gem(MeshBuilder& b) {
  b.SetTransform(At({0, 0.15f, 0}));
  b.AddBipyramid(0.45f, 0.2f, 0.5f, 8);
  b.SetColor(glm::vec3(1.0f), 0.55f);  // a paler table catches the eye as a highlight
  b.SetTransform(At({0, 0.35f, 0}));
  b.AddBipyramid(0.25f, 0.01f, 0.001f, 8);
}

void Bird(MeshBuilder& b) {
  b.SetTransform(At({0, 0, 0}, {1, 1.14f, 1}));
  b.AddSphere(0.42f, 28, 20);
  b.SetColor(kWhite, 0.0f);
  // The belly reaches z = -0.438 against the body's -0.42, so just a patch of it shows on the
  // front.
  b.SetTransform(At({0, -0.1f, -0.2f}, {0.85f, 1.0f, 0.66f}));
  b.AddSphere(0.36f, 24, 16);
  b.SetColor({1.0f, 0.62f, 0.16f}, 0.0f);
  // The turn comes before the move and takes +y to -z, so the cone points forward as a beak.
  b.SetTransform(At({0, 0.12f, -0.38f}) * glm::rotate(glm::mat4(1.0f), -0.5f * kPi, glm::vec3(1, 0, 0)));
  b.AddCone(0.07f, 0.14f, 16);
  for (float side : {-1.0f, 1.0f}) {
    b.SetTransform(At({side * 0.14f, -0.47f, -0.08f}, {1, 0.35f, 1.4f}));
    b.AddSphere(0.08f, 12, 8);
  }
  b.SetColor(glm::vec3(1.0f), 1.0f);
  AddEyes(b, {0, 0.24f, -0.34f}, 0.2f, 0.065f);
}

// Smooth lathe from an outline running from the top of the axis to the bottom of it.
void AddSmoothLathe(MeshBuilder& b, const std::vector<glm::vec2>& outline, int slices) {
  std::vector<ProfilePoint> profile;
  for (size_t i = 0; i < outline.size(); ++i) {
    // Each normal is the direction between both neighbours turned a quarter; the end points use
    // their single neighbour. Going down, t = (0, -1) gives (1, 0), outward; an outline running
    // upwards would turn the normals inward. The two points must differ, or normalize divides by
    // zero.
    const glm::vec2 prev = outline[i == 0 ? 0 : i - 1], next = outline[std::min(i + 1, outline.size() - 1)];
    const glm::vec2 t = glm::normalize(next - prev);
    profile.push_back({outline[i], glm::vec2(-t.y, t.x)});
  }
  b.AddLathe(profile, slices);
}

void Rocket(MeshBuilder& b) {
  // A slim body with a pointed nose, read from the side as a toy rocket.
  std::vector<glm::vec2> outline;
  for (int i = 0; i <= 10; ++i) {
    const float t = static_cast<float>(i) / 10.0f;  // nose: from the tip down to full width
    outline.push_back({0.22f * std::sin(t * 0.5f * kPi), 0.5f - 0.32f * t});
  }
  outline.front().x = 0.0f;
  outline.push_back({0.22f, -0.1f});
  outline.push_back({0.2f, -0.3f});
  outline.push_back({0.15f, -0.38f});
  outline.push_back({0.0f, -0.38f});
  AddSmoothLathe(b, outline, 28);
  b.SetColor(glm::vec3(0.55f), 1.0f);
  for (int i = 0; i < 3; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 3.0f + 0.5f * kPi;
    // Read from right to left: tilt the fin, move it out from the axis, then swing it round y.
    // Swinging last gives the three fins the same tilt, 120 degrees apart.
    b.SetTransform(glm::rotate(glm::mat4(1.0f), a, glm::vec3(0, 1, 0)) *
                   At({0.25f, -0.3f, 0}) * glm::rotate(glm::mat4(1.0f), -0.35f, glm::vec3(0, 0, 1)));
    b.AddRoundedBox({0.1f, 0.15f, 0.025f}, 0.02f, 2);
  }
  b.SetColor(glm::vec3(0.35f), 0.0f);
  b.SetTransform(At({0, -0.42f, 0}));
  b.AddCylinder(0.1f, 0.08f, 0.02f, 20);
  b.SetColor(kWhite, 0.0f);
  b.SetTransform(At({0, 0.05f, -0.205f}) * glm::rotate(glm::mat4(1.0f), 0.5f * kPi, glm::vec3(1, 0, 0)));
  b.AddTorus(0.085f, 0.022f, 24, 10);
  b.SetColor({0.45f, 0.78f, 0.98f}, 0.0f);
  // The glass, 0.08 in radius, ends under the rim, which covers 0.063 to 0.107. Flattened to
  // 0.024, it reaches z = -0.224, just beyond the body's 0.22.
  b.SetTransform(At({0, 0.05f, -0.2f}, {1, 1, 0.3f}));
  b.AddSphere(0.08f, 16, 10);
}

void Blob(MeshBuilder& b) {
  // A soft jelly drop: a squashed sphere with a little swirl on top.
  b.SetTransform(At({0, -0.1f, 0}, {1, 0.78f, 1}));
  b.AddSphere(0.5f, 32, 20);
  b.SetTransform(At({0, 0.28f, 0}));
  b.AddCone(0.16f, 0.2f, 20);
  b.SetColor(kWhite, 0.0f);
  b.SetTransform(At({0.2f, 0.08f, -0.3f}, {1, 0.7f, 0.5f}));
  b.AddSphere(0.06f, 10, 8);
  b.SetColor(glm::vec3(1.0f), 1.0f);
  AddEyes(b, {0, -0.02f, -0.45f}, 0.3f, 0.08f);
}

struct ShapeEntry {
  std::string_view name;
  void (*build)(MeshBuilder&);
};
// The position in this table is the variant number, so reordering entries changes which shape a
// number gives. An entry short of kCharacterShapeCount would leave a null build function; one too
// many does not compile.
constexpr std::array<ShapeEntry, kCharacterShapeCount> kShapes = {{
    {"Pebble", Pebble},
    {"Cubby", Cubby},
    {"Dice", Dice},
    {"Hatty", Hatty},
    {"Ring", Ring},
    {"Star", Star},
    {"Bean", Bean},
    {"Gem", Gem},
    {"Bird", Bird},
    {"Rocket", Rocket},
    {"Blob", Blob},
}};

}  // namespace

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view CharacterShapeName(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kCharacterShapeCount);
  return kShapes[static_cast<size_t>(variant)].name;
}

// Requires a variant from 0 to kCharacterShapeCount - 1; the index is asserted, not clamped.
MeshPtr BuildCharacterShape(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kCharacterShapeCount);
  MeshBuilder b;
  kShapes[static_cast<size_t>(variant)].build(b);
  MeshPtr mesh = b.Build(std::string("Character") + std::string(kShapes[static_cast<size_t>(variant)].name));
  // Details such as eyes and feet stick out a little: bring the whole back into the piece's cube.
  const Bounds bounds = mesh->bounds();
  const float largest = std::max({bounds.size().x, bounds.size().y, bounds.size().z});
  // Shapes are shrunk but not enlarged. An extent from -0.5 to 0.75 has size 1.25 and centre
  // 0.125, so the factor 0.8 brings it to -0.5 to 0.5; one of size 0.9 is just centred.
  const float scale = largest > 1.0f ? 1.0f / largest : 1.0f;
  std::vector<Vertex> vertices = mesh->vertices();
  // One factor for all axes keeps the proportions and leaves the normals' directions valid, so
  // positions alone change.
  for (Vertex& v : vertices) v.position = (v.position - bounds.center) * scale;
  mesh->SetData(std::move(vertices), mesh->indices());
  return mesh;
}

void RegisterCharacterShapes(platform::MeshLibrary& library) {
  platform::ShapeFamily family;
  // Names are added in table order, so a name's position in variants is the number
  // BuildCharacterShape expects.
  for (int i = 0; i < kCharacterShapeCount; ++i) family.variants.emplace_back(CharacterShapeName(i));
  family.build = BuildCharacterShape;
  library.RegisterFamily(std::string(kCharacterShapeFamily), std::move(family));
}

}  // namespace Tarquel
