// Tiles and packs in the real scene: a push is counted once whoever pushes, the push follows its
// pusher's direction (or none), the rest watch, the reset after a revive, the colour change, the
// count of tiles in play and the pack vanishing.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "platform/render/Material.h"

namespace gameplaytest {
namespace {

// Hits `target` as the piece would, in the Update of the frame in which something else pushed it:
// the physics step (trigger entries) runs before the updates, so that is the same frame.
class HitOnceOthersPushed : public platform::ComponentT<HitOnceOthersPushed> {
 public:
  // Has to be set before the next frame, since Update reads it without a null check.
  DominoTileController* target = nullptr;
  // Latches after the first hit, so the tile gets exactly one extra push, and tells the test when
  // that has happened.
  bool hit = false;
  void Update() override {
    if (!hit && target->IsPushed()) {
      target->OnHitByPlayer({0, 0, 1});
      hit = true;
    }
  }
};

// Keeps a body turning about the vertical, so the physics never puts it to sleep.
class KeepSpinning : public platform::ComponentT<KeepSpinning> {
 public:
  platform::Rigidbody* body = nullptr;
  // Overwrites the whole angular velocity each frame, so any rotation the physics gave the body is
  // replaced as well.
  void Update() override { body->SetAngularVelocity({0, 2, 0}); }
};

// Leaves out y, so the speed of a straight drop doesn't pass for a sideways push.
float HorizontalSpeed(const platform::Rigidbody& body) {
  const Vector3 v = body.velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// Sum of the differences over the four channels: 0 for equal colours, and 1 between opaque red and
// opaque black.
float ColourDistance(const platform::Color& a, const platform::Color& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a);
}

// Counts the frames until a float timer that adds the step each frame reaches the given time. With
// steps of 1/64 s, 2.0 s takes 128 frames and 0.3 s takes 20, since 19/64 is still below 0.3.
int FramesToAccumulate(float seconds, double step) {
  int n = 0;
  for (float t = 0; t < seconds; t += static_cast<float>(step)) ++n;
  return n;
}

using TileTest = GameplayTest;

// T1 is one unit tall and stands 0.6 from T2, so its fall reaches T2. Far is out of reach and
// keeps the count above zero: three tiles less two gives 1, while counting T2 twice would give 0.
TEST_F(TileTest, ATileHitByThePieceAndATileInTheSameFrameIsCountedOnce) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10), Tile("T2", 0, 10.6f), Tile("Far", 5, 18)})});
  DominoTileController& second = TileNamed("T2");
  auto& probe = rt->activeScene().CreateObject("probe").AddComponent<HitOnceOthersPushed>();
  probe.target = &second;
  TileNamed("T1").OnHitByPlayer({0, 0, 1});
  ASSERT_GT(FramesUntil([&] { return probe.hit; }, 120), 0) << "the first tile never reached the second";
  Frames(2);
  EXPECT_EQ(session().CurrentDominoTile(), 1) << "only the far tile is left";
}

struct PusherCase {
  const char* name;
  // A yawed tile is 0.5 wide along x, so at an offset of 0.2 the upper tile still lands on the
  // lower one, but with a sideways direction between them.
  float pusherOffsetX;  // the falling tile's x relative to the tile below it
  bool pushed;          // the tile below gets a push of its own
};

