#pragma once
// How a registered picture fills its square, for the engine's pictures and the game's alike.
#include <cmath>
#include <string>

#include "platform/ui/Icons.h"

namespace testsupport {

// Samples a picture on a grid over [-1.2, 1.2]: how much of [-1, 1] it covers, and whether it
// stays inside that square (the tile keeps a margin so that the soft edge is not cut).
struct Coverage {
  float inside = 0;
  bool spills = false;
};
inline Coverage Sample(const platform::ui::IconSet& icons, const std::string& name) {
  constexpr int n = 96;
  Coverage c;
  int in = 0, total = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const platform::Vector2 p{-1.2f + 2.4f * (x + 0.5f) / n, -1.2f + 2.4f * (y + 0.5f) / n};
      const bool isIn = icons.Distance(name, p) < 0;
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

/// Neither a speck nor a filled square, and within its square: a sign error or a lost shape shows.
inline void ExpectSolidWithinSquare(const platform::ui::IconSet& icons) {
  for (const std::string& name : icons.Names()) {
    const Coverage c = Sample(icons, name);
    EXPECT_GT(c.inside, 0.08f) << name;
    EXPECT_LT(c.inside, 0.8f) << name;
    EXPECT_FALSE(c.spills) << name;
  }
}

}  // namespace testsupport
