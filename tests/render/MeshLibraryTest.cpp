#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/render/CharacterShapes.h"
#include "platform/render/MeshLibrary.h"

using namespace platform;

namespace {

struct MeshCase {
  std::string name;
  MeshDesc desc;
  glm::vec3 size;  // expected size of the bounds
  bool closed;
};

std::vector<MeshCase> Cases() {
  std::vector<MeshCase> cases = {
      {"Box", {MeshShape::Box, {1, 2, 3}}, {1, 2, 3}, true},
      {"Tile", {MeshShape::BevelledBox, {0.1f, 1, 0.5f}, 0.03f}, {0.1f, 1, 0.5f}, true},
      {"RoundedCube", {MeshShape::RoundedCube, glm::vec3(1), 0.2f}, glm::vec3(1), true},
      {"Sphere", {MeshShape::Sphere, glm::vec3(1)}, glm::vec3(1), true},
      {"Coin", {MeshShape::Cylinder, {0.6f, 0.1f, 0.6f}, 0.03f}, {0.6f, 0.1f, 0.6f}, true},
      {"SharpCylinder", {MeshShape::Cylinder, {1, 2, 1}, 0.0f}, {1, 2, 1}, true},
      {"Capsule", {MeshShape::Capsule, {0.5f, 2, 0.5f}}, {0.5f, 2, 0.5f}, true},
      {"Plane", {MeshShape::Plane, {14, 0, 30}}, {14, 0, 30}, false},
      {"Wall", {MeshShape::WallStrip, {0.4f, 0.9f, 32}, 0.15f}, {0.4f, 0.9f, 32}, true},
  };
  for (int i = 0; i < kCharacterShapeCount; ++i)
    cases.push_back({std::string(CharacterShapeName(i)), {MeshShape::Character, glm::vec3(1), 0, i}, glm::vec3(0), true});
  return cases;
}

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class ProceduralMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMesh, IsWellFormed) {
  const MeshCase& c = GetParam();
  const MeshPtr mesh = BuildMesh(c.desc);
  ASSERT_FALSE(mesh->indices().empty());
  for (uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
  for (const Vertex& v : mesh->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  // Every triangle faces the way its vertices' normals point, so culling keeps the outside.
  int backwards = 0;
  for (size_t t = 0; t < mesh->indices().size(); t += 3) {
    const Vertex& a = mesh->vertices()[mesh->indices()[t]];
    const Vertex& b = mesh->vertices()[mesh->indices()[t + 1]];
    const Vertex& d = mesh->vertices()[mesh->indices()[t + 2]];
    if (glm::dot(glm::cross(b.position - a.position, d.position - a.position), a.normal + b.normal + d.normal) <= 0.0f)
      ++backwards;
  }
  EXPECT_EQ(backwards, 0);
}

TEST_P(ProceduralMesh, SurfaceIsClosedUnlessOpenByDesign) {
  const MeshCase& c = GetParam();
  const MeshPtr mesh = BuildMesh(c.desc);
  // Weld by position (seams duplicate vertices for their normals and texture), then every edge
  // walked one way by a triangle must be walked the other way by another: no holes, no flaps.
  std::map<std::tuple<long, long, long>, int> ids;
  auto id = [&](const glm::vec3& p) {
    const auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    return ids.emplace(key, static_cast<int>(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> edges;
  const auto& idx = mesh->indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    const int v[3] = {id(mesh->vertices()[idx[t]].position), id(mesh->vertices()[idx[t + 1]].position),
                      id(mesh->vertices()[idx[t + 2]].position)};
    for (int e = 0; e < 3; ++e) ++edges[{v[e], v[(e + 1) % 3]}];
  }
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) ++open;
  }
  if (c.closed)
    EXPECT_EQ(open, 0) << "edges without a matching opposite edge";
  else
    EXPECT_GT(open, 0) << "an open surface has a rim (and the check can see one)";
}

TEST_P(ProceduralMesh, BoundsHaveTheSizeAsked) {
  const MeshCase& c = GetParam();
  const MeshPtr mesh = BuildMesh(c.desc);
  const Bounds& b = mesh->bounds();
  if (c.desc.shape == MeshShape::Character) {
    // Characters replace the one-unit piece, so they must fit its space and nearly fill it.
    EXPECT_LE(glm::length(b.center), 0.1f);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(b.max()[axis], 0.505f) << "axis " << axis;
      EXPECT_GE(b.min()[axis], -0.505f) << "axis " << axis;
    }
    EXPECT_GE(std::max({b.size().x, b.size().y, b.size().z}), 0.85f);
    return;
  }
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.size()[axis], c.size[axis], 1e-3f) << "axis " << axis;
  EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralMesh, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(MeshLibrary, EqualDescriptionsShareOneMesh) {
  MeshLibrary library;
  const MeshDesc tile{MeshShape::BevelledBox, {0.1f, 1, 0.5f}, 0.03f};
  const MeshPtr a = library.Get(tile);
  EXPECT_EQ(library.Get(tile), a);
  MeshDesc thicker = tile;
  thicker.size.x = 0.2f;
  EXPECT_NE(library.Get(thicker), a);
  EXPECT_NE(library.Get({MeshShape::Character, glm::vec3(1), 0, 1}), library.Get({MeshShape::Character, glm::vec3(1), 0, 2}));
  EXPECT_EQ(library.size(), 4u);
}

TEST(MeshLibrary, ShapesAreFoundByName) {
  for (MeshShape s : {MeshShape::Box, MeshShape::BevelledBox, MeshShape::RoundedCube, MeshShape::Sphere,
                      MeshShape::Cylinder, MeshShape::Capsule, MeshShape::Plane, MeshShape::WallStrip,
                      MeshShape::Character})
    EXPECT_EQ(MeshShapeFromName(MeshShapeName(s)), s);
  EXPECT_FALSE(MeshShapeFromName("Teapot").has_value());
}

TEST(MeshLibrary, CharacterShapesAreDistinct) {
  std::vector<std::string> names;
  std::vector<size_t> vertexCounts;
  for (int i = 0; i < kCharacterShapeCount; ++i) {
    names.emplace_back(CharacterShapeName(i));
    vertexCounts.push_back(BuildCharacterShape(i)->vertices().size());
  }
  EXPECT_GE(kCharacterShapeCount, 8);
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j) {
      EXPECT_NE(names[i], names[j]);
      EXPECT_NE(vertexCounts[i], vertexCounts[j]) << names[i] << " and " << names[j] << " look like one mesh";
    }
}

TEST(Mesh, CopyKeepsTheDataAndSettingDataMovesTheBounds) {
  const MeshPtr box = BuildMesh({MeshShape::Box, {2, 2, 2}});
  Mesh copy = *box;
  EXPECT_EQ(copy.vertices().size(), box->vertices().size());
  std::vector<Vertex> v = copy.vertices();
  for (Vertex& x : v) x.position += glm::vec3(10, 0, 0);
  const uint32_t before = copy.version();
  copy.SetData(v, copy.indices());
  EXPECT_GT(copy.version(), before);
  EXPECT_NEAR(copy.bounds().center.x, 10.0f, 1e-5f);
  EXPECT_NEAR(box->bounds().center.x, 0.0f, 1e-5f) << "the original is untouched";
}

}  // namespace
