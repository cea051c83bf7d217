// The effect pools and the marker pool: when a request makes a copy and when it reuses one.
#include <gtest/gtest.h>

#include "GameplayFixture.h"

namespace gameplaytest {
namespace {

const std::vector<nlohmann::json> kFarTile = {Pack("A", {Tile("Far", 4, 20)})};

struct ReuseCase {
  const char* name;
  // Exactness matters here: 1/64 has no rounding error in binary, so 127 frames add up to 1.984375
  // s and 128 to exactly 2 s, which pins the boundary to a single frame.
  int framesBetween;  // of 1/64 s: 128 make exactly the 2 seconds an effect plays
  size_t poolSize;
};

TEST_F(GameplayTest, ASmokePuffIsReusedOnlyOnceItsTwoSecondsAreOver) {
  const ReuseCase cases[] = {
      {"a frame before the first is over", 127, 2},
      {"the frame the first is over", 128, 1},
  };
  for (const ReuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Playing the packs again gives the case an empty pool, which the next line asserts; a copy
    // left from the previous case would spoil both size checks.
    PlayPacks(kFarTile, "never", k64);
    ASSERT_EQ(effects().smokePoolSize(), 0u);
    effects().PlayCubeSmokeEffect({1, 0, 1});
    ASSERT_EQ(effects().smokePoolSize(), 1u) << "the first request makes a copy";
    platform::ParticleSystem* first = effects().SmokePool()[0].get();
    Frames(c.framesBetween, k64);
    effects().PlayCubeSmokeEffect({2, 0, 2});
    EXPECT_EQ(effects().smokePoolSize(), c.poolSize);
    // Whether the pool grew or not, its first entry is the same object: a new copy is added behind
    // it and never takes its place.
    EXPECT_EQ(effects().SmokePool()[0].get(), first);
    // In the reuse case this is the first puff itself, moved from (1, 0, 1) to the new request's
    // position.
    EXPECT_EQ(ActiveSmokes().back(), Vector3(2, 0, 2));
  }
}

TEST_F(GameplayTest, SmokePuffsInOneFrameAreDistinctAndTheBurstsPoolStays) {
  PlayPacks(kFarTile);
  const Vector3 at[] = {{1, 0, 1}, {-1, 0, 3}, {0, 0, 5}};
  // No frame runs between the three requests, so the earlier copies are still active and none can
  // be reused.
  for (const Vector3& p : at) effects().PlayCubeSmokeEffect(p);
  ASSERT_EQ(effects().smokePoolSize(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(effects().SmokePool()[i]->transform().position(), at[i]);
    EXPECT_TRUE(effects().SmokePool()[i]->gameObject().activeSelf());
  }
  Frames(130);
  EXPECT_TRUE(ActiveSmokes().empty());
  effects().PlayCubeSmokeEffect({4, 0, 4});
  EXPECT_EQ(effects().smokePoolSize(), 3u) << "pools only grow and reuse";
  // All three copies are free by now, so the active flags on entries 0 and 1 show which one the
  // search picks.
  EXPECT_TRUE(effects().SmokePool()[0]->gameObject().activeSelf()) << "the first free one in list order";
  EXPECT_FALSE(effects().SmokePool()[1]->gameObject().activeSelf());
}

TEST_F(GameplayTest, TheMarkerPoolHandsOutAFreeMarkerUntilItIsActivated) {
  PlayPacks(kFarTile);
  const float width = pools().GetMakerObjectSize();
  EXPECT_GT(width, 0);
  platform::GameObject* a = pools().GetMarkerObject();
  EXPECT_FALSE(a->activeSelf());
  // Being active is what marks a marker as taken. A caller that asks twice before activating the
  // first gets the same object both times.
  EXPECT_EQ(pools().GetMarkerObject(), a) << "not taken until activated";
  EXPECT_EQ(pools().markerPoolSize(), 1u);
  a->SetActive(true);
  a->transform().SetPosition({3, 0, 3});
  platform::GameObject* b = pools().GetMarkerObject();
  EXPECT_NE(b, a);
  EXPECT_EQ(pools().markerPoolSize(), 2u);
  a->SetActive(false);
  EXPECT_EQ(pools().GetMarkerObject(), a) << "a marker given back is handed out again";
  EXPECT_EQ(pools().GetMakerObjectSize(), width) << "read from the template, not from a copy";
}

}  // namespace
}  // namespace gameplaytest
