#include "gameplay/FieldShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace Tarquel {

using platform::MeshBuilder;
using platform::MeshPtr;

namespace {

constexpr float kWidth = 13.0f;
constexpr float kDepth = 32.0f;
// The ground sits at z 8 in the scene, so local z + 8 is the field's own z (0 at the start).
constexpr float kFieldOffset = 8.0f;
// Falloff is carried by vertex tones; no quad is longer than this, so the gradient stays smooth.
constexpr float kMaxQuad = 2.0f;

constexpr std::array<std::string_view, kFloorPatternCount> kPatternNames = {"Lawn", "Pool", "Slate", "Planks",
                                                                            "Terracotta"};

struct Pattern {
  float cellWidth;   // across the field (x)
  float minLength;   // along it (z); a random length between the two
  float maxLength;
  float gap;         // seam on the right and far side of every cell
  float seamTone;
  float toneSpread;  // cells vary from 1 down by up to this
  bool stagger;      // every other column starts half a cell on
  bool stripes;      // columns alternate in tone (mown stripes) instead of varying at random
};

constexpr std::array<Pattern, kFloorPatternCount> kPatterns = {{
    {1.3f, 2.0f, 2.0f, 0.0f, 1.0f, 0.12f, false, true},        // Lawn: mown stripes
    {1.0f, 1.0f, 1.0f, 0.06f, 0.62f, 0.06f, false, false},      // Pool: small square tiles, pale grout
    {13.0f / 6.0f, 2.2f, 2.2f, 0.08f, 0.58f, 0.16f, true, false},  // Slate: large staggered slabs
    {1.3f, 2.5f, 5.5f, 0.05f, 0.55f, 0.14f, false, false},      // Planks: boards of random length
    {13.0f / 12.0f, 2.0f, 2.0f, 0.07f, 0.64f, 0.1f, true, false},  // Terracotta: bricks in running bond
}};

// A repeatable number in 0..1 for a cell, so the floor is the same in every run.
float Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Darker towards the walls, the far end and the near corners: the field reads as lit from its middle.
float Falloff(float x, float z) {
  const float fieldZ = z + kFieldOffset;
  const float edge = Smooth(4.2f, 6.5f, std::abs(x));
  const float far = Smooth(15.0f, 24.0f, fieldZ);
  const float near = Smooth(-1.0f, -8.0f, fieldZ);
  return std::max(0.45f, 1.0f - 0.3f * edge - 0.32f * far - 0.22f * near - 0.08f * edge * near);
}

void Quad(MeshBuilder& b, float x0, float z0, float x1, float z1, float tone) {
  x0 = std::max(x0, -kWidth * 0.5f);
  x1 = std::min(x1, kWidth * 0.5f);
  z0 = std::max(z0, -kDepth * 0.5f);
  z1 = std::min(z1, kDepth * 0.5f);
  if (x1 - x0 < 1e-4f || z1 - z0 < 1e-4f) return;
  const int pieces = static_cast<int>(std::ceil((z1 - z0) / kMaxQuad - 1e-4f));
  const glm::vec3 up(0, 1, 0);
  for (int i = 0; i < pieces; ++i) {
    const float a = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(pieces);
    const float c = z0 + (z1 - z0) * static_cast<float>(i + 1) / static_cast<float>(pieces);
    uint32_t v[4];
    const float xs[4] = {x0, x1, x1, x0}, zs[4] = {a, a, c, c};
    for (int k = 0; k < 4; ++k) {
      b.SetColor(glm::vec3(tone * Falloff(xs[k], zs[k])));
      v[k] = b.AddVertex({xs[k], 0.0f, zs[k]}, up, {xs[k] / kWidth + 0.5f, zs[k] / kDepth + 0.5f});
    }
    b.AddTriangle(v[0], v[1], v[2]);
    b.AddTriangle(v[0], v[2], v[3]);
  }
}

constexpr std::array<std::string_view, kPropCount> kPropNames = {"Bush", "Buoy", "Pillar", "Cactus", "Lantern"};

glm::vec3 Hex(uint32_t rgb) {
  return glm::vec3(static_cast<float>((rgb >> 16) & 0xff), static_cast<float>((rgb >> 8) & 0xff),
                   static_cast<float>(rgb & 0xff)) / 255.0f;
}

glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
}

}  // namespace

