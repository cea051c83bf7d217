// Pack layouts checked at load, the levels past the authored ones (made from proven variations of
// the packs, the same for a number every time), and the variations' geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "GameplayFixture.h"
#include "gameplay/ContentChecks.h"
#include "gameplay/EndlessLevels.h"
#include "gameplay/LevelObjectAnimators.h"
#include "gameplay/PackVariant.h"
#include "platform/core/ComponentRegistry.h"
#include "services/PreferenceKey.h"

namespace gameplaytest {
namespace {

class LevelContentTest : public GameplayTest {
 protected:
  platform::GameObject& LoadPack(const nlohmann::json& pack) {
    const std::filesystem::path path = dir.path() / ("pack" + std::to_string(count_++) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read back.
    std::ofstream(path) << nlohmann::json{{"templates", {pack}}}.dump();
    auto loaded = platform::LoadTemplates(path.string(), *rt, assets->registry);
    EXPECT_TRUE(loaded) << loaded.error().message;
    return *loaded->front();
  }
  // Gives each pack a file of its own, and also serves the overlap test as a suffix for template
  // names, so packs loaded into the same runtime do not share a name.
  int count_ = 0;
};

struct OverlapCase {
  const char* what;
  std::vector<nlohmann::json> pieces;
  // Each pair holds the lesser name first, the order in which the test stores what it finds.
  std::set<std::pair<std::string, std::string>> pairs;
};

TEST_F(LevelContentTest, OverlappingTilesAndObstaclesAreFoundByTheirRealFootprint) {
  Boot();
  nlohmann::json turned = Tile("B", 0.2f, 4.15f);
  turned["euler"] = {0, 0, 0};  // thin along x: its 0.5 width now runs along z, into A
  // Tiles are 0.5 wide across x, so centres 0.55 apart leave a gap of 0.05 while 0.3 apart they
  // overlap by 0.2. The turned tile reaches from z 3.9 to 4.4 and so cuts through A at z 4. A tile
  // on a block shares its ground area and is cleared by height alone, and a coin does not count as
  // an overlap.
  const OverlapCase cases[] = {
      {"a row one spacing apart", {Tile("A", 0, 4), Tile("B", 0, 4.5f), Tile("C", 0, 5)}, {}},
      {"two tiles closer than their thickness", {Tile("A", 0, 4), Tile("B", 0, 4.06f)}, {{"A", "B"}}},
      {"side by side with a gap", {Tile("A", 0, 4), Tile("B", 0.55f, 4)}, {}},
      {"side by side, overlapping across", {Tile("A", 0, 4), Tile("B", 0.3f, 4)}, {{"A", "B"}}},
      {"a tile turned into its neighbour", {Tile("A", 0, 4), turned}, {{"A", "B"}}},
      {"a tile inside a block", {Obstacle("O", 0, 6), Tile("T", 0.3f, 6)}, {{"O", "T"}}},
      {"a tile on top of a block", {Obstacle("O", 0, 6), Tile("T", 0, 6, true, 1.0f)}, {}},
      {"a coin over a tile", {Tile("T", 0, 6), Coin("C", 0, 6)}, {}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    platform::GameObject& pack = LoadPack(Pack(std::string("Case") + std::to_string(count_), c.pieces));
    std::set<std::pair<std::string, std::string>> found;
    // The search may report a pair either way round. Sorting the two names makes the result
    // comparable, and the set drops repeats.
    for (const PackOverlap& o : FindPackOverlaps(pack)) found.insert(std::minmax(o.first, o.second));
    EXPECT_EQ(found, c.pairs);
    const platform::Status status = CheckPackLayout(pack, "packs.json");
    EXPECT_EQ(static_cast<bool>(status), c.pairs.empty());
    if (!status) {
      // The message has to lead an author to the spot, so it must hold the file, the pack and both
      // pieces. Each failing case has a single pair, so the first one is enough.
      for (const std::string& part : {std::string("packs.json"), pack.name(), c.pairs.begin()->first, c.pairs.begin()->second})
        EXPECT_NE(status.error().message.find(part), std::string::npos) << status.error().message;
    }
  }
}

TEST_F(LevelContentTest, AVariationIsItsTemplateMirroredTurnedAndSpreadAboutItsMiddle) {
  Boot();
  // The limits differ in size as well as sign. With -1.5 and 1.5, negating both ends could not be
  // told from swapping them.
  nlohmann::json mover = Obstacle("M", 1.0f, 6,
                                  {{{"type", "ObjectMover"}, {"limitLeftXAxis", -1.0}, {"limitRightXAxis", 2.5}}});
  nlohmann::json arm = Obstacle("R", -1.0f, 7, {{{"type", "ObjectRotator"}, {"rotateAngle", 90}}});
  LoadPack(Pack("Base", {Tile("A", 0.5f, 4), Tile("B", 1.0f, 4.5f), Tile("C", 2.0f, 6), mover, arm}));
  // Collects tiles in child order and passes over the obstacles, so index i means the same tile in
  // the template and in a variation.
  auto tiles = [](const platform::GameObject& pack) {
    std::vector<Vector3> out;
    for (const auto& child : pack.children())
      if (child->GetComponent<DominoTileController>()) out.push_back(child->transform().localPosition());
    return out;
  };
  platform::GameObject* base = platform::FindTemplate(*rt, "Base");
  const std::vector<Vector3> original = tiles(*base);
  // The mean depth of the three tiles, 14.5 / 3 or about 4.83. The obstacles at depths 6 and 7 do
  // not shift it.
  const float middleZ = (4 + 4.5f + 6) / 3;

  struct VariantCase {
    PackVariantDef def;
    float scale;
  };
  // The definition gives the template, whether it is mirrored, the spacing in percent and the turn
  // in degrees. The scale is what the spacing should do to distances, so 120 becomes 1.2, while
  // mirroring and turning leave distances alone.
  for (const VariantCase& c : {VariantCase{{"Base", true, 100, 0}, 1.0f}, VariantCase{{"Base", false, 100, 15}, 1.0f},
                               VariantCase{{"Base", true, 120, -10}, 1.2f}}) {
    SCOPED_TRACE(c.def.Name());
    platform::GameObject* made = FindOrMakePackVariant(*rt, c.def);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), c.def.Name());
    // Asking again must return the same object, not a second copy of it.
    EXPECT_EQ(FindOrMakePackVariant(*rt, c.def), made) << "made once";
    const std::vector<Vector3> laid = tiles(*made);
    ASSERT_EQ(laid.size(), original.size());
    // Distances between tiles scale with the spacing alone.
    for (size_t i = 0; i < laid.size(); ++i)
      for (size_t j = i + 1; j < laid.size(); ++j)
        EXPECT_NEAR(glm::distance(laid[i], laid[j]), c.scale * glm::distance(original[i], original[j]), 1e-4f);
    // The pivot is the layout's centre line at the tiles' mean depth, where the piece aims.
    const Vector3 pivot(0, 0, middleZ);
    // Equal distances among the tiles would also hold if the whole layout had been moved
    // elsewhere. Measuring from the pivot as well rules that out.
    for (size_t i = 0; i < laid.size(); ++i)
      EXPECT_NEAR(glm::distance(laid[i], pivot), c.scale * glm::distance(original[i], pivot), 1e-4f);
    // Spreading and turning must not push pieces into one another, so each overlap counts as a
    // failure of its own.
    for (const PackOverlap& o : FindPackOverlaps(*made)) ADD_FAILURE() << o.first << " overlaps " << o.second;
    EXPECT_EQ(tiles(*base), original) << "the template itself is untouched";
  }
  // Mirrored as authored otherwise: x changes sign, a slider heads for the mirror of its first end,
  // an arm turns the other way.
  platform::GameObject* mirrored = FindOrMakePackVariant(*rt, {"Base", true, 100, 0});
  ASSERT_NE(mirrored, nullptr);
  // With the spacing at 100 and no turn, mirroring is the only change, so the coordinates can be
  // compared directly.
  for (size_t i = 0; i < original.size(); ++i) {
    EXPECT_NEAR(tiles(*mirrored)[i].x, -original[i].x, 1e-5f);
    EXPECT_NEAR(tiles(*mirrored)[i].z, original[i].z, 1e-5f);
  }
  const auto* slider = mirrored->Find("M")->GetComponent<ObjectMover>();
  // Each limit is negated in place and the two are not swapped. The left limit thus becomes the
  // larger number, 1 against -2.5, and the slider keeps the order of its ends.
  EXPECT_FLOAT_EQ(slider->limitLeftXAxis, 1.0f);
  EXPECT_FLOAT_EQ(slider->limitRightXAxis, -2.5f);
  EXPECT_FLOAT_EQ(mirrored->Find("R")->GetComponent<ObjectRotator>()->rotateAngle, -90.0f);
  EXPECT_EQ(FindOrMakePackVariant(*rt, {"Base", false, 100, 7}), nullptr) << "turns come in steps of 5 degrees";
  // A template that does not exist gives null, as an unsupported turn does, so callers have to
  // check the result.
  EXPECT_EQ(FindOrMakePackVariant(*rt, {"NoSuchPack", true, 100, 0}), nullptr);
}

// What a generated level is made of, for comparing two runs.
struct Made {
  float minForce, maxForce;
  std::vector<std::string> packs;
  float top[4], bottom[4];
  // The colours are plain arrays, where == would compare addresses, so they are compared element
  // by element. Floats are compared exactly, because the same level number must give identical
  // values.
  bool operator==(const Made& o) const {
    return minForce == o.minForce && maxForce == o.maxForce && packs == o.packs &&
           std::equal(top, top + 4, o.top) && std::equal(bottom, bottom + 4, o.bottom);
  }
};

TEST_F(LevelContentTest, LevelsPastTheLastAuthoredOneAreMadeFromProvenVariationsTheSameEachTime) {
  auto generate = [&](int from, int to) {
    // Each call boots the game anew, so a later run cannot simply find what an earlier one left
    // behind.
    Boot();
    std::vector<Made> out;
    int last = 0;
    for (const LevelConfig& l : assets->ingame.levels) last = std::max(last, l.levelNumber);
    for (int n = from; n <= to; ++n) {
      // The last argument is the distance past the authored levels: with 40 as the last of them,
      // level 41 passes 1.
      const LevelConfig l = assets->ingame.endless.Generate(*rt, n, n - last);
      Made m{l.minDominoFallingForce, l.maxDominoFallingForce, {}, {}, {}};
      const platform::Color top = l.backgroundTopColor, bottom = l.backgroundBottomColor;
      const float tops[4] = {top.r, top.g, top.b, top.a}, bottoms[4] = {bottom.r, bottom.g, bottom.b, bottom.a};
      std::copy(tops, tops + 4, m.top);
      std::copy(bottoms, bottoms + 4, m.bottom);
      for (const auto& t : l.listDominoPackTemplate) m.packs.push_back(t->name());
      out.push_back(m);
    }
    return std::make_pair(out, last);
  };
  const auto [first, last] = generate(41, 130);
  // The level numbers from 41 on rely on this. If levels are authored beyond 40, the test stops
  // here and its numbers have to move along.
  ASSERT_EQ(last, 40);
  ASSERT_FALSE(assets->ingame.endless.variants().empty()) << "content/endless.json holds the proven variations";
  std::set<std::string> proven;
  for (const ProvenVariant& v : assets->ingame.endless.variants()) proven.insert(v.def.Name());

  float lastMin = 0;
  size_t lastCount = 0;
  std::set<std::vector<std::string>> distinct;
  for (size_t i = 0; i < first.size(); ++i) {
    const Made& m = first[i];
    SCOPED_TRACE("level " + std::to_string(41 + i));
    EXPECT_GE(m.minForce, EndlessSchedule::kFirstMinForce);
    EXPECT_LE(m.maxForce, EndlessSchedule::kMinForceCap + EndlessSchedule::kForceSpread) << "capped";
    EXPECT_GE(m.minForce, lastMin) << "the force only rises";
    // The first generated level is number 1 of the schedule, hence the index plus one.
    EXPECT_EQ(m.packs.size(), static_cast<size_t>(EndlessSchedule::PackCount(static_cast<int>(i) + 1)));
    EXPECT_GE(m.packs.size(), lastCount) << "the pack count only rises";
    EXPECT_LE(m.packs.size(), 5u);
    lastMin = m.minForce;
    lastCount = m.packs.size();
    std::set<std::string> bases;
    for (const std::string& name : m.packs) {
      EXPECT_TRUE(proven.count(name)) << name << " is a proven variation";
      // A variation's name starts with its template's name, followed by '~'. The insertion reports
      // false when that template is already in the level under another variation.
      EXPECT_TRUE(bases.insert(name.substr(0, name.find('~'))).second) << "one variation of a template per level";
    }
    distinct.insert(m.packs);
  }
  // Ninety levels are made and more than 81 must differ. Packs are compared in order, so the same
  // packs in another order count as a different level.
  EXPECT_GT(distinct.size(), first.size() * 9 / 10) << "levels differ from one another";
  // A fresh run, asking in another order, makes the same levels.
  const auto [again, lastAgain] = generate(41, 130);
  EXPECT_EQ(again, first);
  // Level 97 is made alone, without the levels before it. It must equal entry 56 of the first run,
  // so a level may depend on its number but not on what was generated earlier.
  const auto [single, lastSingle] = generate(97, 97);
  EXPECT_EQ(single.front(), first[97 - 41]);
}

TEST_F(LevelContentTest, TheSessionPlaysAGeneratedLevelPastTheLastAuthoredOne) {
  Boot();
  const int saved = 41;
  // Generated here first as the yardstick. The comparison below works because the session gets the
  // same result for the same number.
  const LevelConfig expected = assets->ingame.endless.Generate(*rt, saved, 1);
  ASSERT_FALSE(expected.listDominoPackTemplate.empty());
  store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, saved);
  StartIngame();
  rt->Frame(k60);
  EXPECT_EQ(session().PlayedLevel(), saved);
  // The level gives a range for the force and the session settles on a value within it, so the
  // bounds are checked and not one number.
  EXPECT_GE(session().DominoFallingForce(), expected.minDominoFallingForce);
  EXPECT_LE(session().DominoFallingForce(), expected.maxDominoFallingForce);
  std::multiset<std::string> wanted, built;
  for (const auto& t : expected.listDominoPackTemplate) wanted.insert(t->name());
  for (const auto& root : rt->activeScene().roots())
    if (root->GetComponent<DominoPackController>()) built.insert(root->name());
  EXPECT_EQ(built, wanted);
  session().CompletedLevel();
  EXPECT_EQ(store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, -1), saved + 1);
}

