/*
 * Runs game objects with rigidbodies and colliders through Runtime frames and checks that they and
 * the physics world stay in step. Transform changes flow into the bodies, simulated poses flow
 * back into the transforms, and trigger entries reach the components on the trigger's object.
 * SceneTest supplies the runtime and helpers for a floor and balls, while ChainScene builds a row
 * of domino tiles on top of it. TestTile passes the fall along the row, and EntryLog records
 * entries in the order they arrive.
 */
#include "platform/physics/PhysicsScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {
namespace {

using namespace platform;

constexpr double kFrame = 1.0 / 60.0;

/// Plays the tile's rule: a "Domino" entering frees this tile and pushes it away, horizontally,
/// two tile heights above its position, for one step.
class TestTile : public ComponentT<TestTile> {
 public:
  // Build sets both pointers; Push uses them unchecked, so they must be set before a push can
  // happen.
  Rigidbody* rigid = nullptr;
  BoxCollider* box = nullptr;
  float force = 95;
  bool pushed = false;
  // RunChain measures from this frame how long the tile takes to fall asleep.
  uint64_t pushFrame = 0;
  uint64_t lastUpdateFrame = 0;
  // Becomes true if an entry arrives in a frame whose Update has already run on this component,
  // which would break the order that triggers come before updates.
  bool enteredAfterUpdate = false;

  // The tile becomes a dynamic solid first and receives the force last. The tile is 1 high with
  // its position at the base, so a force applied 2 above it tips the tile over as well as driving
  // it forward. The direction's length does not matter, because it is normalised.
  void Push(const Vector3& direction) {
    pushed = true;
    pushFrame = time().frameCount();
    rigid->SetIsKinematic(false);
    box->SetIsTrigger(false);
    rigid->AddForceAtPosition(Normalize(direction) * force, transform().position() + Vector3(0, 2.0f, 0));
  }
  void OnTriggerEnter(Collider& other) override {
    if (lastUpdateFrame == time().frameCount()) enteredAfterUpdate = true;
    // The pushed flag limits a tile to one push per round, even if more dominoes enter it.
    if (!other.gameObject().CompareTag("Domino") || pushed) return;
    // Points from the entering tile to this one. With the other at x = 0 and this one at 0.5, the
    // push is (95, 0, 0); dropping y keeps it horizontal when the other tile has tilted or sunk.
    const Vector3 d = transform().position() - other.transform().position();
    Push({d.x, 0, d.z});
  }
  void Update() override { lastUpdateFrame = time().frameCount(); }
};

/// Counts entries and names who entered.
class EntryLog : public ComponentT<EntryLog> {
 public:
  // Not owned, and the handler does not check it, so the test must set it before anything can
  // enter.
  std::vector<std::string>* log = nullptr;
  std::string name;
  bool destroyOther = false;
  void OnTriggerEnter(Collider& other) override {
    // The name is recorded before the object may be destroyed below.
    log->push_back(name + "<" + other.gameObject().name());
    if (destroyOther) runtime().Destroy(other.gameObject());
  }
};

struct SceneTest : ::testing::Test {
  Runtime rt;
  Scene& scene() { return rt.activeScene(); }
  PhysicsScene& physics() { return scene().Extension<PhysicsScene>(); }

  // With the top at -0.5, a default unit box or a ball of radius 0.5 rests with its centre at y =
  // 0.
  GameObject& Floor() {
    GameObject& floor = scene().CreateObject("Floor");
    floor.transform().SetPosition({0, -1, 0});
    floor.AddComponent<BoxCollider>().SetSize({400, 1, 40});  // top at y = -0.5
    return floor;
  }
  GameObject& Ball(const Vector3& at, float radius = 0.2f) {
    GameObject& ball = scene().CreateObject("Ball");
    ball.transform().SetPosition(at);
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>().SetRadius(radius);
    return ball;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kFrame);
  }
};

