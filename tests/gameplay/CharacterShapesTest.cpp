/*
 * Checks the meshes built for the character shapes and their registration as a family in the
 * MeshLibrary. The parameterised tests run once per shape index and look at the surface and its
 * size, while the plain tests compare shapes with each other and with the library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/MeshChecks.h"
#include "gameplay/CharacterShapes.h"
#include "platform/render/MeshLibrary.h"

namespace {

using namespace Tarquel;
using platform::MeshPtr;

class CharacterShape : public ::testing::TestWithParam<int> {};

TEST_P(CharacterShape, IsAClosedWellFormedSurface) {
  const MeshPtr mesh = BuildCharacterShape(GetParam());
  // An empty mesh would pass the loops and edge checks below without testing anything.
  ASSERT_FALSE(mesh->indices().empty());
  // This has to come before the helper checks, which follow the indices into the vertex list. A
  // bad index stops the test here.
  for (uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size());
  for (const platform::Vertex& v : mesh->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  EXPECT_EQ(testsupport::BackwardTriangles(*mesh), 0) << "triangles facing against their normals";
  EXPECT_EQ(testsupport::OpenEdges(*mesh), 0) << "edges without a matching opposite edge";
}

TEST_P(CharacterShape, FitsAndNearlyFillsThePiecesCube) {
  // Characters replace the one-unit piece, so they must fit its space and nearly fill it.
  const MeshPtr mesh = BuildCharacterShape(GetParam());
  const platform::Bounds& b = mesh->bounds();
  EXPECT_LE(glm::length(b.center), 0.1f);
  for (int axis = 0; axis < 3; ++axis) {
    // Half of the one-unit cube is 0.5, and the extra 0.005 is slack.
    EXPECT_LE(b.max()[axis], 0.505f) << "axis " << axis;
    EXPECT_GE(b.min()[axis], -0.505f) << "axis " << axis;
  }
  // Only the longest side has to reach 0.85, so a flat or narrow shape can still pass.
  EXPECT_GE(std::max({b.size().x, b.size().y, b.size().z}), 0.85f);
}

// Range leaves out its end, giving indices 0 to kCharacterShapeCount - 1. The shape's name becomes
// part of the test's name, so it must be unique and made of characters that GoogleTest accepts
// there.
INSTANTIATE_TEST_SUITE_P(Shapes, CharacterShape, ::testing::Range(0, kCharacterShapeCount),
                         [](const auto& info) { return std::string(CharacterShapeName(info.param)); });

TEST(CharacterShapes, AreDistinct) {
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
      // Vertex counts are a cheap way to spot one mesh used twice. Two different shapes with equal
      // counts would also fail here.
      EXPECT_NE(vertexCounts[i], vertexCounts[j]) << names[i] << " and " << names[j] << " look like one mesh";
    }
}

TEST(CharacterShapes, RegisteredAsTheFamilyContentNames) {
  platform::MeshLibrary library;
  RegisterCharacterShapes(library);
  const platform::ShapeFamily* family = library.FindFamily("Character");
  ASSERT_NE(family, nullptr);
  ASSERT_EQ(family->variants.size(), static_cast<size_t>(kCharacterShapeCount));
  for (int i = 0; i < kCharacterShapeCount; ++i) {
    // A variant's position in the family must equal its shape index, because Get takes that index.
    EXPECT_EQ(family->variants[static_cast<size_t>(i)], CharacterShapeName(i));
    EXPECT_EQ(library.Get("Character", i)->name(), "Character" + std::string(CharacterShapeName(i)));
  }
  // The pointers are compared, so a second request must return the same mesh and not an equal
  // copy.
  EXPECT_EQ(library.Get("Character", 2), library.Get("Character", 2)) << "shared like the built-in shapes";
}

}  // namespace