std::string_view PropName(int variant) {
  return variant >= 0 && variant < kPropCount ? kPropNames[static_cast<size_t>(variant)] : "";
}

MeshPtr BuildProp(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kPropCount);
  MeshBuilder b;
  // Seen small and from afar: ten slices read as round, and keep a row of ten under 4000 triangles.
  constexpr int kSlices = 10, kStacks = 6;
  auto ball = [&](uint32_t colour, const glm::vec3& at, const glm::vec3& size) {
    b.SetColor(Hex(colour), 0.0f);
    b.SetTransform(Place(at, size));
    b.AddSphere(0.5f, kSlices, kStacks);
  };
  auto post = [&](uint32_t colour, const glm::vec3& at, float diameter, float height) {
    b.SetColor(Hex(colour), 0.0f);
    b.SetTransform(Place(at));
    b.AddCylinder(diameter * 0.5f, height, 0.0f, kSlices);
  };
  switch (variant) {
    case 0:  // a bush of three round leaves
      ball(0x3f9a45, {0, 0.42f, 0}, {0.95f, 0.8f, 0.95f});
      ball(0x6cc75a, {0.18f, 0.62f, -0.15f}, {0.6f, 0.55f, 0.6f});
      ball(0x6cc75a, {-0.2f, 0.55f, 0.22f}, {0.5f, 0.45f, 0.5f});
      break;
    case 1:  // a striped buoy post
      post(0xffffff, {0, 0.45f, 0}, 0.42f, 0.9f);
      post(0xff5a4f, {0, 0.5f, 0}, 0.46f, 0.22f);
      ball(0xff5a4f, {0, 1.0f, 0}, glm::vec3(0.36f));
      break;
    case 2:  // a stone pillar with a round cap
      b.SetColor(Hex(0x8c93a1), 0.0f);
      b.SetTransform(Place({0, 0.45f, 0}));
      b.AddChamferedBox({0.27f, 0.45f, 0.27f}, 0.05f);
      ball(0xc9ced8, {0, 1.08f, 0}, glm::vec3(0.5f));
      break;
    case 3:  // a cactus on a mound of sand
      ball(0xf2c46b, {0, 0.08f, 0}, {0.8f, 0.3f, 0.8f});
      b.SetColor(Hex(0x5fb85a), 0.0f);
      b.SetTransform(Place({0, 0.1f, 0}));
      b.AddCapsule(0.17f, 1.2f, kSlices, kStacks);
      b.SetTransform(Place({0.22f, 0.55f, 0}));
      b.AddCapsule(0.1f, 0.5f, kSlices, kStacks);
      break;
    default:  // a lantern on a post
      post(0x3a2622, {0, 0.6f, 0}, 0.12f, 1.2f);
      b.SetColor(Hex(0xffb547), 0.0f);
      b.SetTransform(Place({0, 1.28f, 0}));
      b.AddChamferedBox({0.18f, 0.22f, 0.18f}, 0.06f);
      b.SetColor(Hex(0x3a2622), 0.0f);
      b.SetTransform(Place({0, 1.53f, 0}));
      b.AddChamferedBox({0.24f, 0.03f, 0.24f}, 0.01f);
      break;
  }
  return b.Build("Prop" + std::string(PropName(variant)));
}

std::string_view FloorPatternName(int variant) {
  return variant >= 0 && variant < kFloorPatternCount ? kPatternNames[static_cast<size_t>(variant)] : "";
}

