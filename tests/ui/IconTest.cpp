#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Icons.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Samples a picture on a grid over [-1.2, 1.2]: how much of [-1, 1] it covers, and whether it
// stays inside that square (the tile keeps a margin so that the soft edge is not cut).
struct Coverage {
  float inside = 0;
  bool spills = false;
};
Coverage Sample(const std::string& name) {
  constexpr int n = 96;
  Coverage c;
  int in = 0, total = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Vector2 p{-1.2f + 2.4f * (x + 0.5f) / n, -1.2f + 2.4f * (y + 0.5f) / n};
      const bool isIn = Icons::Distance(name, p) < 0;
      const bool inSquare = std::abs(p.x) <= 1 && std::abs(p.y) <= 1;
      if (inSquare) {
        ++total;
        in += isIn;
      } else if (isIn) {
        c.spills = true;
      }
    }
  c.inside = static_cast<float>(in) / total;
  return c;
}

TEST(IconTest, EveryPictureIsASolidShapeWithinItsSquare) {
  ASSERT_GE(Icons::Names().size(), 17u);
  for (const std::string& name : Icons::Names()) {
    const Coverage c = Sample(name);
    // Neither a speck nor a filled square: a sign error or a lost shape shows up here.
    EXPECT_GT(c.inside, 0.08f) << name;
    EXPECT_LT(c.inside, 0.8f) << name;
    EXPECT_FALSE(c.spills) << name;
  }
}

TEST(IconTest, SwitchFacesDifferFromEachOther) {
  // The off faces add a cross or a stroke to the same speaker and note.
  int differ = 0, total = 0;
  for (int y = -10; y <= 10; ++y)
    for (int x = -10; x <= 10; ++x) {
      const Vector2 p{x / 10.0f, y / 10.0f};
      ++total;
      differ += (Icons::Distance("sound_on", p) < 0) != (Icons::Distance("sound_off", p) < 0);
    }
  EXPECT_GT(differ, total / 50);
  EXPECT_TRUE(Icons::Exists("music_off"));
  EXPECT_FALSE(Icons::Exists("rocket"));
  EXPECT_GT(Icons::Distance("rocket", {0, 0}), 1.0f) << "an unknown name draws nothing";
}

TEST(IconTest, BakingWritesEachPictureAsADistanceFieldTile) {
  GlyphAtlas atlas(512, 512);
  std::unordered_map<std::string, Rect> where;
  ASSERT_TRUE(Icons::Bake(atlas, where));
  ASSERT_EQ(where.size(), Icons::Names().size());
  const Rect star = where.at("star");
  auto texel = [&](int x, int y) { return atlas.pixels()[static_cast<size_t>(star.y + y) * atlas.width() + star.x + x]; };
  EXPECT_GT(texel(Icons::kTileSize / 2, Icons::kTileSize / 2), 200) << "deep inside at the centre";
  EXPECT_EQ(texel(0, 0), 0) << "far outside in the corner";
  // Rows run from the top of the picture: the star's top point is above its centre, the gap
  // between its two lower points below.
  EXPECT_GT(texel(Icons::kTileSize / 2, Icons::kTileSize / 2 - 30), 128);
  EXPECT_LT(texel(Icons::kTileSize / 2, Icons::kTileSize / 2 + 38), 128);
  GlyphAtlas tiny(100, 100);
  EXPECT_FALSE(Icons::Bake(tiny, where)) << "a full atlas is an error, not a silent gap";
}

}  // namespace