TEST_F(SceneTest, TriggerEntryReachesEveryComponentOfTheTriggerOnceBeforeTheUpdates) {
  std::vector<std::string> log;
  GameObject& volume = scene().CreateObject("Volume");
  volume.transform().SetPosition({0, 2, 0});
  volume.AddComponent<BoxCollider>().SetIsTrigger(true);
  volume.AddComponent<EntryLog>().log = &log;
  volume.GetComponent<EntryLog>()->name = "a";
  EntryLog& second = volume.AddComponent<EntryLog>();
  second.log = &log;
  second.name = "b";
  TestTile& probe = volume.AddComponent<TestTile>();  // only its frame bookkeeping is used
  // Makes the probe's handler return before Push, which would use the rigid and box pointers left
  // null here.
  probe.pushed = true;
  Ball({0, 4, 0});

  Frames(120);
  // The components are called in the order they were added, and one pass of the ball gives each a
  // single entry.
  EXPECT_EQ(log, (std::vector<std::string>{"a<Ball", "b<Ball"}));
  EXPECT_FALSE(probe.enteredAfterUpdate);
}

TEST_F(SceneTest, AFallingBodyWritesItsPoseAndStopsChangingItsTransformWhenAsleep) {
  Floor();
  GameObject& ball = Ball({1, 3, 2}, 0.5f);
  Frames(10);
  EXPECT_LT(ball.transform().position().y, 3.0f);
  // Together with the first ten frames this makes three seconds, time enough for the ball to land
  // and fall asleep.
  Frames(170);
  ASSERT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_NEAR(ball.transform().position().y, 0.0f, 0.02f);  // radius 0.5 on a floor at -0.5
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-3f);
  // The version detects writes that leave the values unchanged, which comparing positions would
  // miss.
  const uint32_t version = ball.transform().version();
  Frames(30);
  EXPECT_EQ(ball.transform().version(), version) << "an asleep body leaves its transform alone";
}

TEST_F(SceneTest, StaticAndKinematicCollidersFollowTheirTransform) {
  GameObject& wall = scene().CreateObject("Wall");
  wall.AddComponent<BoxCollider>();
  RaycastHit hit;
  // No frame has run yet, so the collider must have its body as soon as it is added.
  ASSERT_TRUE(physics().Raycast({-5, 0, 0}, {1, 0, 0}, hit, 20, LayerMask::All()));
  EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
  EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform(), &wall.transform());

  // Far: a jump. Scaled: the box grows with the object.
  wall.transform().SetPosition({3, 0, 0});
  wall.transform().SetLocalScale({2, 1, 1});
  Frames(1);
  ASSERT_TRUE(physics().Raycast({-5, 0, 0}, {1, 0, 0}, hit, 20, LayerMask::All()));
  // The doubled box reaches 1 to the left of its centre, so its face is at 3 - 1 = 2.
  EXPECT_NEAR(hit.point.x, 2.0f, 1e-3f);
  EXPECT_EQ(physics().world().GetStats().movingKinematics, 0) << "a jump gives the wall no speed";
}

TEST_F(SceneTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
  Floor();
  GameObject& crate = scene().CreateObject("Crate");
  crate.transform().SetPosition({2, 0, 0});
  crate.AddComponent<Rigidbody>();
  crate.AddComponent<BoxCollider>();
  GameObject& paddle = scene().CreateObject("Paddle");
  paddle.AddComponent<Rigidbody>().SetIsKinematic(true);
  paddle.AddComponent<BoxCollider>();
  // The crate must be asleep before the paddle moves, so the test also shows that the contact
  // wakes it.
  Frames(60);
  ASSERT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
  for (int i = 1; i <= 60; ++i) {
    // Steps of 0.05 per frame are 3 units a second. The paddle's front face meets the crate's at x
    // = 1.5 on step 20 and ends at 3.5, so a pushed crate finishes well past 3.
    paddle.transform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
    Frames(1);
  }
  EXPECT_GT(crate.transform().position().x, 3.0f);
}

TEST_F(SceneTest, ADeactivatedObjectLeavesTheWorldAndComesBackWhereItIsNow) {
  GameObject& box = scene().CreateObject("Box");
  box.AddComponent<BoxCollider>();
  RaycastHit hit;
  const Vector3 from{0, 5, 0};
  ASSERT_TRUE(physics().Raycast(from, {0, -1, 0}, hit, 10, LayerMask::All()));
  box.SetActive(false);
  // No frame runs in between: deactivating the object takes its body out of queries immediately.
  EXPECT_FALSE(physics().Raycast(from, {0, -1, 0}, hit, 10, LayerMask::All()));
  // Moved while it has no part in the world; on reactivation the body must take this position and
  // not the old one, which puts its top at 2.5.
  box.transform().SetPosition({0, 2, 0});
  box.SetActive(true);
  ASSERT_TRUE(physics().Raycast(from, {0, -1, 0}, hit, 10, LayerMask::All()));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
  // Disabling just the collider has the same effect as deactivating the whole object.
  box.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(physics().CheckSphere({0, 2, 0}, 0.1f, LayerMask::All()));
}

