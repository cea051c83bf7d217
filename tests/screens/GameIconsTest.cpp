#include <gtest/gtest.h>

#include "../support/IconCoverage.h"
#include "platform/ui/Icons.h"
#include "screens/GameIcons.h"

namespace {

using platform::Vector2;
using platform::ui::IconSet;

IconSet GameIcons() {
  IconSet icons;
  Tarquel::RegisterGameIcons(icons);
  return icons;
}

TEST(GameIcons, EveryPictureIsASolidShapeWithinItsSquare) {
  const IconSet icons = GameIcons();
  ASSERT_GE(icons.Names().size(), 17u);
  for (const char* name : {"coin", "lock", "settings", "sound_on", "music_off", "share", "back", "dot"})
    EXPECT_TRUE(icons.Exists(name)) << name;
  testsupport::ExpectSolidWithinSquare(icons);
}

TEST(GameIcons, SwitchFacesDifferFromEachOther) {
  const IconSet icons = GameIcons();
  // The off faces add a cross or a stroke to the same speaker and note; the option faces show the
  // ball moving or at rest, the tiles with or without the badge.
  for (const auto& [on, off] : {std::pair{"sound_on", "sound_off"}, std::pair{"music_on", "music_off"},
                                std::pair{"motion_full", "motion_reduced"}, std::pair{"tiles", "tiles_safe"}}) {
    int differ = 0, total = 0;
    for (int y = -10; y <= 10; ++y)
      for (int x = -10; x <= 10; ++x) {
        const Vector2 p{x / 10.0f, y / 10.0f};
        ++total;
        differ += (icons.Distance(on, p) < 0) != (icons.Distance(off, p) < 0);
      }
    EXPECT_GT(differ, total / 50) << on;
  }
}

}  // namespace