// With the pusher at the same x and z there is no horizontal direction to push along, so the lower
// tile is freed and counted but gets no speed of its own.
TEST_F(TileTest, ATileIsPushedAwayFromItsPusherAndNotAtAllFromRightAbove) {
  const PusherCase cases[] = {{"pusher right above", 0.0f, false}, {"pusher a little to the side", 0.2f, true}};
  for (const PusherCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The upper tile starts at height 1.3, which is 0.3 clear of the top of the lower one, so they
    // don't touch before the drop.
    PlayPacks({Pack("A", {Tile("Below", 0, 10), Tile("Above", c.pusherOffsetX, 10, true, 1.3f), Tile("Far", 5, 18)})});
    DominoTileController& below = TileNamed("Below");
    TileNamed("Above").OnHitByPlayer({0, 0, 0});  // freed without a push: it drops straight down
    ASSERT_GT(FramesUntil([&] { return below.IsPushed(); }, 120), 0) << "the falling tile never entered";
    EXPECT_EQ(session().CurrentDominoTile(), 1) << "both tiles are counted";
    EXPECT_FALSE(below.rigid->isKinematic());
    EXPECT_FALSE(below.boxCollider->isTrigger());
    // The highest speed over three frames is used, because contact between the tiles can slow the
    // lower one again. The gap between the two limits, 0.05 and 0.15, keeps small contact jitter
    // from deciding the result.
    float fastest = 0;
    for (int i = 0; i < 3; ++i) {
      rt->Frame(k60);
      fastest = std::max(fastest, HorizontalSpeed(*below.rigid));
    }
    if (c.pushed) {
      EXPECT_GT(fastest, 0.15f);
    } else {
      EXPECT_LT(fastest, 0.05f);
    }
  }
}

struct PieceForceCase {
  const char* name;
  Vector3 force;
  bool tips;
};

// The length of the force must not matter once it can be normalised: 0.001 and 50 both topple the
// tile, while 0.000001 counts as no direction. Counting, freeing and colouring happen in all four
// cases.
TEST_F(TileTest, OnlyTheDirectionOfThePiecesForcePushesAndAZeroForcePushesNothing) {
  const PieceForceCase cases[] = {
      {"zero force (the piece at rest)", {0, 0, 0}, false},
      {"shorter than the normalising threshold", {0, 0, 1e-6f}, false},
      {"a tiny force still pushes fully", {0, 0, 1e-3f}, true},
      {"a large force", {0, 0, 50}, true},
  };
  for (const PieceForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayPacks({Pack("A", {Tile("T1", 0, 10), Tile("Far", 5, 18)})});
    DominoTileController& tile = TileNamed("T1");
    // Read before the hit, because the colour already changes within that call.
    const platform::Color before = tile.meshRenderer->material()->color();
    tile.OnHitByPlayer(c.force);
    EXPECT_EQ(session().CurrentDominoTile(), 1) << "counted";
    EXPECT_FALSE(tile.rigid->isKinematic()) << "freed";
    EXPECT_FALSE(tile.boxCollider->isTrigger());
    EXPECT_GT(ColourDistance(tile.meshRenderer->material()->color(), before), 0.01f) << "coloured";
    // One second at 60 frames per second, time enough for a pushed tile to tip.
    Frames(60);
    if (c.tips) {
      // The y of the up vector is the cosine of the lean: below 0.7 means more than about 45
      // degrees, and above 0.99 less than about 8.
      EXPECT_LT(tile.transform().up().y, 0.7f);
    } else {
      EXPECT_GT(tile.transform().up().y, 0.99f);
    }
  }
}

TEST_F(TileTest, ATileThatNeverSleepsCountsAsAtRestTwoSecondsAfterItsWatchBegan) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10), Tile("Far", 5, 18)})}, "never", k64);
  DominoTileController& tile = TileNamed("T1");
  rt->activeScene().CreateObject("spinner").AddComponent<KeepSpinning>().body = tile.rigid.get();
  tile.OnHitByPlayer({0, 0, 1});
  // The watch lets two frames pass for the push to act, then counts frame time from the third.
  const int frames = 2 + FramesToAccumulate(2.0f, k64);
  // The total is 2 + 128 = 130 frames. After 129 the tile must not yet count as at rest, and the
  // single frame below has to tip it over, which pins the limit to the exact frame.
  Frames(frames - 1, k64);
  // Shows that the physics has not put the body to sleep, so the change in the next frame can only
  // come from the time limit.
  ASSERT_FALSE(tile.rigid->IsSleeping());
  EXPECT_FALSE(tile.IsRigidbodySleep());
  rt->Frame(k64);
  EXPECT_TRUE(tile.IsRigidbodySleep());
}