TEST_F(SceneTest, QueriesSelectByTheObjectsLayer) {
  GameObject& box = scene().CreateObject("Box");
  box.AddComponent<BoxCollider>();
  std::vector<Collider*> found;
  EXPECT_EQ(physics().OverlapSphere({0, 0, 0}, 0.1f, LayerMask::Of(5), found), 0);
  // The layer reaches the body with the object's next move (or re-enable).
  box.SetLayer(5);
  // The coordinates are the same as before, but the write still counts as a move and so carries
  // the new layer to the body.
  box.transform().SetPosition({0, 0, 0});
  Frames(1);
  ASSERT_EQ(physics().OverlapSphere({0, 0, 0}, 0.1f, LayerMask::Of(5), found), 1);
  EXPECT_EQ(found[0], box.GetComponent<BoxCollider>());
  const Quaternion turned = glm::angleAxis(glm::radians(45.0f), Vector3(0, 1, 0));
  // Unturned, the query box ends at 0.8 - 0.25 = 0.55, short of the face at 0.5. Turned by 45
  // degrees, its corner reaches about 0.45 and overlaps.
  EXPECT_EQ(physics().OverlapBox({0.8f, 0, 0}, {0.25f, 0.25f, 0.25f}, turned, LayerMask::Of(5), found), 1);
  EXPECT_EQ(physics().OverlapBox({0.8f, 0, 0}, {0.25f, 0.25f, 0.25f}, Quaternion(1, 0, 0, 0), LayerMask::Of(5), found), 0);
  RaycastHit hit;
  ASSERT_TRUE(physics().SphereCast({-3, 0, 0}, 0.2f, {1, 0, 0}, hit, 5, LayerMask::Of(5)));
  // The centre travels 3 - 0.5 - 0.2 = 2.3 before the sphere touches the box.
  EXPECT_NEAR(hit.distance, 2.3f, 1e-3f);
  EXPECT_EQ(hit.collider, box.GetComponent<BoxCollider>());
}

TEST_F(SceneTest, AHandlerThatDestroysTheEnteringObjectStopsLaterCalls) {
  std::vector<std::string> log;
  GameObject& volume = scene().CreateObject("Volume");
  volume.transform().SetPosition({0, 2, 0});
  volume.AddComponent<BoxCollider>().SetIsTrigger(true);
  EntryLog& first = volume.AddComponent<EntryLog>();
  first.log = &log;
  first.name = "a";
  first.destroyOther = true;
  EntryLog& second = volume.AddComponent<EntryLog>();
  second.log = &log;
  second.name = "b";
  Ball({0, 4, 0});
  Frames(120);
  // The second log was due the same entry, but the ball was destroyed by the first handler, so "b"
  // must not be called with it.
  EXPECT_EQ(log, (std::vector<std::string>{"a<Ball"}));
  // The volume's body is the one left; the destroyed ball's body is gone as well.
  EXPECT_EQ(physics().world().GetStats().bodies, 1);
}

TEST_F(SceneTest, TemplatesHoldNoBodyAndTheirCopiesDo) {
  ComponentRegistry registry;
  RegisterPhysicsComponents(registry);
  ASSERT_NE(registry.Find("BoxCollider"), nullptr);
  ASSERT_NE(registry.Find("Rigidbody"), nullptr);

  GameObject& original = rt.templates().CreateObject("Tile");
  original.AddComponent<Rigidbody>().SetIsKinematic(true);
  original.AddComponent<BoxCollider>().SetIsTrigger(true);
  // Components on a template must not create bodies, or the template itself would collide in the
  // scene.
  EXPECT_TRUE(original.GetComponent<BoxCollider>()->body().IsNull());
  GameObject& copy = rt.Instantiate(original, Vector3(1, 0, 0), Quaternion(1, 0, 0, 0));
  BoxCollider* box = copy.GetComponent<BoxCollider>();
  // The copy has its body as soon as Instantiate returns, with the kinematic and trigger settings
  // of the template.
  ASSERT_FALSE(box->body().IsNull());
  EXPECT_TRUE(box->isTrigger());
  EXPECT_TRUE(physics().world().IsKinematic(box->body()));
  EXPECT_EQ(physics().world().GetPose(box->body()).position, Vector3(1, 0, 0));
  EXPECT_TRUE(original.GetComponent<BoxCollider>()->body().IsNull());
}

