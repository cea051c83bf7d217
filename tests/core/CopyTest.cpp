/*
 * Checks what Instantiate makes of a template tree: which references follow the copy, when the
 * copy is awoken, and how inactive parts carry over. Templates live outside the active scene and
 * get no lifecycle calls, so the journal stays empty until a copy comes into play. The later tests
 * build copies ahead with ReserveCopies, and Instantiate uses these up before it makes new ones.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace platform;
using namespace coretest;

namespace {

// A component with references inside and outside its own tree, and a list of them.
class Linker : public ComponentT<Linker> {
 public:
  // The fields cover the cases a copy has to tell apart: a reference to an object, one to a
  // component, one that leads out of the tree, a list that mixes both, and a plain value.
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  Ref<GameObject> outside;
  std::vector<Ref<GameObject>> list;
  int value = 0;
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

struct CopyTest : ::testing::Test {
  Journal journal;  // outlives the runtime, which still reports on shutdown
  // Must stay below the journal, as members are destroyed in reverse order of declaration.
  Runtime rt;
};

TEST_F(CopyTest, ReferencesInsideTheTreePointToTheCopyAndOthersStay) {
  GameObject& outside = rt.activeScene().CreateObject("outside");
  GameObject& tmpl = rt.templates().CreateObject("pack");
  GameObject& tile = rt.templates().CreateObject("tile", &tmpl);
  auto& rec = tile.AddComponent<Recorder>(&journal, "tile");
  auto& link = tmpl.AddComponent<Linker>();
  link.target = &tile;
  link.recorder = &rec;
  link.outside = &outside;
  link.list = {&tile, &outside};
  link.value = 7;
  tile.transform().SetLocalPosition({1, 2, 3});
  EXPECT_TRUE(journal.empty()) << "templates are out of play";

  GameObject& copy = rt.Instantiate(tmpl);
  auto* copied = copy.GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  GameObject* copiedTile = copy.Find("tile");
  ASSERT_NE(copiedTile, nullptr);
  // The template's own tile here would mean that every copy acts on the same shared object.
  EXPECT_EQ(copied->target.get(), copiedTile);
  EXPECT_EQ(copied->recorder.get(), copiedTile->GetComponent<Recorder>());
  EXPECT_EQ(copied->outside.get(), &outside);
  ASSERT_EQ(copied->list.size(), 2u);
  // List elements are treated one by one: the first moves to the copied tile, the second keeps its
  // target outside the tree.
  EXPECT_EQ(copied->list[0].get(), copiedTile);
  EXPECT_EQ(copied->list[1].get(), &outside);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copiedTile->transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(link.target.get(), &tile) << "the template keeps its own references";
}

TEST_F(CopyTest, CopyOfActiveTemplateIsAwokenInsideTheCallAndDeactivatingItDisables) {
  GameObject& tmpl = rt.templates().CreateObject("effect");
  tmpl.AddComponent<Recorder>(&journal, "e");
  GameObject& copy = rt.Instantiate(tmpl, Vector3(4, 0, 0), Quaternion(1, 0, 0, 0));
  // Both entries are there before any frame has run. Start is missing because it waits for the
  // next frame.
  EXPECT_EQ(journal, (Journal{"e.Awake", "e.OnEnable"}));
  EXPECT_EQ(copy.transform().position(), Vector3(4, 0, 0));
  copy.SetActive(false);
  EXPECT_EQ(journal.back(), "e.OnDisable");
  rt.Frame(kFrame);
  // Awake, OnEnable and OnDisable make the 3 entries; a Start or an Update in that frame would
  // raise the count.
  EXPECT_EQ(journal.size(), 3u) << "no Start for a copy deactivated before its first update";
}

TEST_F(CopyTest, InactiveChildrenStayInactiveInTheCopy) {
  GameObject& tmpl = rt.templates().CreateObject("t");
  GameObject& hidden = rt.templates().CreateObject("hidden", &tmpl);
  hidden.SetActive(false);
  auto& l = hidden.AddComponent<Linker>();
  GameObject& copy = rt.Instantiate(tmpl);
  // The child keeps its own inactive flag although the copied parent is active, so its Awake is
  // still due and the counter below stays at 0.
  EXPECT_FALSE(copy.Find("hidden")->activeInHierarchy());
  EXPECT_EQ(copy.Find("hidden")->GetComponent<Linker>()->awakeCount, 0);
  EXPECT_EQ(l.awakeCount, 0);
}

TEST_F(CopyTest, CopiesMadeAheadStayOutOfPlayUntilInstantiateTakesThemAndWakeAsFreshCopies) {
  GameObject& outside = rt.activeScene().CreateObject("outside");
  GameObject& tmpl = rt.templates().CreateObject("effect");
  GameObject& part = rt.templates().CreateObject("part", &tmpl);
  tmpl.AddComponent<Recorder>(&journal, "e");
  auto& link = tmpl.AddComponent<Linker>();
  link.target = &part;
  link.outside = &outside;
  // Taken before the reserve is made and already counting "outside", so the checks below measure
  // only what the copies add.
  const size_t roots = rt.activeScene().roots().size();

  rt.ReserveCopies(tmpl, 2);
  EXPECT_EQ(rt.ReservedCopies(tmpl), 2);
  // The frame gives a reserved copy that was wrongly registered for updates the chance to show up
  // in the journal.
  rt.Frame(kFrame);
  EXPECT_TRUE(journal.empty()) << "a copy made ahead is neither awoken nor updated";
  EXPECT_EQ(rt.activeScene().roots().size(), roots) << "nor in the scene";

  GameObject& a = rt.Instantiate(tmpl, Vector3(4, 0, 0), Quaternion(1, 0, 0, 0));
  EXPECT_EQ(rt.ReservedCopies(tmpl), 1);
  EXPECT_EQ(journal, (Journal{"e.Awake", "e.OnEnable"}));
  EXPECT_EQ(a.transform().position(), Vector3(4, 0, 0));
  auto* copied = a.GetComponent<Linker>();
  // References are checked on a reserved copy too: wherever it was kept in the meantime, they must
  // lead to its own part and to the same outside object.
  EXPECT_EQ(copied->target.get(), a.Find("part"));
  EXPECT_EQ(copied->outside.get(), &outside);
  EXPECT_EQ(copied->awakeCount, 1);
  GameObject& b = rt.Instantiate(tmpl);
  GameObject& c = rt.Instantiate(tmpl);
  EXPECT_NE(&a, &b);
  EXPECT_NE(&b, &c);
  EXPECT_EQ(rt.ReservedCopies(tmpl), 0) << "past the reserve a copy is made as usual";
  // All three copies are roots of the active scene, the two from the reserve as well as the one
  // made on demand.
  EXPECT_EQ(rt.activeScene().roots().size(), roots + 3);
}

TEST_F(CopyTest, CopiesMadeAheadServeOnlyTheTemplateTheyWereMadeFrom) {
  GameObject& first = rt.templates().CreateObject("first");
  rt.ReserveCopies(first, 1);
  rt.Destroy(first);
  rt.Frame(kFrame);  // freed: a new template may take its address
  GameObject& second = rt.templates().CreateObject("second");
  // If the reserve were looked up by address alone, a reused address would give 1 here, and
  // Instantiate would hand out a copy of "first".
  EXPECT_EQ(rt.ReservedCopies(second), 0);
  EXPECT_EQ(rt.Instantiate(second).name(), "second");
}

}  // namespace
