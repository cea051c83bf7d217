/*
 * Exercises rigid bodies, trigger volumes, sleeping and layer names by building small scenes,
 * stepping them, and reading back poses, velocities, counters and trigger entries. Forces are
 * applied between steps and act in the next Step. After that step TriggerEntries holds what
 * entered during it, so it has to be read before stepping again. The chain tests close this loop:
 * an entry names a standing tile, which is then freed and pushed until it enters its neighbour in
 * turn. Expected numbers assume steps of 1/60 s, and no world is shared between tests.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BulletHeap.h"
#include "platform/physics/LayerMask.h"
#include "tests/physics/TileScene.h"

namespace physics_test {
namespace {

// Turns time limits into step counts; it must agree with the length of a world step, or the
// two-second limit below would measure something else.
constexpr int kStepsPerSecond = 60;

struct ChainCase {
  float force;       // newtons, the level's push
  bool pivotAtBase;  // the tile's position at its foot, or at its centre
  // GoogleTest finds this friend by argument-dependent lookup and prints a failing case in words
  // instead of as raw bytes.
  friend void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.force << " N, pivot at " << (c.pivotAtBase ? "foot" : "centre");
  }
};

class TileChainTest : public ::testing::TestWithParam<ChainCase> {};

// Plays the game's rule with nothing but trigger entries: a dynamic tile entering a standing
// tile's volume frees it and pushes it away from the pusher, horizontally, with the full force.
TEST_P(TileChainTest, TwentyTilesFallThroughTriggerEntriesAndEachSleepsWithinTwoSeconds) {
  const ChainCase c = GetParam();
  PhysicsWorld world;
  const BodyId floor = AddFloor(world);
  const std::vector<BodyId> tiles = AddTileRow(world, 20, c.pivotAtBase);
  std::map<BodyId, int> indexOf;
  // Entries carry body ids while the checks speak of places in the row, so this map translates.
  // The floor is left out, so an entry naming it cannot pass for a tile.
  for (int i = 0; i < 20; ++i) indexOf[tiles[static_cast<size_t>(i)]] = i;

  // -1 means "not yet". Zero would not do as the marker, because the first tile is pushed at step
  // 0.
  std::vector<int> pushStep(20, -1), sleepStep(20, -1);
  FreeAndPush(world, tiles[0], {1, 0, 0}, c.force);
  pushStep[0] = 0;

  // The limit is 20 x 60 = 1200 steps, so a chain that stalls ends the loop and fails in the
  // checks below instead of running forever.
  for (int step = 1; step <= 20 * kStepsPerSecond; ++step) {
    world.Step();
    for (const platform::TriggerEntry& entry : world.TriggerEntries()) {
      ASSERT_NE(entry.other, floor) << "the floor never pairs with a trigger volume";
      // Membership is tested before any operator[] lookup, which would insert an unknown id with
      // index 0 and take it for the first tile.
      ASSERT_TRUE(indexOf.count(entry.trigger) && indexOf.count(entry.other));
      ASSERT_FALSE(world.IsKinematic(entry.other)) << "only a moving tile can enter a volume";
      const int i = indexOf[entry.trigger];
      // Only the first entry into a volume counts. A second one, from another body in the same
      // step for instance, would push the tile twice and overwrite the step its rest is timed
      // from.
      if (pushStep[static_cast<size_t>(i)] >= 0) continue;
      const Vector3 from = world.GetPose(entry.other).position;
      const Vector3 to = world.GetPose(entry.trigger).position;
      // Dropping y keeps the push horizontal even when the pusher's origin has sunk or risen.
      // FreeAndPush normalizes the direction, so the distance between the tiles does not change
      // the force. The force acts in the following step.
      FreeAndPush(world, entry.trigger, {to.x - from.x, 0, to.z - from.z}, c.force);
      pushStep[static_cast<size_t>(i)] = step;
    }
    bool allAsleep = true;
    // Standing kinematic tiles report themselves asleep too, so a tile's sleep counts only once it
    // has been pushed. The first such step is kept, and a tile not yet reached holds allAsleep
    // false, which keeps the loop going until the whole row has fallen.
    for (size_t i = 0; i < 20; ++i) {
      // Like the game's watch: the push acts first, so rest is looked for from two steps on.
      if (pushStep[i] >= 0 && sleepStep[i] < 0 && step >= pushStep[i] + 2 && world.IsSleeping(tiles[i]))
        sleepStep[i] = step;
      allAsleep = allAsleep && sleepStep[i] >= 0;
    }
    if (allAsleep) break;
  }

  for (size_t i = 0; i < 20; ++i) {
    SCOPED_TRACE("tile " + std::to_string(i));
    ASSERT_GE(pushStep[i], 0) << "never entered";
    if (i > 0) {
      // The comparison is strict: two neighbours freed in the same step fail it, as does a tile
      // pushed ahead of the one before it.
      EXPECT_GT(pushStep[i], pushStep[i - 1]) << "the chain runs tile by tile";
    }
    // Upright is 0 degrees and flat is 90. Tiles 1 tall stand only 0.5 apart, so a fallen one
    // comes to rest leaning on the next; the limit leaves room for that.
    EXPECT_GT(TiltDegrees(world, tiles[i]), 60.0f) << "still standing";
    ASSERT_GE(sleepStep[i], 0) << "never slept";
    EXPECT_LE(sleepStep[i] - pushStep[i], 2 * kStepsPerSecond) << "slept more than 2 s after its push";
    // The row lies on z = 0 and the first push runs along x, so a large z means the tiles have
    // drifted sideways.
    EXPECT_LT(std::fabs(world.GetPose(tiles[i]).position.z), 0.3f) << "thrown off the row";
  }
}

INSTANTIATE_TEST_SUITE_P(ForcesAndPivots, TileChainTest,
                         ::testing::Values(ChainCase{80, true}, ChainCase{95, true}, ChainCase{110, true},
                                           ChainCase{80, false}, ChainCase{110, false}),
                         [](const auto& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores, giving for example F80_PivotAtFoot. The force is cut to
                           // an integer, so two cases with the same pivot must differ in its whole
                           // part.
                           return "F" + std::to_string(static_cast<int>(info.param.force)) +
                                  (info.param.pivotAtBase ? "_PivotAtFoot" : "_PivotAtCentre");
                         });

// The tiles' feet touch the floor's top at y = 0, yet no pair may arise because both sides are
// kinematic. This keeps a long standing row from costing anything per step.
TEST(PhysicsWorld, StandingTilesArePairedWithNothingAndSimulateNothing) {
  PhysicsWorld world;
  AddFloor(world);
  const std::vector<BodyId> tiles = AddTileRow(world, 200);
  for (int i = 0; i < 5; ++i) world.Step();
  PhysicsWorld::Stats s = world.GetStats();
  // 200 tiles and the floor.
  EXPECT_EQ(s.bodiesInWorld, 201);
  EXPECT_EQ(s.simulatedBodies, 0);
  EXPECT_EQ(s.awakeBodies, 0);
  EXPECT_EQ(s.movingKinematics, 0);
  EXPECT_EQ(s.overlappingPairs, 0);
  EXPECT_EQ(s.manifolds, 0);
  for (BodyId tile : tiles) EXPECT_TRUE(world.IsSleeping(tile));

  // One freed tile pairs with the floor only, until it reaches its neighbour.
  world.SetMode(tiles[100], false, false);
  world.Step();
  s = world.GetStats();
  // The gap to each neighbour is 0.5 - 0.1 = 0.4, too wide for a tile to cross in its first step,
  // so the single pair is the one with the floor.
  EXPECT_EQ(s.simulatedBodies, 1);
  EXPECT_EQ(s.overlappingPairs, 1);
}

struct TriggerScene {
  PhysicsWorld world{PhysicsWorld::Settings{}};
  BodyId volume;
  BodyId ball;

  TriggerScene() {
    BodyDef box;
    box.halfExtents = {1, 0.25f, 1};
    box.kinematic = true;
    box.trigger = true;
    box.pose.position = {0, 2, 0};
    volume = world.CreateBody(box);
    BodyDef sphere;
    sphere.shape = ShapeType::Sphere;
    sphere.radius = 0.2f;
    sphere.pose.position = {0, 4, 0};
    ball = world.CreateBody(sphere);
  }

  /// Steps until the ball has fallen below y; returns the entries seen.
  std::vector<platform::TriggerEntry> FallTo(float y) {
    std::vector<platform::TriggerEntry> seen;
    // The cap of 300 steps, 5 s, ends the loop for a ball that never gets below y. Entries are
    // gathered after every step because the next one replaces them.
    for (int i = 0; i < 300 && world.GetPose(ball).position.y > y; ++i) {
      world.Step();
      for (const auto& e : world.TriggerEntries()) seen.push_back(e);
    }
    return seen;
  }
};

TEST(PhysicsWorldTrigger, ABodyPassingThroughAVolumeEntersOnceAndAgainAfterLeaving) {
  TriggerScene s;
  std::vector<platform::TriggerEntry> seen = s.FallTo(0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].trigger, s.volume);
  EXPECT_EQ(seen[0].other, s.ball);
  EXPECT_FALSE(s.world.IsTrigger(s.ball));

  // Out of the volume, back above it: a second passage is a second entry.
  s.world.SetPose(s.ball, Pose{{0, 4, 0}, {1, 0, 0, 0}});
  // The speed gained in the first fall is cleared, so both passages start from rest at the same
  // height.
  s.world.SetLinearVelocity(s.ball, {0, 0, 0});
  EXPECT_EQ(s.FallTo(0).size(), 1u);
}

TEST(PhysicsWorldTrigger, ABodyReEnabledInsideAVolumeEntersAgain) {
  TriggerScene s;
  s.world.SetPose(s.ball, Pose{{0, 2, 0}, {1, 0, 0, 0}});
  s.world.SetLinearVelocity(s.ball, {0, 0, 0});
  s.world.Step();
  ASSERT_EQ(s.world.TriggerEntries().size(), 1u);
  s.world.Step();
  EXPECT_TRUE(s.world.TriggerEntries().empty()) << "staying inside is no new entry";

  // No step runs between the two calls, so the world cannot notice the absence by comparing
  // overlaps from step to step; switching the body off must itself forget that it was inside.
  s.world.SetEnabled(s.ball, false);
  s.world.SetEnabled(s.ball, true);
  s.world.SetPose(s.ball, Pose{{0, 2, 0}, {1, 0, 0, 0}});
  s.world.Step();
  EXPECT_EQ(s.world.TriggerEntries().size(), 1u);
}

TEST(PhysicsWorldTrigger, KinematicAndDisabledBodiesEnterNothing) {
  TriggerScene s;
  s.world.SetKinematic(s.ball, true);
  for (int i = 0; i < 60; ++i) {
    // The ball goes from y = 4 down to 1.05 in moves of 0.05, so it overlaps the volume for many
    // steps, from about i = 32 to 48, and is not simply jumping over it.
    s.world.MoveKinematic(s.ball, Pose{{0, 4 - 0.05f * static_cast<float>(i), 0}, {1, 0, 0, 0}});
    s.world.Step();
    EXPECT_TRUE(s.world.TriggerEntries().empty());
  }
  // Made dynamic again first, so that being disabled is the only reason left for the ball at the
  // volume's centre to enter nothing.
  s.world.SetKinematic(s.ball, false);
  s.world.SetEnabled(s.ball, false);
  s.world.SetPose(s.ball, Pose{{0, 2, 0}, {1, 0, 0, 0}});
  for (int i = 0; i < 10; ++i) {
    s.world.Step();
    EXPECT_TRUE(s.world.TriggerEntries().empty());
  }
}

TEST(PhysicsWorldTrigger, AMovingVolumeSensesABodyAtRest) {
  TriggerScene s;
  PhysicsWorld& w = s.world;
  AddFloor(w);
  w.SetPose(s.ball, Pose{{5, 0.2f, 0}, {1, 0, 0, 0}});
  for (int i = 0; i < 120; ++i) w.Step();
  // The ball has to be asleep before the volume moves, or the test would only repeat the case of a
  // moving body.
  ASSERT_TRUE(w.IsSleeping(s.ball));

  int entries = 0;
  for (int i = 0; i < 60; ++i) {
    // The volume's front edge is 1 ahead of its centre and reaches the ball's near side, x = 4.8,
    // at about i = 38. At the last position, 5.9, it still covers the ball from 4.9 on, so there
    // is no leaving and exactly one entry.
    w.MoveKinematic(s.volume, Pose{{0.1f * static_cast<float>(i), 0.25f, 0}, {1, 0, 0, 0}});
    w.Step();
    for (const auto& e : w.TriggerEntries()) entries += (e.trigger == s.volume && e.other == s.ball) ? 1 : 0;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(w.IsSleeping(s.volume)) << "moved before the last step";
  w.Step();
  EXPECT_EQ(w.GetStats().movingKinematics, 0) << "a volume no longer moved goes back to sleep";
  EXPECT_TRUE(w.IsSleeping(s.volume));
}

TEST(PhysicsWorld, AForceActsForExactlyOneStep) {
  PhysicsWorld::Settings settings;
  // Without gravity or a floor, the applied force is the only thing that can change the velocity.
  settings.gravity = {0, 0, 0};
  PhysicsWorld world(settings);
  BodyDef def;
  def.mass = 2;
  const BodyId box = world.CreateBody(def);

  world.ApplyForceAtPoint(box, {60, 0, 0}, {0, 0, 0});
  world.Step();
  // 60 N on 2 kg is 30 m/s2, which over 1/60 s gives 0.5 m/s. A force that stayed on would show
  // 1.0 after the next step.
  EXPECT_NEAR(world.LinearVelocity(box).x, 60.0f / 2 / 60, 1e-5f);
  world.Step();
  EXPECT_NEAR(world.LinearVelocity(box).x, 0.5f, 1e-5f) << "the force is gone after its step";

  // Above the centre, the same force also turns the box about z (negative for +x above).
  world.SetLinearVelocity(box, {0, 0, 0});
  // The box has drifted from the origin by now, so the point is taken from its current pose to
  // keep the lever exactly 1 m.
  world.ApplyForceAtPoint(box, {60, 0, 0}, world.GetPose(box).position + Vector3(0, 1, 0));
  world.Step();
  EXPECT_NEAR(world.LinearVelocity(box).x, 0.5f, 1e-5f);
  // Inertia of a 1 m cube of 2 kg: 2/6; angular impulse 1 m x 60 N / 60.
  EXPECT_NEAR(world.AngularVelocity(box).z, -1.0f / (2.0f / 6.0f), 1e-3f);
}

TEST(PhysicsWorld, AForceWakesASleepingBody) {
  PhysicsWorld world;
  AddFloor(world);
  BodyDef def;
  def.pose.position = {0, 0.5f, 0};
  const BodyId box = world.CreateBody(def);
  for (int i = 0; i < 60; ++i) world.Step();
  ASSERT_TRUE(world.IsSleeping(box));
  world.ApplyForceAtPoint(box, {0, 600, 0}, world.GetPose(box).position);
  world.Step();
  EXPECT_FALSE(world.IsSleeping(box));
  // Rising in the same step shows that the force itself was applied, not just that the sleep flag
  // was cleared.
  EXPECT_GT(world.GetPose(box).position.y, 0.5f);
}

TEST(PhysicsWorld, AKinematicBodyPushesWhatItMovesInto) {
  PhysicsWorld world;
  AddFloor(world);
  BodyDef crate;
  crate.pose.position = {2, 0.5f, 0};
  const BodyId box = world.CreateBody(crate);
  BodyDef pusher;
  pusher.kinematic = true;
  pusher.pose.position = {0, 0.5f, 0};
  const BodyId paddle = world.CreateBody(pusher);
  for (int i = 0; i < 60; ++i) world.Step();
  ASSERT_TRUE(world.IsSleeping(box));

  for (int i = 1; i <= 60; ++i) {
    // The paddle advances 0.05 a step, 3 m/s, and ends at x = 3. With 1 m cubes its front meets
    // the crate's near side, x = 1.5, at i = 20 and pushes from there.
    world.MoveKinematic(paddle, Pose{{0.05f * static_cast<float>(i), 0.5f, 0}, {1, 0, 0, 0}});
    world.Step();
  }
  EXPECT_GT(world.GetPose(box).position.x, 3.0f);
  EXPECT_NEAR(world.GetPose(paddle).position.x, 3.0f, 1e-5f);
  EXPECT_GT(world.GetStats().movingKinematics, 0);
  world.Step();
  world.Step();
  EXPECT_EQ(world.GetStats().movingKinematics, 0);
}

TEST(PhysicsWorld, FreshWorldsGiveIdenticalChains) {
  // Plays one short chain in a world of its own and returns the final poses. The pushes go along a
  // fixed +x, so both runs get the same input as long as the entries match.
  auto run = [] {
    PhysicsWorld world;
    AddFloor(world);
    const std::vector<BodyId> tiles = AddTileRow(world, 6);
    std::map<BodyId, bool> pushed;
    FreeAndPush(world, tiles[0], {1, 0, 0}, 95);
    pushed[tiles[0]] = true;
    for (int step = 0; step < 240; ++step) {
      world.Step();
      for (const auto& e : world.TriggerEntries())
        if (!pushed[e.trigger]) {
          pushed[e.trigger] = true;
          FreeAndPush(world, e.trigger, {1, 0, 0}, 95);
        }
    }
    std::vector<Pose> poses;
    for (BodyId t : tiles) poses.push_back(world.GetPose(t));
    return poses;
  };
  const std::vector<Pose> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // Bytes are compared, not values within a tolerance, so a difference in the last bit fails.
    // Position and rotation are taken separately, which keeps any padding in Pose out of it.
    EXPECT_EQ(std::memcmp(&a[i].position, &b[i].position, sizeof(Vector3)), 0) << "tile " << i;
    EXPECT_EQ(std::memcmp(&a[i].rotation, &b[i].rotation, sizeof(platform::Quaternion)), 0) << "tile " << i;
  }
}

TEST(PhysicsWorld, ResetTilesStandAgainRoundAfterRoundWithoutGrowth) {
  PhysicsWorld world;
  AddFloor(world);
  const std::vector<BodyId> tiles = AddTileRow(world, 8);
  std::vector<Pose> home;
  for (BodyId t : tiles) home.push_back(world.GetPose(t));
  world.Step();
  // Taken after a step, when the pairs of the standing row have settled, as the measure each round
  // must return to.
  const PhysicsWorld::Stats standing = world.GetStats();

  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::map<BodyId, bool> pushed;
    FreeAndPush(world, tiles[0], {1, 0, 0}, 95);
    pushed[tiles[0]] = true;
    for (int step = 0; step < 150; ++step) {
      world.Step();
      for (const auto& e : world.TriggerEntries())
        if (!pushed[e.trigger]) {
          pushed[e.trigger] = true;
          FreeAndPush(world, e.trigger, {1, 0, 0}, 95);
        }
    }
    // Looking up an unseen id inserts it and the branch then marks it, so the map's size is the
    // number of tiles pushed.
    ASSERT_EQ(pushed.size(), tiles.size()) << "the chain ran to the end";
    ASSERT_GT(TiltDegrees(world, tiles.back()), 60.0f);

    for (size_t i = 0; i < tiles.size(); ++i) {
      // Nothing here clears the speed the tiles fell with; the pose checks below hold only if a
      // tile made kinematic again stays where it is put.
      world.SetMode(tiles[i], /*kinematic=*/true, /*trigger=*/true);
      world.SetPose(tiles[i], home[i]);
    }
    for (int step = 0; step < 10; ++step) {
      world.Step();
      ASSERT_TRUE(world.TriggerEntries().empty()) << "standing tiles sense only moving ones";
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
      const Pose p = world.GetPose(tiles[i]);
      EXPECT_LT(glm::length(p.position - home[i].position), 1e-6f);
      // Turning the up axis compares how upright the tile stands, and q and -q, which are the same
      // rotation, give the same answer.
      EXPECT_LT(glm::length(p.rotation * Vector3(0, 1, 0) - Vector3(0, 1, 0)), 1e-6f);
      EXPECT_TRUE(world.IsKinematic(tiles[i]));
      EXPECT_TRUE(world.IsTrigger(tiles[i]));
      EXPECT_TRUE(world.IsSleeping(tiles[i]));
    }
    const PhysicsWorld::Stats s = world.GetStats();
    EXPECT_EQ(s.bodies, standing.bodies);
    EXPECT_EQ(s.bodiesInWorld, standing.bodiesInWorld);
    EXPECT_EQ(s.simulatedBodies, 0);
    EXPECT_EQ(s.overlappingPairs, standing.overlappingPairs);
    EXPECT_EQ(s.manifolds, standing.manifolds);
  }
}

