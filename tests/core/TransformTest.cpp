/*
 * Checks how transforms combine through their parents, how moves are reported to watchers, and how
 * reparenting, sibling order and rotations behave. Objects are made in the active scene of a
 * Runtime that each test gets anew. Positions and directions are compared with a tolerance because
 * they pass through rotation arithmetic.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Recorder.h"
#include "platform/core/MovedTransforms.h"

using namespace platform;

namespace {

// Each component is compared on its own and must differ by less than eps, so one axis out of
// tolerance is enough to fail.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

struct TransformTest : ::testing::Test {
  Runtime rt;
  // Without a parent the object becomes a root of the active scene. The scene keeps the object, so
  // tests hold only a reference.
  GameObject& Make(const char* name, GameObject* parent = nullptr) { return rt.activeScene().CreateObject(name, parent); }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  GameObject& parent = Make("p");
  GameObject& child = Make("c", &parent);
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  child.transform().SetLocalPosition({0, 0, 1});
  // A yaw of 90 degrees turns the child's local +z into +x, so (0,0,1) becomes (1,0,0), and adding
  // the parent's (10,0,0) gives (11,0,0).
  EXPECT_TRUE(Near(child.transform().position(), {11, 0, 0}));
  const uint32_t before = child.transform().version();
  parent.transform().SetLocalPosition({0, 0, 0});
  EXPECT_GT(child.transform().version(), before) << "a parent's move changes the child's world pose";
  EXPECT_TRUE(Near(child.transform().position(), {1, 0, 0}));
}

TEST_F(TransformTest, MovedListHoldsWatchedTransformsThatChangedOnceEach) {
  GameObject& parent = Make("p");
  GameObject& child = Make("c", &parent);
  GameObject& still = Make("s");
  GameObject& unwatched = Make("u");
  MovedTransforms moved;
  for (GameObject* o : {&parent, &child, &still}) moved.Watch(o->transform());
  moved.Watch(child.transform());  // a second watcher of the same transform (two colliders)
  unwatched.transform().SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(moved.moved().empty()) << "only watched transforms are listed";

  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  // The comparison includes order: the parent comes before the child it moved, and still is absent
  // because nothing moved it.
  EXPECT_EQ(moved.moved(), (std::vector<Transform*>{&parent.transform(), &child.transform()}))
      << "the parent once for two moves, and the child it carried";
  moved.Clear();
  EXPECT_TRUE(moved.moved().empty());

  child.transform().SetLocalPosition({0, 1, 0});
  // Watches are counted per transform. The child was watched twice, so it takes two calls to
  // Unwatch before it leaves the list.
  moved.Unwatch(child.transform());
  EXPECT_EQ(moved.moved().size(), 1u) << "still watched by the second watcher";
  moved.Unwatch(child.transform());
  EXPECT_TRUE(moved.moved().empty()) << "unwatched: taken off the list";

  // The move puts still on the list first. Without it, the empty list after the destroy would
  // prove nothing.
  still.transform().SetLocalPosition({0, 0, 1});
  rt.Destroy(still);
  rt.Frame(1.0 / 60);  // destroyed objects keep their memory until the frame ends
  EXPECT_TRUE(moved.moved().empty()) << "a destroyed transform leaves the list";
  moved.Unwatch(parent.transform());
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPose) {
  GameObject& parent = Make("p");
  parent.transform().SetLocalPosition({5, 0, 0});
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  a.transform().SetLocalPosition({1, 1, 1});
  b.transform().SetLocalPosition({1, 1, 1});
  // Keeping the world pose rewrites the local position to (1-5, 1, 1) = (-4, 1, 1). Keeping the
  // local pose, as for b, lets the world position shift to (5+1, 1, 1) = (6, 1, 1).
  a.transform().SetParent(&parent.transform(), true);
  b.transform().SetParent(&parent.transform(), false);
  EXPECT_TRUE(Near(a.transform().position(), {1, 1, 1}));
  EXPECT_TRUE(Near(a.transform().localPosition(), {-4, 1, 1}));
  EXPECT_TRUE(Near(b.transform().position(), {6, 1, 1}));
}

TEST_F(TransformTest, SiblingOrderFirstLastAndIndex) {
  GameObject& root = Make("root");
  GameObject& a = Make("a", &root);
  GameObject& b = Make("b", &root);
  GameObject& c = Make("c", &root);
  // The order goes from a,b,c to c,a,b here, back to a,b,c with SetAsLastSibling, and then to
  // b,a,c when b takes index 0. The siblings that were not moved keep their relative order.
  c.transform().SetAsFirstSibling();
  EXPECT_EQ(root.transform().GetChild(0).gameObject().name(), "c");
  c.transform().SetAsLastSibling();
  b.transform().SetSiblingIndex(0);
  EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
  EXPECT_EQ(a.transform().GetSiblingIndex(), 1);
  EXPECT_EQ(c.transform().GetSiblingIndex(), 2);
}

TEST_F(TransformTest, EulerAnglesFollowZxyOrderInDegrees) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  };
  const Case cases[] = {{{0, 90, 0}, {1, 0, 0}}, {{0, 180, 0}, {0, 0, -1}}, {{-90, 0, 0}, {0, 1, 0}},
                        {{0, 270, 0}, {-1, 0, 0}}};
  GameObject& o = Make("o");
  for (const Case& c : cases) {
    o.transform().SetEulerAngles(c.euler);
    EXPECT_TRUE(Near(o.transform().forward(), c.forward)) << c.euler.x << "," << c.euler.y;
    // Different angles can describe one rotation, above all at a pitch of -90 where yaw and roll
    // turn about the same axis. The loop therefore compares the direction they give, not the
    // angles.
    const Vector3 back = o.transform().eulerAngles();
    o.transform().SetEulerAngles(back);
    EXPECT_TRUE(Near(o.transform().forward(), c.forward)) << "read back and set again";
  }
  // With all three angles non-zero, a wrong order of axes would show. The pitch is far from 90
  // degrees, so the same three numbers must come back.
  o.transform().SetEulerAngles({10, 20, 30});
  EXPECT_TRUE(Near(o.transform().eulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST_F(TransformTest, RotateAboutOwnAxisAndFaceDirection) {
  GameObject& o = Make("o");
  o.transform().SetForward({1, 0, 0});
  EXPECT_TRUE(Near(o.transform().forward(), {1, 0, 0}));
  // A yaw of +90 takes +z to +x, so -90 takes the current +x forward back to +z.
  o.transform().Rotate({0, 1, 0}, -90, Space::Self);
  EXPECT_TRUE(Near(o.transform().forward(), {0, 0, 1}));
  o.transform().SetForward({0, 0, 0});
  EXPECT_TRUE(Near(o.transform().forward(), {0, 0, 1})) << "a zero direction leaves the rotation";
}

}  // namespace