// The tiles stand six units apart, so neither can knock the other over, and each has to be pushed
// by hand.
TEST_F(TileTest, APackIsNotAtRestWhileAnyOfItsTilesStands) {
  PlayPacks({Pack("A", {Tile("T1", -3, 10), Tile("T2", 3, 10)})});
  DominoPackController& pack = *CurrentPack();
  // A standing tile that nobody has touched doesn't count as stopped, although it isn't moving.
  EXPECT_FALSE(pack.IsAllDominoTileStop());
  DominoTileController& first = TileNamed("T1");
  first.OnHitByPlayer({0, 0, 1});
  // 200 frames are about 3.3 s, more than the two seconds after which a tile counts as at rest
  // even if its body never sleeps.
  ASSERT_GT(FramesUntil([&] { return first.IsRigidbodySleep(); }, 200), 0);
  EXPECT_FALSE(pack.IsAllDominoTileStop()) << "T2 still stands";
  DominoTileController& second = TileNamed("T2");
  second.OnHitByPlayer({0, 0, 1});
  ASSERT_GT(FramesUntil([&] { return second.IsRigidbodySleep(); }, 200), 0);
  EXPECT_TRUE(pack.IsAllDominoTileStop());
}

struct ResetCase {
  const char* name;
  bool push;
  bool waitForRest;
  bool smoke;
};

// Smoke needs a tile that was pushed and has come to rest; one still moving or never touched is
// put back without it. The state after the reset must be the same in all three cases.
TEST_F(TileTest, AResetStandsTheTileAsSetUpAndLeavesSmokeOnlyWhereARestedTileLay) {
  const ResetCase cases[] = {
      {"pushed and at rest", true, true, true},
      {"pushed, still moving", true, false, false},
      {"never pushed", false, false, false},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayPacks({Pack("A", {Tile("T1", 0, 10), Tile("Far", 5, 18)})});
    DominoTileController& tile = TileNamed("T1");
    const Vector3 setUpPos = tile.transform().localPosition();
    const Vector3 setUpForward = tile.transform().forward(), setUpUp = tile.transform().up();
    const platform::Color setUpColour = tile.meshRenderer->material()->color();
    if (c.push) {
      tile.OnHitByPlayer({0, 0, 1});
      if (c.waitForRest) {
        ASSERT_GT(FramesUntil([&] { return tile.IsRigidbodySleep(); }, 200), 0);
      } else {
        // Three frames are enough for the tile to be on its way but far too few for it to count as
        // at rest.
        Frames(3);
      }
    }
    // Must be read before the reset, which moves the tile back and would lose the place where the
    // smoke is expected.
    const Vector3 lying = tile.transform().position();
    const size_t smokesBefore = ActiveSmokes().size();
    tile.OnReset();
    const std::vector<Vector3> smokes = ActiveSmokes();
    EXPECT_EQ(smokes.size(), smokesBefore + (c.smoke ? 1 : 0));
    if (c.smoke) {
      EXPECT_TRUE(std::any_of(smokes.begin(), smokes.end(), [&](const Vector3& p) { return glm::distance(p, lying) < 1e-4f; }))
          << "the smoke shows where the tile lay";
    }
    // No frame runs after the reset, so flags, body, collider, pose and colour must all be
    // restored within the call itself.
    EXPECT_FALSE(tile.IsPushed());
    EXPECT_FALSE(tile.IsRigidbodySleep());
    EXPECT_TRUE(tile.rigid->isKinematic());
    EXPECT_TRUE(tile.boxCollider->isTrigger());
    EXPECT_LT(glm::distance(tile.transform().localPosition(), setUpPos), 1e-5f);
    EXPECT_LT(glm::distance(tile.transform().forward(), setUpForward), 1e-4f);
    EXPECT_LT(glm::distance(tile.transform().up(), setUpUp), 1e-4f);
    EXPECT_LT(ColourDistance(tile.meshRenderer->material()->color(), setUpColour), 1e-6f);
  }
}