struct TableCase {
  const char* what;
  std::string text;
  // A piece of text the error message must contain, so the author learns which entry or field is
  // wrong.
  const char* named;  // nullptr: loads
};

TEST_F(LevelContentTest, TheProofTableIsCheckedWhereItIsRead) {
  // Each bad row breaks one rule. A lower bound of 84 is accepted and 90 is not, since the proofs
  // have to reach down to the weakest force a generated level can use. An empty list of variations
  // is not what fails that row, as its message must name forceRange.
  const TableCase cases[] = {
      {"a good table", R"({"forceRange": [84, 122], "variants": [{"template": "Fan", "clearShare": 0.2}]})", nullptr},
      {"not the table's shape", R"({"variant": []})", "expected"},
      {"a force range short of the generated levels'", R"({"forceRange": [90, 122], "variants": []})", "forceRange"},
      {"a turn off the table", R"({"forceRange": [84, 122], "variants": [{"template": "Fan", "rotation": 7, "clearShare": 0.2}]})",
       "variants[0]"},
      {"a variation no launch cleared", R"({"forceRange": [84, 122], "variants": [{"template": "Fan", "clearShare": 0}]})",
       "clearShare"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = dir.path() / "endless.json";
    // Every case overwrites the same file, and the temporary stream closes here, before the table
    // is loaded.
    std::ofstream(file) << c.text;
    const auto loaded = EndlessLevels::Load(file.string());
    if (c.named == nullptr) {
      ASSERT_TRUE(loaded) << loaded.error().message;
      EXPECT_EQ(loaded->variants().size(), 1u);
    } else {
      ASSERT_FALSE(loaded);
      EXPECT_NE(loaded.error().message.find(c.named), std::string::npos) << loaded.error().message;
      EXPECT_NE(loaded.error().message.find("endless.json"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace gameplaytest
