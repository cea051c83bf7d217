/*
 * Checks the generated meshes and the library that caches them. Cases() pairs descriptions with
 * the expected size and openness, and the parameterised tests build each mesh directly with
 * BuildMesh, past the cache, and measure it. The library tests ask for meshes by description or by
 * family and variant, and tell a cached mesh from a rebuilt one by its pointer and by the build
 * counter in Figures(). The last test covers copying a mesh and replacing its data.
 */
#include <gtest/gtest.h>

#include "../support/MeshChecks.h"
#include "platform/core/Log.h"
#include "platform/render/MeshLibrary.h"

using namespace platform;

namespace {

struct MeshCase {
  std::string name;
  MeshDesc desc;
  glm::vec3 size;  // expected size of the bounds
  bool closed;
};

// The cylinder appears twice, with radius 0.03 and with 0, so the shape is also checked without
// any rounding. The plane is the one open surface here, and its expected height is 0.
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
  return cases;
}

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of its raw bytes.
void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class ProceduralMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMesh, IsWellFormed) {
  const MeshCase& c = GetParam();
  const MeshPtr mesh = BuildMesh(c.desc);
  ASSERT_FALSE(mesh->indices().empty());
  // This is an ASSERT because the triangle check below looks up vertices through these indices,
  // and one out of range would read past the array.
  for (uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
  for (const Vertex& v : mesh->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  // Every triangle faces the way its vertices' normals point, so culling keeps the outside.
  EXPECT_EQ(testsupport::BackwardTriangles(*mesh), 0);
}

TEST_P(ProceduralMesh, SurfaceIsClosedUnlessOpenByDesign) {
  const MeshCase& c = GetParam();
  const MeshPtr mesh = BuildMesh(c.desc);
  const int open = testsupport::OpenEdges(*mesh);
  if (c.closed)
    EXPECT_EQ(open, 0) << "edges without a matching opposite edge";
  else
    EXPECT_GT(open, 0) << "an open surface has a rim (and the check can see one)";
}

TEST_P(ProceduralMesh, BoundsHaveTheSizeAsked) {
  const MeshCase& c = GetParam();
  const MeshPtr mesh = BuildMesh(c.desc);
  const Bounds& b = mesh->bounds();
  for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.size()[axis], c.size[axis], 1e-3f) << "axis " << axis;
  // Shapes are centred on the origin and do not stand on y = 0, so whoever places them has to add
  // half the height.
  EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ProceduralMesh, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// A registered family of two variants, counting its builds.
ShapeFamily Figures(int* builds) {
  // The lambda keeps the address of the counter, so builds must live for as long as the family may
  // still be asked to build.
  ShapeFamily f;
  f.variants = {"Round", "Square"};
  f.build = [builds](int variant) {
    ++*builds;
    MeshPtr mesh = BuildMesh({variant == 0 ? MeshShape::Sphere : MeshShape::Box});
    mesh->SetName(variant == 0 ? "FigureRound" : "FigureSquare");
    return mesh;
  };
  return f;
}

TEST(MeshLibrary, EqualDescriptionsShareOneMesh) {
  MeshLibrary library;
  int builds = 0;
  library.RegisterFamily("Figure", Figures(&builds));
  const MeshDesc tile{MeshShape::BevelledBox, {0.1f, 1, 0.5f}, 0.03f};
  const MeshPtr a = library.Get(tile);
  EXPECT_EQ(library.Get(tile), a);
  MeshDesc thicker = tile;
  thicker.size.x = 0.2f;
  EXPECT_NE(library.Get(thicker), a);
  EXPECT_NE(library.Get("Figure", 0), library.Get("Figure", 1));
  // The four are tile, thicker and the two figures. Asking for tile a second time added nothing.
  EXPECT_EQ(library.size(), 4u);
  // A registered variant is one mesh however it is asked for: sizes do not tell variants apart.
  EXPECT_EQ(library.Get({MeshShape::Registered, {3, 3, 3}, 0.5f, 1, "Figure"}), library.Get("Figure", 1));
  // The family was asked four times for two variants, and only the first request for each variant
  // built a mesh.
  EXPECT_EQ(builds, 2);
}

TEST(MeshLibrary, RegisteredFamiliesBuildTheirVariantsAndUnknownOnesFallBack) {
  MeshLibrary library;
  int builds = 0;
  library.RegisterFamily("Figure", Figures(&builds));
  ASSERT_NE(library.FindFamily("Figure"), nullptr);
  EXPECT_EQ(library.FindFamily("Figure")->variants.size(), 2u);
  EXPECT_EQ(library.FindFamily("Teapot"), nullptr);
  EXPECT_EQ(library.Get("Figure", 1)->name(), "FigureSquare");
  EXPECT_EQ(library.Get("Figure", 7), library.Get("Figure", 1)) << "a variant past the end is clamped";
  EXPECT_EQ(library.Get("Figure", -3), library.Get("Figure", 0));
  // Replaced: later requests build from the new family, not from the old family's cached meshes.
  int rebuilds = 0;
  // Holding the old mesh keeps its memory in use, so the new one cannot land at the same address
  // and make the comparison below fail by chance.
  const MeshPtr before = library.Get("Figure", 0);
  library.RegisterFamily("Figure", Figures(&rebuilds));
  EXPECT_NE(library.Get("Figure", 0), before);
  EXPECT_EQ(rebuilds, 1);
  // A family nobody registered is an error in the log and a plain box, never a null mesh.
  MeshPtr missing;
  {
    ScopedLogCapture log;
    missing = library.Get("Nobody", 0);
    EXPECT_TRUE(log.Contains("no shape family named 'Nobody'")) << log.Text();
  }
  ASSERT_NE(missing, nullptr);
  // The fallback is the cached mesh of a default description, so repeated unknown names share one
  // box.
  EXPECT_EQ(missing, library.Get(MeshDesc{}));
}

TEST(MeshLibrary, ShapesAreFoundByName) {
  // Turning a shape into its name and back must give the same shape, which also shows that no two
  // shapes in this list share a name.
  for (MeshShape s : {MeshShape::Box, MeshShape::BevelledBox, MeshShape::RoundedCube, MeshShape::Sphere,
                      MeshShape::Cylinder, MeshShape::Capsule, MeshShape::Plane, MeshShape::WallStrip})
    EXPECT_EQ(MeshShapeFromName(MeshShapeName(s)), s);
  EXPECT_FALSE(MeshShapeFromName("Teapot").has_value());
}

TEST(Mesh, CopyKeepsTheDataAndSettingDataMovesTheBounds) {
  const MeshPtr box = BuildMesh({MeshShape::Box, {2, 2, 2}});
  Mesh copy = *box;
  EXPECT_EQ(copy.vertices().size(), box->vertices().size());
  std::vector<Vertex> v = copy.vertices();
  for (Vertex& x : v) x.position += glm::vec3(10, 0, 0);
  const uint32_t before = copy.version();
  // The vertices were edited in a separate vector. Handing them over through SetData is what
  // recomputes the bounds and raises the version number.
  copy.SetData(v, copy.indices());
  EXPECT_GT(copy.version(), before);
  EXPECT_NEAR(copy.bounds().center.x, 10.0f, 1e-5f);
  EXPECT_NEAR(box->bounds().center.x, 0.0f, 1e-5f) << "the original is untouched";
}

}  // namespace
