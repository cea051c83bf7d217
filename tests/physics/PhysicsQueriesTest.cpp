/*
 * Checks the ray, sphere cast and overlap queries of PhysicsWorld against one motionless scene of
 * six bodies. Tables of cases feed three parameterised tests, and each test builds a fresh
 * QueryScene, runs its query and compares bodies by name. The expected distances follow from the
 * positions and sizes set in the scene's constructor, so a change there means recalculating the
 * tables. The last test alters bodies between queries to see that the answers follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/TileScene.h"

namespace physics_test {
namespace {

using platform::LayerMask;
using platform::Quaternion;
using platform::RayHit;

// The disabled box shares the wall's layer, so a wall mask would find it too if it were enabled.
enum Layer { kFloorLayer = 0, kWallLayer = 1, kTileLayer = 2, kBallLayer = 3, kMeshLayer = 4 };
const LayerMask kAll = LayerMask::All();
const LayerMask kNoTiles = ~LayerMask::Of(kTileLayer);

// Along +x at a height of 0.5, without gravity so that nothing moves:
//   a disabled box at x = -1, a standing tile (kinematic trigger) at x = 0 (faces at +-0.05),
//   a wall at x = 3 (face at 2.5), a dynamic ball at x = 6 (radius 0.5), and a mesh quad in the
//   plane x = 9, two units wide in z and, scaled by 4 in y, four units high. The floor's top is y = 0.
struct QueryScene {
  // The lambda runs in the initialiser, so the world is constructed with zero gravity from the
  // start.
  PhysicsWorld world{[] {
    PhysicsWorld::Settings s;
    s.gravity = {0, 0, 0};
    return s;
  }()};
  BodyId floor, tile, wall, ball, mesh, hidden;
  // The corners lie in the plane x = 0 with y from 0 to 1. The body's scale stretches y to 0..4
  // and its position moves the plane to x = 9, so a hit at y = 3.5 proves that the scale was
  // applied.
  std::vector<Vector3> quad{{0, 0, -1}, {0, 0, 1}, {0, 1, 1}, {0, 1, -1}};
  std::vector<uint32_t> quadIndices{0, 1, 2, 0, 2, 3};

  QueryScene() {
    floor = AddFloor(world, kFloorLayer);
    tile = world.CreateBody(StandingTile({0, 0, 0}, true, kTileLayer));
    BodyDef w;
    // Centred at y = 1, the wall reaches from y = 0 to 2, so the rays at y = 3.5 pass above it.
    w.halfExtents = {0.5f, 1, 2};
    w.kinematic = true;
    w.layer = kWallLayer;
    w.pose.position = {3, 1, 0};
    wall = world.CreateBody(w);
    BodyDef b;
    b.shape = ShapeType::Sphere;
    b.radius = 0.5f;
    b.layer = kBallLayer;
    b.pose.position = {6, 0.5f, 0};
    ball = world.CreateBody(b);
    BodyDef m;
    m.shape = ShapeType::Mesh;
    m.meshVertices = quad;
    m.meshIndices = quadIndices;
    m.kinematic = true;
    m.layer = kMeshLayer;
    m.scale = {1, 4, 1};
    m.pose.position = {9, 0, 0};
    mesh = world.CreateBody(m);
    BodyDef d;
    d.halfExtents = {0.2f, 0.2f, 0.2f};
    d.kinematic = true;
    // Its left face would be at x = -1.2, ahead of the tile for a ray from kFromLeft. Any query
    // that forgets the enabled flag therefore reports "hidden".
    d.enabled = false;
    d.layer = kWallLayer;
    d.pose.position = {-1, 0.5f, 0};
    hidden = world.CreateBody(d);
    // With no gravity and no velocity, the step leaves the ball at x = 6, where the tables expect
    // it.
    world.Step();
  }

  // A null id gives "nothing", while "?" marks a non-null id that belongs to none of the scene's
  // bodies.
  std::string Name(BodyId id) const {
    if (id == floor) return "floor";
    if (id == tile) return "tile";
    if (id == wall) return "wall";
    if (id == ball) return "ball";
    if (id == mesh) return "mesh";
    if (id == hidden) return "hidden";
    return id.IsNull() ? "nothing" : "?";
  }
  // An empty result also becomes "nothing", so hits and misses are compared through one string.
  std::string Name(const std::optional<RayHit>& hit) const { return hit ? Name(hit->body) : "nothing"; }
};

struct CastCase {
  const char* label;
  Vector3 origin;
  Vector3 direction;
  float length;
  LayerMask mask;
  const char* expected;  // body name, or "nothing"
  float distance;        // expected distance when something is hit
  Vector3 normal;
  // GoogleTest finds this by argument-dependent lookup and prints the label in place of the
  // struct's raw bytes.
  friend void PrintTo(const CastCase& c, std::ostream* os) { *os << c.label; }
};

class RaycastTest : public ::testing::TestWithParam<CastCase> {};

TEST_P(RaycastTest, FindsTheFirstSurfaceOfTheMask) {
  QueryScene s;
  const CastCase& c = GetParam();
  const std::optional<RayHit> hit = s.world.Raycast(c.origin, c.direction, c.length, c.mask);
  ASSERT_EQ(s.Name(hit), c.expected);
  // An expected miss ends here; the distance and normal in such a case are placeholders and are
  // not compared.
  if (!hit) return;
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  EXPECT_LT(glm::length(hit->normal - c.normal), 1e-3f);
  // The direction is normalised before it is scaled, so the case with direction {5, 0, 0} still
  // expects a point 4.5 units away.
  EXPECT_LT(glm::length(hit->point - (c.origin + platform::Normalize(c.direction) * c.distance)), 1e-3f);
}

// Starts to the left of the disabled box, so the rays along +x also check that it is skipped.
const Vector3 kFromLeft{-2, 0.5f, 0};

// From x = -2, the tile's face at -0.05 is 1.95 away, the wall's at 2.5 is 4.5 away and the ball's
// at 5.5 is 7.5 away; a length of 1.9 thus falls just short of the tile. The mesh is hit from both
// sides, and its normal points back towards the ray's origin. A ray that starts inside the tile
// does not report it, and a zero direction is a plain miss.
INSTANTIATE_TEST_SUITE_P(
    Scene, RaycastTest,
    ::testing::Values(
        CastCase{"TriggerFirst", kFromLeft, {1, 0, 0}, 20, kAll, "tile", 1.95f, {-1, 0, 0}},
        CastCase{"TriggerMaskedOut", kFromLeft, {1, 0, 0}, 20, kNoTiles, "wall", 4.5f, {-1, 0, 0}},
        CastCase{"LongDirectionIsNormalised", kFromLeft, {5, 0, 0}, 20, kNoTiles, "wall", 4.5f, {-1, 0, 0}},
        CastCase{"TooShort", kFromLeft, {1, 0, 0}, 1.9f, kAll, "nothing", 0, {}},
        CastCase{"OnlyTheBall", kFromLeft, {1, 0, 0}, 20, LayerMask::Of(kBallLayer), "ball", 7.5f, {-1, 0, 0}},
        CastCase{"DynamicMaskedOut", {4, 0.5f, 0}, {1, 0, 0}, 20, ~LayerMask::Of(kBallLayer), "mesh", 5, {-1, 0, 0}},
        CastCase{"MeshFront", {7, 0.5f, 0}, {1, 0, 0}, 5, LayerMask::Of(kMeshLayer), "mesh", 2, {-1, 0, 0}},
        CastCase{"MeshBack", {11, 0.5f, 0}, {-1, 0, 0}, 5, LayerMask::Of(kMeshLayer), "mesh", 2, {1, 0, 0}},
        CastCase{"MeshScaledUp", {7, 3.5f, 0}, {1, 0, 0}, 5, kAll, "mesh", 2, {-1, 0, 0}},
        CastCase{"MeshMaskedOut", {7, 3.5f, 0}, {1, 0, 0}, 5, ~LayerMask::Of(kMeshLayer), "nothing", 0, {}},
        CastCase{"DownOntoTheFloor", {1, 3, 0}, {0, -1, 0}, 5, kAll, "floor", 3, {0, 1, 0}},
        CastCase{"DownOntoTheTile", {0, 3, 0}, {0, -1, 0}, 5, kAll, "tile", 2, {0, 1, 0}},
        CastCase{"DownPastTheTile", {0, 3, 0}, {0, -1, 0}, 5, kNoTiles, "floor", 3, {0, 1, 0}},
        CastCase{"StartInsideTheTile", {0, 0.5f, 0}, {1, 0, 0}, 2, LayerMask::Of(kTileLayer), "nothing", 0, {}},
        CastCase{"ZeroDirection", kFromLeft, {0, 0, 0}, 20, kAll, "nothing", 0, {}},
        CastCase{"NoLayer", kFromLeft, {1, 0, 0}, 20, LayerMask::None(), "nothing", 0, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Reuses CastCase, but distance is now the travel of the sphere's centre. For a head-on hit that
// is the ray's distance less the radius: 1.95 - 0.25 = 1.7 for the tile.
class SphereCastTest : public ::testing::TestWithParam<CastCase> {};

constexpr float kCastRadius = 0.25f;

TEST_P(SphereCastTest, FindsTheFirstBodyTheSphereMeets) {
  QueryScene s;
  const CastCase& c = GetParam();
  const std::optional<RayHit> hit = s.world.SphereCast(c.origin, kCastRadius, c.direction, c.length, c.mask);
  ASSERT_EQ(s.Name(hit), c.expected);
  if (!hit) return;
  EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
  EXPECT_LT(glm::length(hit->normal - c.normal), 1e-3f);
  // The point lies on the surface, one radius ahead of where the centre stopped.
  const Vector3 centre = c.origin + platform::Normalize(c.direction) * hit->distance;
  // Uses the measured distance, so it checks that point, normal and distance agree with one
  // another. For the tile the centre stops at x = -0.3, and -0.3 + 0.25 gives the face at -0.05.
  EXPECT_LT(glm::length(hit->point - (centre - hit->normal * kCastRadius)), 2e-3f);
}

const Vector3 kInsideTheTile{0.1f, 0.5f, 0};  // the sphere overlaps the tile's right face

INSTANTIATE_TEST_SUITE_P(
    Scene, SphereCastTest,
    ::testing::Values(
        CastCase{"TriggerFirst", kFromLeft, {1, 0, 0}, 20, kAll, "tile", 1.7f, {-1, 0, 0}},
        CastCase{"TriggerMaskedOut", kFromLeft, {1, 0, 0}, 20, kNoTiles, "wall", 4.25f, {-1, 0, 0}},
        CastCase{"TooShort", kFromLeft, {1, 0, 0}, 1.6f, kAll, "nothing", 0, {}},
        CastCase{"MeshFront", {7, 0.5f, 0}, {1, 0, 0}, 5, LayerMask::Of(kMeshLayer), "mesh", 1.75f, {-1, 0, 0}},
        CastCase{"Ball", {4, 0.5f, 0}, {1, 0, 0}, 5, kAll, "ball", 1.25f, {-1, 0, 0}},
        CastCase{"DownOntoTheFloor", {1, 3, 0}, {0, -1, 0}, 5, kAll, "floor", 2.75f, {0, 1, 0}},
        CastCase{"DownPastTheTile", {0, 3, 0}, {0, -1, 0}, 5, kNoTiles, "floor", 2.75f, {0, 1, 0}},
        // Started overlapping the tile: whichever way it moves, the tile is not reported.
        CastCase{"OverlapAtStartMovingOut", kInsideTheTile, {1, 0, 0}, 5, kAll, "wall", 2.15f, {-1, 0, 0}},
        CastCase{"OverlapAtStartMovingIn", kInsideTheTile, {-1, 0, 0}, 1, kAll, "nothing", 0, {}},
        CastCase{"OverlapAtStartMovingUp", kInsideTheTile, {0, 1, 0}, 1, kAll, "nothing", 0, {}},
        CastCase{"OverlapAtStartMovingDown", kInsideTheTile, {0, -1, 0}, 1, kAll, "floor", 0.25f, {0, 1, 0}},
        CastCase{"ZeroLength", kFromLeft, {1, 0, 0}, 0, kAll, "nothing", 0, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SphereCast, NeverReportsWhatItOverlapsAtItsOrigin) {
  QueryScene s;
  const Vector3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, -1, 0}};
  // These origins overlap, in order, the tile, the tile and the floor, the wall, the ball, and the
  // mesh.
  const Vector3 origins[] = {kInsideTheTile, {0, 0.1f, 0}, {2.6f, 0.5f, 0}, {5.6f, 0.5f, 0}, {9.1f, 1, 0}};
  std::vector<BodyId> overlapping;
  for (const Vector3& origin : origins) {
    // The vector is reused, so the query must replace its contents. If it appended, the floor
    // found from the second origin would count against later downward casts that rightly hit it.
    s.world.OverlapSphere(origin, kCastRadius, kAll, overlapping);
    ASSERT_FALSE(overlapping.empty()) << "each origin starts inside something";
    for (const Vector3& direction : directions) {
      const std::optional<RayHit> hit = s.world.SphereCast(origin, kCastRadius, direction, 3, kAll);
      // A miss is acceptable here: the rule under test is just that an overlapped body is not the
      // one reported.
      if (!hit) continue;
      EXPECT_EQ(std::count(overlapping.begin(), overlapping.end(), hit->body), 0)
          << s.Name(hit->body) << " from (" << origin.x << ", " << origin.y << ") along (" << direction.x << ", "
          << direction.y << ", " << direction.z << ")";
    }
  }
}

// One table serves both shapes: a positive radius selects the sphere query, and a radius of 0
// selects the box with its yaw.
struct OverlapCase {
  const char* label;
  Vector3 center;
  float radius;        // sphere when > 0
  Vector3 halfExtents;  // box otherwise
  float yawDegrees;
  LayerMask mask;
  std::vector<const char*> expected;  // sorted by name
  friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.label; }
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, FindsEveryTouchedBodyOfTheMask) {
  QueryScene s;
  const OverlapCase& c = GetParam();
  std::vector<BodyId> found;
  if (c.radius > 0) {
    s.world.OverlapSphere(c.center, c.radius, c.mask, found);
    // CheckSphere has to agree with the list query on whether anything is touched.
    EXPECT_EQ(s.world.CheckSphere(c.center, c.radius, c.mask), !c.expected.empty());
  } else {
    const Quaternion yaw = glm::angleAxis(glm::radians(c.yawDegrees), Vector3(0, 1, 0));
    s.world.OverlapBox(c.center, c.halfExtents, yaw, c.mask, found);
  }
  // The query promises its ids in ascending order. The names are sorted again below, because
  // creation order differs from alphabetical order.
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
  std::vector<std::string> names;
  for (BodyId id : found) names.push_back(s.Name(id));
  std::sort(names.begin(), names.end());
  // Converts the expected names to strings, so that text is compared and not pointers.
  EXPECT_EQ(names, std::vector<std::string>(c.expected.begin(), c.expected.end()));
}

// The sphere at x = 2.4 with radius 0.15 reaches 2.55, just past the wall's face at 2.5. The
// cube's right side is at 2.45, but turned by 45 degrees its corner reaches 2.2 + 0.25 * 1.414,
// about 2.55. The bar spans z from 0.27 to 0.37 and, once turned, from -0.08 to 0.72. The box over
// everything covers x from -2 to 10, which includes the disabled box, yet that is not listed.
INSTANTIATE_TEST_SUITE_P(
    Scene, OverlapTest,
    ::testing::Values(
        OverlapCase{"SphereInTheTile", {0, 0.5f, 0}, 0.3f, {}, 0, kAll, {"tile"}},
        OverlapCase{"SphereTileMaskedOut", {0, 0.5f, 0}, 0.3f, {}, 0, kNoTiles, {}},
        OverlapCase{"SphereOnTileAndFloor", {0, 0.1f, 0}, 0.3f, {}, 0, kAll, {"floor", "tile"}},
        OverlapCase{"SphereFloorOnly", {0, 0.1f, 0}, 0.3f, {}, 0, LayerMask::Of(kFloorLayer), {"floor"}},
        OverlapCase{"SphereInAGap", {1, 0.5f, 0}, 0.3f, {}, 0, kAll, {}},
        OverlapCase{"SphereGrazingTheWall", {2.4f, 0.5f, 0}, 0.15f, {}, 0, kAll, {"wall"}},
        OverlapCase{"SphereOnTheBall", {6.6f, 0.5f, 0}, 0.2f, {}, 0, kAll, {"ball"}},
        OverlapCase{"SphereOnTheMesh", {9.1f, 1, 0}, 0.2f, {}, 0, kAll, {"mesh"}},
        OverlapCase{"SphereWhereTheDisabledBoxIs", {-1, 0.5f, 0}, 0.1f, {}, 0, kAll, {}},
        // A bar beside the tile along x misses it; turned to run along z it crosses it.
        OverlapCase{"BarAlongX", {0, 0.5f, 0.32f}, 0, {0.4f, 0.05f, 0.05f}, 0, kAll, {}},
        OverlapCase{"BarAlongZ", {0, 0.5f, 0.32f}, 0, {0.4f, 0.05f, 0.05f}, 90, kAll, {"tile"}},
        OverlapCase{"BarAlongZTileMaskedOut", {0, 0.5f, 0.32f}, 0, {0.4f, 0.05f, 0.05f}, 90, kNoTiles, {}},
        // A cube short of the wall reaches it once turned by 45 degrees.
        OverlapCase{"CubeShortOfTheWall", {2.2f, 0.5f, 0}, 0, {0.25f, 0.25f, 0.25f}, 0, kAll, {}},
        OverlapCase{"CubeTurnedIntoTheWall", {2.2f, 0.5f, 0}, 0, {0.25f, 0.25f, 0.25f}, 45, kAll, {"wall"}},
        OverlapCase{"BoxOverEverything", {4, 0.5f, 0}, 0, {6, 0.6f, 0.6f}, 0, kAll, {"ball", "floor", "mesh", "tile", "wall"}},
        OverlapCase{"BoxOverEverythingWallsAndTiles", {4, 0.5f, 0}, 0, {6, 0.6f, 0.6f}, 0,
                    LayerMask::Of(kWallLayer) | LayerMask::Of(kTileLayer), {"tile", "wall"}}),
    [](const auto& info) { return std::string(info.param.label); });

// No Step runs between a change and the query after it, so each setter must take effect on queries
// at once.
TEST(Queries, FollowLayerScaleAndEnableChanges) {
  QueryScene s;
  PhysicsWorld& w = s.world;
  // The disabled box comes back into the first ray.
  w.SetEnabled(s.hidden, true);
  EXPECT_EQ(s.Name(w.Raycast(kFromLeft, {1, 0, 0}, 20, kAll)), "hidden");
  // Disabled again, or it would block the rays that follow.
  w.SetEnabled(s.hidden, false);
  // The tile moved to the wall's layer is seen by a wall-only mask.
  w.SetLayer(s.tile, kWallLayer);
  EXPECT_EQ(s.Name(w.Raycast(kFromLeft, {1, 0, 0}, 20, LayerMask::Of(kWallLayer))), "tile");
  w.SetLayer(s.tile, kTileLayer);
  // The wall doubled in x: its face moves from 2.5 to 2.
  w.SetScale(s.wall, {2, 1, 1});
  const std::optional<RayHit> hit = w.Raycast(kFromLeft, {1, 0, 0}, 20, kNoTiles);
  ASSERT_EQ(s.Name(hit), "wall");
  // The half extent grows from 0.5 to 1, so the face is at 3 - 1 = 2, four units from the origin
  // at x = -2.
  EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
  // A freed tile is a solid now, still seen, still on its layer.
  w.SetMode(s.tile, false, false);
  EXPECT_EQ(s.Name(w.Raycast(kFromLeft, {1, 0, 0}, 20, LayerMask::Of(kTileLayer))), "tile");
}

}  // namespace
}  // namespace physics_test