TEST(PhysicsWorld, DestroyedIdsStayInvalidWhenTheirSlotIsReused) {
  PhysicsWorld world;
  const BodyId a = world.CreateBody(BodyDef{});
  world.DestroyBody(a);
  EXPECT_FALSE(world.IsValid(a));
  const BodyId b = world.CreateBody(BodyDef{});
  // The slot is reused, so an id must carry more than its index: a and b share the index yet
  // differ, and the old id does not come alive again with the new body.
  EXPECT_EQ(b.index, a.index);
  EXPECT_NE(b, a);
  EXPECT_FALSE(world.IsValid(a));
  EXPECT_TRUE(world.IsValid(b));
  EXPECT_FALSE(world.IsValid(BodyId{}));
  EXPECT_EQ(world.GetStats().bodies, 1);
}

TEST(PhysicsWorld, ABodyMadeInTheSlotOfOneInsideAVolumeEntersAfresh) {
  TriggerScene s;
  s.world.SetPose(s.ball, Pose{{0, 2, 0}, {1, 0, 0, 0}});
  s.world.SetLinearVelocity(s.ball, {0, 0, 0});
  s.world.Step();
  ASSERT_EQ(s.world.TriggerEntries().size(), 1u);
  const BodyId old = s.ball;
  // The ball is destroyed while inside, and its successor takes the same slot before any step
  // runs. An overlap remembered by slot alone would pass for the old ball still staying inside,
  // and the new body's entry would be lost.
  s.world.DestroyBody(old);
  BodyDef sphere;
  sphere.shape = ShapeType::Sphere;
  sphere.radius = 0.2f;
  sphere.pose.position = {0, 2, 0};
  const BodyId fresh = s.world.CreateBody(sphere);
  ASSERT_EQ(fresh.index, old.index);
  s.world.Step();
  ASSERT_EQ(s.world.TriggerEntries().size(), 1u);
  EXPECT_EQ(s.world.TriggerEntries()[0].other, fresh);
}

