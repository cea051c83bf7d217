/*
 * Pins down the order of the calls a component gets from creation to destruction. The tests change
 * activity, hierarchy or scene, run frames with rt.Frame and compare the journal written by the
 * Recorders with the calls they expect. Some calls happen inside AddComponent, SetActive or
 * Destroy, while Start and Update wait for a frame, so the place of each rt.Frame in a test
 * matters. Comparing the whole journal also catches surplus calls, which a look at the last entry
 * would miss.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"

using namespace platform;
using namespace coretest;

namespace {

struct LifecycleTest : ::testing::Test {
  Journal journal;  // outlives the runtime, which still reports on shutdown
  Runtime rt;
  // Makes the object in the active scene, as a root when no parent is given, so components added
  // to it come into play at once.
  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    return rt.activeScene().CreateObject(name, parent);
  }
};

TEST_F(LifecycleTest, ActiveObjectRunsAwakeEnableStartUpdateInOrder) {
  GameObject& o = Make("a");
  o.AddComponent<Recorder>(&journal, "a");
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
  rt.Frame(kFrame);
  rt.Frame(kFrame);
  // Start comes once, ahead of the first Update and in the same frame, so two frames give one
  // Start and two Updates.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectIsAwokenOnFirstActivationOnly) {
  GameObject& o = Make("a");
  o.SetActive(false);
  o.AddComponent<Recorder>(&journal, "a");
  rt.Frame(kFrame);
  EXPECT_TRUE(journal.empty());
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  // The first activation brings the delayed Awake together with OnEnable; the second brings
  // OnEnable alone.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
  rt.Frame(kFrame);
  EXPECT_EQ(journal.back(), "a.Update");
}

TEST_F(LifecycleTest, StartRunsOnlyIfActiveBeforeAnUpdate) {
  GameObject& o = Make("a");
  o.AddComponent<Recorder>(&journal, "a");
  o.SetActive(false);
  rt.Frame(kFrame);
  // The object was switched off before any frame ran, so its Start is still owed. It is made up
  // for in the first frame that finds the object active, after a second OnEnable.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  o.SetActive(true);
  rt.Frame(kFrame);
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, ActivityIsInheritedFromAncestors) {
  GameObject& parent = Make("p");
  GameObject& child = Make("c", &parent);
  child.AddComponent<Recorder>(&journal, "c");
  parent.SetActive(false);
  // Switching off the parent reaches the child's components but leaves the child's own flag alone.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(journal.back(), "c.OnDisable");
  child.SetActive(false);
  // The child's own flag is false now, so switching the parent on must not enable it; the last
  // entry is still the OnDisable from before.
  parent.SetActive(true);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_EQ(journal.back(), "c.OnDisable");
  child.SetActive(true);
  EXPECT_EQ(journal.back(), "c.OnEnable");
}

TEST_F(LifecycleTest, ObjectDestroyedDuringItsOwnAwakeGetsNoFurtherCall) {
  // Built as a scene would build it: objects first, the awakening once the scene goes live.
  rt.scenes().Register("S", [this](Scene& s) {
    GameObject& hub = s.CreateObject("hub");
    auto& first = hub.AddComponent<Recorder>(&journal, "first");
    hub.AddComponent<Recorder>(&journal, "second");
    // The hub goes while its components are being awoken. "first" was never enabled, so it gets
    // OnDestroy without OnDisable; "second" had no Awake yet and gets no call at all.
    first.onAwake = [this](Recorder& r) { rt.Destroy(r.gameObject()); };
    s.CreateObject("other").AddComponent<Recorder>(&journal, "other");
  });
  rt.StartScene("S");
  rt.Frame(kFrame);
  EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnDestroy", "other.Awake", "other.OnEnable", "other.Start",
                              "other.Update"}));
  EXPECT_EQ(rt.activeScene().Find("hub"), nullptr);
}

TEST_F(LifecycleTest, ImmediateDestructionEndsTheTreeInTheCall) {
  GameObject& parent = Make("p");
  GameObject& child = Make("c", &parent);
  parent.AddComponent<Recorder>(&journal, "p");
  child.AddComponent<Recorder>(&journal, "c");
  Ref<GameObject> childRef(&child);
  Ref<GameObject> parentRef(&parent);
  Make("killer").AddComponent<Recorder>().onUpdate = [&](Recorder&) {
    // The Ref turns false once the parent is destroyed, so the later frames do not destroy it
    // again.
    if (parentRef) rt.Destroy(*parentRef);
  };
  rt.Frame(kFrame);
  // Killer updates after parent and child were registered; they update once, then are gone.
  journal.clear();
  rt.Frame(kFrame);
  // Only the parent was passed to Destroy; the reference to the child is cleared along with it.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(rt.activeScene().Find("p"), nullptr);
  rt.Frame(kFrame);
  // The journal was cleared after the first frame, so an Update entry here would come from a
  // destroyed object still on the update list.
  for (const auto& e : journal) EXPECT_EQ(e.find("Update"), std::string::npos) << e;
}

// Made and destroyed in one frame after its starts ran (found by the soak, after some 50 000 frames
// of play): the object is freed at the frame's end and the next frame's starts must not read it.
struct MakesAndDestroys : ComponentT<MakesAndDestroys> {
  Journal* journal = nullptr;
  bool destroyComponentOnly = false;
  void Update() override {
    // Updates run after the starts of the frame, so the new Recorder would get its Start in the
    // next frame if it were not destroyed here first.
    GameObject& made = gameObject().scene().CreateObject("made");
    Recorder& recorder = made.AddComponent<Recorder>(journal, "made");
    // Either the component alone is destroyed, and the object "made" stays behind without it, or
    // the whole object. Both must take the Recorder off the pending starts.
    if (destroyComponentOnly) {
      runtime().Destroy(recorder);
    } else {
      runtime().Destroy(made);
    }
  }
};

TEST_F(LifecycleTest, AnObjectMadeAndDestroyedAfterTheStartsIsNeverStarted) {
  for (bool componentOnly : {false, true}) {
    SCOPED_TRACE(componentOnly ? "the component destroyed" : "the object destroyed");
    journal.clear();
    GameObject& maker = Make("maker");
    maker.AddComponent<MakesAndDestroys>().journal = &journal;
    maker.GetComponent<MakesAndDestroys>()->destroyComponentOnly = componentOnly;
    // More than one frame is needed, because a start left over from one frame would only show up
    // in the next.
    for (int i = 0; i < 4; ++i) rt.Frame(kFrame);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "made.Start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "made.OnDestroy"), 4) << "one a frame";
    // Without this the maker would go on making objects in the second pass and spoil its count.
    rt.Destroy(maker);
  }
}

TEST_F(LifecycleTest, DestroyCallsDisableThenDestroyOnEveryComponent) {
  GameObject& parent = Make("p");
  parent.AddComponent<Recorder>(&journal, "p");
  Make("c", &parent).AddComponent<Recorder>(&journal, "c");
  journal.clear();
  rt.Destroy(parent);
  // Destroy goes over the tree twice, parent before child each time: every component is disabled
  // before the first OnDestroy, so no OnDestroy meets a part of the tree that is still enabled.
  EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, GatheringSkipsInactiveDescendantsUnlessAsked) {
  GameObject& root = Make("root");
  GameObject& a = Make("a", &root);
  GameObject& b = Make("b", &root);
  a.AddComponent<Recorder>();
  b.AddComponent<Recorder>();
  b.SetActive(false);
  std::vector<Recorder*> found;
  root.GetComponentsInChildren(found);
  // root has no Recorder of its own and b is inactive, which leaves the one on a.
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  root.GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(LifecycleTest, RefComparesEqualToNoneOnceTargetIsDestroyed) {
  GameObject& o = Make("a");
  auto& r = o.AddComponent<Recorder>();
  Ref<Recorder> ref(&r);
  EXPECT_TRUE(ref);
  rt.Destroy(o);
  // No frame has run since Destroy: the reference is cleared within the call, even if the memory
  // is freed later.
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(LifecycleTest, UpdatesRunInStableRegistrationOrder) {
  Journal& order = journal;
  for (const char* name : {"x", "y", "z"}) Make(name).AddComponent<Recorder>(&order, name);
  // This frame runs the three Starts, so after the clear the journal can hold nothing but updates.
  rt.Frame(kFrame);
  rt.Destroy(*rt.activeScene().Find("y"));
  order.clear();
  rt.Frame(kFrame);
  EXPECT_EQ(order, (Journal{"x.Update", "z.Update"}));
}

}  // namespace