// A source whose "drawn mesh" is a square of side 2 at height `offset.y`: the test's stand-in for
// the application's drawn meshes.
ColliderMeshSource SquareSource(std::shared_ptr<const void> square, int* builds = nullptr) {
  ColliderMeshSource source;
  // Reports the same mesh and zero offset for any object, so colliders that use this source can
  // share one set of triangles.
  source.find = [square](const GameObject&, std::shared_ptr<const void>& mesh, Vector3& offset) {
    mesh = square;
    offset = Vector3(0.0f);
    return true;
  };
  // Holds the caller's counter by pointer, so the int must live as long as the source can be
  // called.
  source.triangles = [builds](const void*, const Vector3& offset, CollisionMesh& out) {
    if (builds != nullptr) ++*builds;
    out.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    for (Vector3& v : out.vertices) v += offset;
    // Both triangles are wound so that their normals point up, towards the downward rays.
    out.indices = {0, 2, 1, 0, 3, 2};
  };
  return source;
}

TEST_F(SceneTest, AMeshColliderTakesItsMeshFromTheSource) {
  int builds = 0;
  // Set before the colliders are added, because they look for their mesh at that point.
  MeshCollider::SetMeshSource(rt, SquareSource(std::make_shared<int>(0), &builds));
  GameObject& ground = scene().CreateObject("Ground");
  ground.AddComponent<MeshCollider>();
  scene().CreateObject("Ground2").AddComponent<MeshCollider>();
  // Turning the source off does not affect colliders that already have their mesh, as the ray
  // below still hits.
  MeshCollider::SetMeshSource(rt, {});
  EXPECT_EQ(builds, 1) << "one drawn mesh at one offset is made into triangles once";
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0.5f, 3, 0.5f}, {0, -1, 0}, hit, 5, LayerMask::All()));
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  // The square ends at x = 1, so a ray at 1.5 passes it.
  EXPECT_FALSE(physics().Raycast({1.5f, 3, 0.5f}, {0, -1, 0}, hit, 5, LayerMask::All()));
  // Without a source (now turned off), a collider left without a mesh has nothing to collide with.
  ScopedLogCapture log;
  GameObject& bare = scene().CreateObject("Bare");
  bare.AddComponent<MeshCollider>();
  EXPECT_EQ(bare.GetComponent<MeshCollider>()->sharedMesh(), nullptr);
  EXPECT_TRUE(log.Contains("mesh collider on 'Bare' has no mesh")) << log.Text();
}

struct ChainScene : SceneTest {
  // The scene owns the tiles. Entry i here belongs to entry i of localPositions, which ResetTiles
  // relies on.
  std::vector<TestTile*> tiles;
  std::vector<Vector3> localPositions;