TEST(PhysicsWorld, AMeshBodyStaysKinematic) {
  // The capture has to exist before CreateBody, which logs the message looked for below.
  platform::ScopedLogCapture log;
  PhysicsWorld world;
  const std::vector<Vector3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const std::vector<uint32_t> indices{0, 1, 2};
  BodyDef def;
  def.shape = ShapeType::Mesh;
  def.meshVertices = vertices;
  def.meshIndices = indices;
  const BodyId mesh = world.CreateBody(def);
  EXPECT_TRUE(world.IsKinematic(mesh));
  EXPECT_TRUE(log.Contains("mesh body cannot move freely"));
  world.Step();
  EXPECT_EQ(world.GetPose(mesh).position, Vector3(0, 0, 0));
}

TEST(PhysicsWorld, EachWorldSleepsAfterItsOwnDeactivationTime) {
  // Made patient first and quick second, the order in which a shared setting would go to the last.
  PhysicsWorld::Settings patientSettings, quickSettings;
  patientSettings.gravity = quickSettings.gravity = Vector3(0.0f);
  patientSettings.deactivationTime = 3.0f;
  quickSettings.deactivationTime = 0.3f;
  PhysicsWorld patient(patientSettings), quick(quickSettings);
  const BodyId slow = patient.CreateBody(BodyDef{});
  const BodyId fast = quick.CreateBody(BodyDef{});
  int quickSlept = -1;
  // Both worlds run in lockstep for 90 steps, 1.5 s, long enough for the quick one and half of
  // what the patient one needs. With a shared 0.3 s setting, the patient body would be asleep too.
  for (int step = 1; step <= 90; ++step) {
    patient.Step();
    quick.Step();
    if (quickSlept < 0 && quick.IsSleeping(fast)) quickSlept = step;
  }
  // 0.3 x 60 = 18, so steps 17 to 21 pass. If the body never slept, quickSlept is still -1 and
  // fails here.
  EXPECT_GT(quickSlept, 0.3 * 60 - 2) << "asleep after about its 0.3 s at rest";
  EXPECT_LT(quickSlept, 0.3 * 60 + 4);
  EXPECT_FALSE(patient.IsSleeping(slow)) << "1.5 s at rest is not yet 3 s";
}

