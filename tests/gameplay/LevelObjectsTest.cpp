// Coins and animated level objects in the real scene: who collects a coin and how often, the
// animators' pace in and out of play, the clamped elastic overshoot and the scaler's collider.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "gameplay/EasyType.h"
#include "platform/physics/MeshCollider.h"

namespace gameplaytest {
namespace {

// Describes a slider between x -1.5 and 1.5 that rests 0.3 seconds at its ends. The tests vary the
// time of one slide and the curve, whose name has to be spelled as the game knows it.
nlohmann::json Mover(float movingTime, const char* curve) {
  return {{"type", "ObjectMover"}, {"limitLeftXAxis", -1.5}, {"limitRightXAxis", 1.5}, {"movingTime", movingTime},
          {"movingDelay", 0.3}, {"lerpType", curve}};
}

using LevelObjectTest = GameplayTest;

TEST_F(LevelObjectTest, ThePieceCollectsACoinOnItsWayOnce) {
  // The far tile stays out of reach and standing, so the pack is not cleared and remains in play
  // for the whole test.
  PlayPacks({Pack("A", {Tile("Far", 4, 20), Coin("C1", -2.5f, 0)})});
  platform::GameObject& coin = ObjectNamed("C1");
  Launch(RightOfAnchor(1.0f));
  ASSERT_GT(FramesUntil([&] { return !coin.activeSelf(); }, 120), 0) << "the piece passed without collecting";
  EXPECT_EQ(hub().CoinManager().CollectedCoins(), 1);
  ASSERT_EQ(effects().coinPoolSize(), 1u);
  Frames(120);  // the piece rolls on over the coin's place and back
  EXPECT_EQ(hub().CoinManager().CollectedCoins(), 1);
  EXPECT_EQ(effects().coinPoolSize(), 1u);
}

TEST_F(LevelObjectTest, AFallingTileCollectsACoinOnce) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10), Tile("Far", 4, 20), Coin("C1", 0, 10.75f, 0.3f)})});
  platform::GameObject& coin = ObjectNamed("C1");
  // The coin lies 0.75 behind the tile. Five quiet frames show that it is out of reach while the
  // tile stands, so the later pickup must come from the fall.
  Frames(5);
  ASSERT_TRUE(coin.activeSelf()) << "the standing tile must not reach the coin";
  TileNamed("T1").OnHitByPlayer({0, 0, 1});
  ASSERT_GT(FramesUntil([&] { return !coin.activeSelf(); }, 120), 0) << "the falling tile missed the coin";
  Frames(60);
  EXPECT_EQ(hub().CoinManager().CollectedCoins(), 1);
}

TEST_F(LevelObjectTest, ACoinOnAStandingTileIsCollectedInItsFirstFrame) {
  Boot();
  // The level is started by hand, since the coin has to be watched from the very first frame.
  UseLevel({Pack("A", {Tile("T1", 2, 10), Tile("Far", 4, 20), Coin("C1", 2, 10)})});
  StartIngame();
  ItemController* coin = nullptr;
  // The search stops in the frame in which the coin started. The checks below therefore see the
  // state right after that frame, and a pickup one frame later would fail them.
  for (int frame = 1; frame <= 5 && coin == nullptr; ++frame) {
    rt->Frame(k60);
    if (DominoPackController* pack = CurrentPack()) {
      ItemController* c = pack->gameObject().Find("C1")->GetComponent<ItemController>();
      if (c->RotatingSpeed() != 0) coin = c;  // it has started, so its first frame has run
    }
  }
  ASSERT_NE(coin, nullptr);
  EXPECT_FALSE(coin->gameObject().activeSelf());
  EXPECT_EQ(hub().CoinManager().CollectedCoins(), 1);
}

struct PaceCase {
  const char* name;
  bool inPlay;
  // At 60 frames a second the slide takes 120 frames, and 240 at half pace.
  int frames;  // of one 2-second slide
};