TEST_F(TileTest, TheColourChangesFromThePushOnAndReachesTheTilesColourAfterAThirdOfASecond) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10), Tile("Far", 5, 18)})}, "never", k64);
  DominoTileController& tile = TileNamed("T1");
  DominoTileController& other = TileNamed("Far");
  const platform::Color start = tile.meshRenderer->material()->color();
  const platform::Color untouched = other.meshRenderer->material()->color();
  // If the authored and the collision colour were almost equal, the checks below could not tell a
  // change from none.
  ASSERT_GT(ColourDistance(start, tile.collisionColor), 0.1f) << "the test needs a visible change";
  tile.OnHitByPlayer({0, 0, 1});
  // Read without running a frame, so the push itself has to take the first step of the change, but
  // not the whole of it.
  const platform::Color first = tile.meshRenderer->material()->color();
  EXPECT_GT(ColourDistance(first, start), 0.01f) << "no change in the frame of the push";
  EXPECT_GT(ColourDistance(first, tile.collisionColor), 0.01f) << "already at the end";
  // 20 frames of 1/64 s, or 0.3125 s, come on top of the step already taken in the push.
  Frames(FramesToAccumulate(0.3f, k64), k64);
  EXPECT_LT(ColourDistance(tile.meshRenderer->material()->color(), tile.collisionColor), 1e-4f);
  // Both tiles are built from the same shared material, so colouring that material instead of the
  // tile's own would show here.
  EXPECT_LT(ColourDistance(other.meshRenderer->material()->color(), untouched), 1e-6f) << "each tile has its own material";
}

TEST_F(TileTest, TheTileCountIgnoresTilesOutOfPlay) {
  PlayPacks({Pack("A", {Tile("T1", -2, 10), Tile("T2", 0, 10), Tile("T3", 2, 10, false)})});
  DominoPackController& pack = *CurrentPack();
  EXPECT_EQ(pack.GetNumberOfDominoTile(), 2);
  EXPECT_EQ(session().CurrentDominoTile(), 2);
  EXPECT_EQ(pack.ListDominoTileControl().size(), 2u) << "the pack gathers only the tiles in play";
  // The count follows the present state of the tiles: switching one off after the pack has been
  // set up lowers it from 2 to 1.
  ObjectNamed("T2").SetActive(false);
  EXPECT_EQ(pack.GetNumberOfDominoTile(), 1);
}

TEST_F(TileTest, AVanishingPackPuffsSmokeForEachTileObstacleAndCoinAndGoesOutOfPlay) {
  // C2 lies on T2 from the start, so it is collected in its first frame; it still gets a puff.
  PlayPacks({Pack("A", {Tile("T1", -2, 10), Tile("T2", 2, 10), Obstacle("O1", 0, 14), Coin("C1", -4, 12),
                        Coin("C2", 2, 10)})});
  Frames(2);
  ASSERT_FALSE(ObjectNamed("C2").activeSelf());
  ASSERT_EQ(hub().CoinManager().CollectedCoins(), 1);
  DominoPackController& pack = *CurrentPack();
  std::vector<Vector3> expected;
  // The places are noted before the pack vanishes, and C2 is included although collecting it has
  // already switched it off.
  for (const char* name : {"T1", "T2", "O1", "C1", "C2"}) expected.push_back(ObjectNamed(name).transform().position());
  ASSERT_TRUE(ActiveSmokes().empty());
  pack.DisableAllObjects();
  const std::vector<Vector3> smokes = ActiveSmokes();
  // The authored places all differ (C2 lies 0.55 above the foot of T2), so an equal count plus a
  // puff at each place means one puff for each object.
  ASSERT_EQ(smokes.size(), expected.size());
  for (const Vector3& p : expected)
    EXPECT_TRUE(std::any_of(smokes.begin(), smokes.end(), [&](const Vector3& s) { return glm::distance(s, p) < 1e-4f; }))
        << p.x << " " << p.y << " " << p.z;
  EXPECT_FALSE(pack.gameObject().activeSelf());
  EXPECT_EQ(hub().CoinManager().CollectedCoins(), 1) << "vanishing collects nothing";
}

}  // namespace
}  // namespace gameplaytest