TEST(LayerMask, NamesGiveMasksAndUnknownNamesGiveNothing) {
  platform::LayerNames names;
  names.SetLayerName(7, "TestWall");
  names.SetLayerName(9, "TestTile");
  EXPECT_EQ(names.NameToLayer("Default"), 0);
  EXPECT_EQ(names.NameToLayer("TestTile"), 9);
  EXPECT_EQ(names.LayerToName(7), "TestWall");
  // Layer n is bit n, so 7 and 9 give 128 + 512 = 640.
  EXPECT_EQ(names.GetMask("TestWall", "TestTile").value, (1u << 7) | (1u << 9));
  platform::ScopedLogCapture log;
  EXPECT_EQ(names.NameToLayer("Nowhere"), -1);
  // An unknown name adds no bit and leaves the others intact; its index of -1 must never be used
  // as a shift. The call also mixes a literal with a std::string.
  EXPECT_EQ(names.GetMask("Nowhere", std::string("TestWall")).value, 1u << 7);
  EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST(LayerMask, EachRuntimeNamesItsOwnLayers) {
  platform::Runtime a, b;
  platform::LayerNames::Of(a).SetLayerName(7, "TestWall");
  // Of must hand back the same stored object each time, or the name set through the first call
  // would be lost to the next.
  EXPECT_EQ(&platform::LayerNames::Of(a), &platform::LayerNames::Of(a));
  EXPECT_EQ(platform::LayerNames::Of(a).NameToLayer("TestWall"), 7);
  EXPECT_EQ(platform::LayerNames::Of(b).NameToLayer("TestWall"), -1) << "one runtime's names are not another's";
  EXPECT_EQ(platform::LayerNames::Of(b).NameToLayer("Default"), 0);
}

}  // namespace
// Every change of mode takes a body out of Bullet's broadphase and puts it back, which frees its
// proxy and tree nodes and makes new ones: the kept blocks serve that churn once they exist, and a
// reserve made before play has them ready.
TEST(PhysicsWorldHeapTest, ModeChangesAfterTheReserveTakeNothingFromTheSystemHeap) {
  PhysicsWorld world;
  AddFloor(world);
  const std::vector<BodyId> tiles = AddTileRow(world, 20, true);
  world.Step();
  // Frees all tiles and stands them up again with a step after each half, which makes 40 mode
  // changes for 20 tiles.
  const auto cycle = [&] {
    for (BodyId tile : tiles) world.SetMode(tile, false, false);
    world.Step();
    for (BodyId tile : tiles) world.SetMode(tile, true, true);
    world.Step();
  };
  cycle();  // the world's own lists reach their length once
  world.ReserveForPlay(20);
  // The counters are read without naming a world, so they may include earlier use; only the
  // difference between two readings is judged.
  const platform::BulletHeapStats before = platform::GetBulletHeapStats();
  for (int i = 0; i < 3; ++i) cycle();
  const platform::BulletHeapStats after = platform::GetBulletHeapStats();
  // Without this check, the equality below would also hold if the cycles had never asked for
  // memory at all.
  EXPECT_GT(after.requests, before.requests) << "Bullet asked for its proxies and nodes again";
  EXPECT_EQ(after.systemAllocations, before.systemAllocations);
}

}  // namespace physics_test