TEST_F(LevelObjectTest, AnimatorsGoAtHalfPaceWhileThePieceIsNotInPlay) {
  const PaceCase cases[] = {{"piece in play", true, 120}, {"piece out of play", false, 240}};
  for (const PaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayPacks({Pack("A", {Tile("Far", 4, 20), Obstacle("O1", 0, 14, {Mover(2, "Liner")})})});
    if (!c.inPlay) piece().PlayerDied();
    platform::GameObject& block = ObjectNamed("O1");
    // Time the slide back to the left end, which runs wholly in the chosen state.
    ASSERT_GT(FramesUntil([&] { return block.transform().position().x >= 1.5f; }, 600), 0);
    // The block rests at the right end first. Waiting until it has left keeps that pause out of
    // the measured time.
    ASSERT_GT(FramesUntil([&] { return block.transform().position().x < 1.5f; }, 600), 0);
    const int slide = FramesUntil([&] { return block.transform().position().x <= -1.5f + 1e-4f; }, 600);
    ASSERT_GT(slide, 0);
    // The wait above already used up the first frame of the slide, so it is added back.
    EXPECT_NEAR(slide + 1, c.frames, 2);
  }
}

TEST_F(LevelObjectTest, AnElasticSlideIsClampedAtItsEnd) {
  float overshoot = 0;
  // Samples the curve for its highest value. If it stayed below 1, the clamp would have nothing to
  // do and the test would pass without testing it.
  for (float t = 0.01f; t <= 1.0f; t += 0.01f) overshoot = std::max(overshoot, EasyType::EaseInElastic(t));
  ASSERT_GT(overshoot, 1.05f) << "the curve must overshoot for this test to mean anything";
  PlayPacks({Pack("A", {Tile("Far", 4, 20), Obstacle("O1", 0, 14, {Mover(2, "EaseInElastic")})})});
  platform::GameObject& block = ObjectNamed("O1");
  float lowest = 0, highest = 0;
  int firstAtEnd = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    rt->Frame(k60);
    const float x = block.transform().position().x;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
    // An exact comparison is right here, because a clamped position is the limit itself and not a
    // value close to it.
    if (firstAtEnd < 0 && x == 1.5f) firstAtEnd = frame;
  }
  // The block starts at x 0 and heads right. The lower bound shows that the curve's swings do not
  // carry it back past its start either.
  EXPECT_GE(lowest, 0.0f);
  EXPECT_EQ(highest, 1.5f);
  EXPECT_GT(firstAtEnd, 0);
  EXPECT_LT(firstAtEnd, 60) << "the overshoot reaches the end early and is held there";
}

struct ScalerCase {
  const char* name;
  float minX, maxX;
};

TEST_F(LevelObjectTest, TheScalersColliderIsOffExactlyInThePauseAfterEachShrink) {
  // With equal bounds the size never changes, so the second case shows that the collider follows
  // the phase of the cycle and not the measured scale.
  const ScalerCase cases[] = {{"growing and shrinking", 0.5f, 1.5f}, {"min equal to max", 1.0f, 1.0f}};
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const nlohmann::json scaler = {{"type", "ObjectScaler"}, {"minScale", {c.minX, 1, 1}}, {"maxScale", {c.maxX, 1, 1}},
                                   {"scaleTime", 0.5}, {"scaleDelay", 0.3}, {"lerpType", "Liner"}};
    PlayPacks({Pack("A", {Tile("Far", 4, 20), Obstacle("O1", 0, 14, {scaler}, true)})});
    platform::GameObject& block = ObjectNamed("O1");
    auto* collider = block.GetComponent<platform::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // Three cycles of grow 0.5, pause 0.3, shrink 0.5, pause 0.3.
    int offPeriods = 0, offFrames = 0;
    bool wasOn = true;
    // One cycle lasts 1.6 seconds, or 96 frames. The ten frames on top let the third pause run out
    // even if the cycle began a little late.
    for (int frame = 0; frame < 3 * 96 + 10; ++frame) {
      rt->Frame(k60);
      const bool on = collider->enabled();
      if (!on) {
        ++offFrames;
        EXPECT_FLOAT_EQ(block.transform().localScale().x, c.minX) << "off only at its smallest, frame " << frame;
      }
      // Counts the changes from on to off, so a pause of many frames counts once.
      if (wasOn && !on) ++offPeriods;
      wasOn = on;
      if (c.minX == c.maxX) {
        EXPECT_FLOAT_EQ(block.transform().localScale().x, c.minX) << "equal bounds keep the size";
      }
    }
    EXPECT_EQ(offPeriods, 3);
    // A pause of 0.3 seconds is 18 frames. Two frames of tolerance allow for where the phase
    // changes fall between frames.
    EXPECT_NEAR(offFrames / 3.0, 0.3 * 60, 2) << "off for the pause";
  }
}

}  // namespace
}  // namespace gameplaytest