MeshPtr BuildFloor(int variant) {
  PLATFORM_ASSERT(variant >= 0 && variant < kFloorPatternCount);
  const Pattern& p = kPatterns[static_cast<size_t>(variant)];
  MeshBuilder b;
  const int columns = static_cast<int>(std::ceil(kWidth / p.cellWidth - 1e-4f));
  for (int c = 0; c < columns; ++c) {
    const float x0 = -kWidth * 0.5f + p.cellWidth * static_cast<float>(c), x1 = x0 + p.cellWidth;
    float z = -kDepth * 0.5f;
    if (p.stagger && c % 2 == 1) z -= p.maxLength * 0.5f;
    if (p.maxLength > p.minLength) z -= p.maxLength * Hash(c, 999);
    for (int k = 0; z < kDepth * 0.5f; ++k) {
      const float length = p.minLength + (p.maxLength - p.minLength) * Hash(c, k + 500);
      const float tone = p.stripes ? (c % 2 == 0 ? 1.0f : 1.0f - p.toneSpread) : 1.0f - p.toneSpread * Hash(c, k);
      const float z1 = z + length;
      Quad(b, x0, z, x1 - p.gap, z1 - p.gap, tone);
      if (p.gap > 0.0f) {
        Quad(b, x1 - p.gap, z, x1, z1, p.seamTone);
        Quad(b, x0, z1 - p.gap, x1 - p.gap, z1, p.seamTone);
      }
      z = z1;
    }
  }
  return b.Build("Floor" + std::string(FloorPatternName(variant)));
}

MeshPtr BuildAimDot() {
  MeshBuilder b;
  // A white core the material tints, inside a dark rim that keeps its own tone: the rim stands out
  // on a light floor, the core on a dark one.
  constexpr int kSlices = 20;
  constexpr float kCore = 0.1f, kRim = 0.13f, kY = -0.49f;
  const glm::vec3 up(0, 1, 0);
  auto ring = [&](float inner, float outer, const glm::vec3& tone, float tint) {
    b.SetColor(tone, tint);
    for (int i = 0; i < kSlices; ++i) {
      const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSlices;
      const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSlices;
      const uint32_t p0 = b.AddVertex({inner * std::cos(a0), kY, inner * std::sin(a0)}, up, {0, 0});
      const uint32_t p1 = b.AddVertex({outer * std::cos(a0), kY, outer * std::sin(a0)}, up, {0, 0});
      const uint32_t p2 = b.AddVertex({outer * std::cos(a1), kY, outer * std::sin(a1)}, up, {0, 0});
      const uint32_t p3 = b.AddVertex({inner * std::cos(a1), kY, inner * std::sin(a1)}, up, {0, 0});
      b.AddTriangle(p0, p1, p2);
      if (inner > 0.0f) b.AddTriangle(p0, p2, p3);
    }
  };
  ring(0.0f, kCore, glm::vec3(1.0f), 1.0f);
  ring(kCore, kRim, glm::vec3(0.08f, 0.07f, 0.12f), 0.0f);
  return b.Build("AimDot");
}

void RegisterFieldShapes(platform::MeshLibrary& library) {
  platform::ShapeFamily floors;
  for (int i = 0; i < kFloorPatternCount; ++i) floors.variants.emplace_back(FloorPatternName(i));
  floors.build = BuildFloor;
  library.RegisterFamily(std::string(kFloorShapeFamily), std::move(floors));
  platform::ShapeFamily dot;
  dot.variants.emplace_back("Dot");
  dot.build = [](int) { return BuildAimDot(); };
  library.RegisterFamily(std::string(kAimDotShapeFamily), std::move(dot));
  platform::ShapeFamily props;
  for (int i = 0; i < kPropCount; ++i) props.variants.emplace_back(PropName(i));
  props.build = BuildProp;
  library.RegisterFamily(std::string(kPropShapeFamily), std::move(props));
}

}  // namespace Tarquel