  void Build(int count) {
    Floor();
    GameObject& pack = scene().CreateObject("Pack");
    pack.transform().SetPosition({0, -0.5f, 0});  // local y = 0 is floor level
    for (int i = 0; i < count; ++i) {
      GameObject& tile = scene().CreateObject("Tile" + std::to_string(i), &pack);
      tile.SetTag("Domino");
      // The tiles are 1 high and stand 0.5 apart, so a falling tile reaches into its neighbour's
      // trigger.
      tile.transform().SetLocalPosition({0.5f * static_cast<float>(i), 0, 0});
      Rigidbody& rigid = tile.AddComponent<Rigidbody>();
      rigid.SetMass(5);
      rigid.SetIsKinematic(true);
      BoxCollider& box = tile.AddComponent<BoxCollider>();
      box.SetSize({0.1f, 1, 0.5f});
      // Raises the box so that the object's position lies at the middle of the tile's base.
      box.SetCenter({0, 0.5f, 0});
      box.SetIsTrigger(true);
      TestTile& t = tile.AddComponent<TestTile>();
      t.rigid = &rigid;
      t.box = &box;
      tiles.push_back(&t);
      localPositions.push_back(tile.transform().localPosition());
    }
  }
  /// Frames until every pushed tile sleeps; returns false if some never did within 2 s of its push.
  bool RunChain() {
    // Only the first tile is pushed by hand; the others depend on trigger entries.
    tiles[0]->Push({1, 0, 0});
    // Zero stands for a tile that has not yet fallen asleep in this run.
    std::vector<uint64_t> sleptAt(tiles.size(), 0);
    // Gives up after 1200 frames, which is 20 simulated seconds, if the chain breaks.
    for (int frame = 0; frame < 1200; ++frame) {
      Frames(1);
      bool all = true;
      for (size_t i = 0; i < tiles.size(); ++i) {
        TestTile& t = *tiles[i];
        // Sleep counts from two frames after the push, so that a reading from around the push
        // itself is not taken for the tile having come to rest. Requiring pushed also keeps a
        // pushFrame left from an earlier round out of the comparison.
        if (t.pushed && sleptAt[i] == 0 && rt.time().frameCount() >= t.pushFrame + 2 && t.rigid->IsSleeping())
          sleptAt[i] = rt.time().frameCount();
        all = all && sleptAt[i] != 0;
      }
      if (all) break;
    }
    bool ok = true;
    for (size_t i = 0; i < tiles.size(); ++i) {
      EXPECT_TRUE(tiles[i]->pushed) << "tile " << i;
      EXPECT_NE(sleptAt[i], 0u) << "tile " << i;
      EXPECT_LE(sleptAt[i] - tiles[i]->pushFrame, 120u) << "tile " << i;
      const Vector3 up = tiles[i]->transform().rotation() * Vector3(0, 1, 0);
      // An up.y below 0.5 means that the tile leans more than 60 degrees from upright.
      EXPECT_LT(up.y, 0.5f) << "tile " << i << " still stands";
      // Repeats the checks because EXPECT does not stop the test; the caller asserts on the result
      // and ends at the first bad round.
      ok = ok && tiles[i]->pushed && sleptAt[i] != 0 && sleptAt[i] - tiles[i]->pushFrame <= 120 && up.y < 0.5f;
    }
    return ok;
  }
  // Makes the tiles kinematic triggers again before moving them, so that the transform places the
  // body. Clearing pushed is what lets the next round's entries push them.
  void ResetTiles() {
    for (size_t i = 0; i < tiles.size(); ++i) {
      TestTile& t = *tiles[i];
      t.pushed = false;
      t.rigid->SetIsKinematic(true);
      t.box->SetIsTrigger(true);
      t.transform().SetLocalPosition(localPositions[i]);
      t.transform().SetLocalEulerAngles({0, 0, 0});
    }
  }
};

TEST_F(ChainScene, TwentyTileObjectsFallThroughTheirTriggersAndStandAgainAfterEachReset) {
  Build(20);
  Frames(2);
  // The baseline for later rounds, taken after two frames so that the standing row has been
  // through the simulation.
  const PhysicsWorld::Stats standing = physics().world().GetStats();
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(RunChain());
    EXPECT_FALSE(tiles[0]->enteredAfterUpdate);
    ResetTiles();
    Frames(3);
    for (TestTile* t : tiles) {
      const BodyId body = t->box->body();
      const Pose pose = physics().world().GetPose(body);
      EXPECT_LT(glm::length(pose.position - t->transform().position()), 1e-5f);
      EXPECT_LT(glm::length(pose.rotation * Vector3(0, 1, 0) - Vector3(0, 1, 0)), 1e-5f);
      EXPECT_TRUE(physics().world().IsKinematic(body));
      EXPECT_TRUE(physics().world().IsTrigger(body));
      // Putting the tiles back side by side must not itself fire an entry that starts the chain.
      EXPECT_FALSE(t->pushed);
    }
    const PhysicsWorld::Stats s = physics().world().GetStats();
    EXPECT_EQ(s.bodies, standing.bodies);
    EXPECT_EQ(s.simulatedBodies, 0);
    EXPECT_EQ(s.awakeBodies, 0);
    // Equal pair and manifold counts show that no contacts are left over from the fall, round
    // after round.
    EXPECT_EQ(s.overlappingPairs, standing.overlappingPairs);
    EXPECT_EQ(s.manifolds, standing.manifolds);
  }
}

}  // namespace
}  // namespace physics_test
