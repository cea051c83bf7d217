/*
 * Checks a set of named pictures, each given by a signed distance function that is negative inside
 * the shape and positive outside. The tests register and replace shapes by name, confirm that two
 * runtimes do not share a set, and bake the pictures into atlas tiles whose texels are then
 * sampled at points with a known side.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/IconCoverage.h"
#include "platform/core/Runtime.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/IconShapes.h"
#include "platform/ui/Icons.h"

using namespace platform;
using namespace platform::ui;

namespace {

TEST(IconTest, EveryPictureIsASolidShapeWithinItsSquare) {
  const IconSet icons;
  for (const char* own : {"play", "close", "check", "star"}) EXPECT_TRUE(icons.Exists(own)) << own;
  testsupport::ExpectSolidWithinSquare(icons);
}

TEST(IconTest, PicturesAreRegisteredByNameAndReplacedByName) {
  IconSet icons;
  const size_t before = icons.Names().size();
  EXPECT_FALSE(icons.Exists("rocket"));
  EXPECT_GT(icons.Distance("rocket", {0, 0}), 1.0f) << "an unknown name draws nothing";
  // At (0.7, 0) a circle of radius 0.5 gives 0.7 - 0.5 = 0.2, outside. The radius of 0.9 added
  // later gives -0.2, so the same point tells which shape is in use.
  icons.Add("rocket", [](Vector2 p) { return sdf::Circle(p, {0, 0}, 0.5f); });
  EXPECT_TRUE(icons.Exists("rocket"));
  EXPECT_LT(icons.Distance("rocket", {0, 0}), 0.0f);
  EXPECT_GT(icons.Distance("rocket", {0.7f, 0}), 0.0f);
  icons.Add("rocket", [](Vector2 p) { return sdf::Circle(p, {0, 0}, 0.9f); });
  EXPECT_LT(icons.Distance("rocket", {0.7f, 0}), 0.0f) << "a name added again takes the new shape";
  EXPECT_EQ(icons.Names().size(), before + 1);
  EXPECT_EQ(icons.Names().back(), "rocket");
}

TEST(IconTest, EachRuntimeHasASetOfItsOwn) {
  Runtime a, b;
  IconSet::Of(a).Add("rocket", [](Vector2 p) { return sdf::Circle(p, {0, 0}, 0.5f); });
  EXPECT_EQ(&IconSet::Of(a), &IconSet::Of(a));
  EXPECT_TRUE(IconSet::Of(a).Exists("rocket"));
  EXPECT_FALSE(IconSet::Of(b).Exists("rocket")) << "what one runtime registered is not another's";
  EXPECT_TRUE(IconSet::Of(b).Exists("play"));
}

TEST(IconTest, BakingWritesEachPictureAsADistanceFieldTile) {
  const IconSet icons;
  GlyphAtlas atlas(512, 512);
  std::unordered_map<std::string, Rect> where;
  ASSERT_TRUE(icons.Bake(atlas, where));
  ASSERT_EQ(where.size(), icons.Names().size());
  const Rect star = where.at("star");
  // Texels are stored row by row. For a tile at (64, 128) in this 512 wide atlas, texel (3, 2) is
  // entry 130 * 512 + 67 = 66627.
  auto texel = [&](int x, int y) { return atlas.pixels()[static_cast<size_t>(star.y + y) * atlas.width() + star.x + x]; };
  EXPECT_GT(texel(Icons::kTileSize / 2, Icons::kTileSize / 2), 200) << "deep inside at the centre";
  EXPECT_EQ(texel(0, 0), 0) << "far outside in the corner";
  // Rows run from the top of the picture: the star's top point is above its centre, the gap
  // between its two lower points below.
  EXPECT_GT(texel(Icons::kTileSize / 2, Icons::kTileSize / 2 - 30), 128);
  EXPECT_LT(texel(Icons::kTileSize / 2, Icons::kTileSize / 2 + 38), 128);
  GlyphAtlas tiny(100, 100);
  EXPECT_FALSE(icons.Bake(tiny, where)) << "a full atlas is an error, not a silent gap";
}

}  // namespace
