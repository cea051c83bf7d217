#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

using namespace platform;

namespace {

TEST(Bounds, TransformedBoxEnclosesTheTurnedBoxTightly) {
  const Bounds tile = Bounds::FromMinMax({-0.05f, -0.5f, -0.25f}, {0.05f, 0.5f, 0.25f});
  // Turned a quarter about y and moved: x and z extents swap.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 1));
  m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 1, 0));
  const Bounds b = tile.Transformed(m);
  EXPECT_NEAR(b.center.x, 3.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.25f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 0.05f, 1e-5f);
  // Tipped over by 45 degrees about z the height becomes (0.1 + 1) / sqrt 2, and scaled by 2.
  const Bounds tipped = tile.Transformed(glm::scale(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 0, 1)),
                                                     glm::vec3(2.0f)));
  EXPECT_NEAR(tipped.size().y, 2.0f * 1.1f / std::sqrt(2.0f), 1e-4f);
}

TEST(Bounds, EncapsulateAndTests) {
  Bounds b = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
  b.Encapsulate(glm::vec3(-1, 2, 0.5f));
  EXPECT_EQ(b.min(), glm::vec3(-1, 0, 0));
  EXPECT_EQ(b.max(), glm::vec3(1, 2, 1));
  EXPECT_TRUE(b.Contains({0, 1.5f, 0.5f}));
  EXPECT_FALSE(b.Contains({0, 2.5f, 0.5f}));
  EXPECT_TRUE(b.Intersects(Bounds::FromMinMax({0.9f, 1.9f, 0.9f}, {3, 3, 3})));
  EXPECT_FALSE(b.Intersects(Bounds::FromMinMax({1.1f, 0, 0}, {3, 3, 3})));
}

TEST(Material, NamedColoursAndTheMainColour) {
  Material m(ShaderKind::Background);
  EXPECT_EQ(m.GetColor("_TopColor"), Color(1, 1, 1, 1)) << "unset parameters read white";
  EXPECT_FALSE(m.HasColor("_TopColor"));
  m.SetColor("_TopColor", {0.1f, 0.2f, 0.3f, 1});
  m.SetColor("_BottomColor", {0.9f, 0.8f, 0.7f, 1});
  EXPECT_EQ(m.GetColor("_TopColor"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(m.GetColor("_BottomColor"), Color(0.9f, 0.8f, 0.7f, 1));
  // "_Color" is the main colour under its parameter name.
  m.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(m.color(), Color(0.5f, 0.5f, 0.5f, 1));
  m.SetColor({0, 1, 0, 1});
  EXPECT_EQ(m.GetColor("_Color"), Color(0, 1, 0, 1));
  // A copy is a new asset: changing it leaves the original alone.
  Material copy = m;
  copy.SetColor("_TopColor", {1, 0, 0, 1});
  EXPECT_EQ(m.GetColor("_TopColor"), Color(0.1f, 0.2f, 0.3f, 1));
}

}  // namespace
