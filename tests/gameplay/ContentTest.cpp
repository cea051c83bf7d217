// The authored content: every level loads with playable packs, and a broken file is named with
// the field that is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameplayFixture.h"
#include "gameplay/GameContent.h"

namespace gameplaytest {
namespace {

using ContentTest = GameplayTest;

// Templates are kept out of play, so "in play once copied" means active up to the template's root.
bool ActiveWithin(const platform::GameObject& object, const platform::GameObject& root) {
  // The walk climbs from the object to the root and checks the root too, then stops there, because
  // the step after the root yields null. Inactive ancestors above the root therefore don't count.
  // If the root is not an ancestor, the walk runs on to the top of the hierarchy.
  for (const platform::GameObject* o = &object; o != nullptr; o = o == &root ? nullptr : o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

// Walks the content as loaded by Boot, without starting a scene, so the checks see the pack
// templates themselves and not copies in play.
TEST_F(ContentTest, EveryAuthoredLevelHasTwoToFivePlayablePacks) {
  Boot();
  const std::vector<LevelConfig>& levels = assets->ingame.levels;
  ASSERT_FALSE(levels.empty());
  // A set serves twice: insert reports a repeated number through its second value, and the sorted
  // order gives the lowest and highest number at the end.
  std::set<int> numbers;
  for (const LevelConfig& level : levels) {
    SCOPED_TRACE("level " + std::to_string(level.levelNumber));
    EXPECT_TRUE(numbers.insert(level.levelNumber).second) << "level numbers are unique";
    EXPECT_GE(level.listDominoPackTemplate.size(), 2u);
    EXPECT_LE(level.listDominoPackTemplate.size(), 5u);
    EXPECT_LE(level.minDominoFallingForce, level.maxDominoFallingForce);
    for (const auto& pack : level.listDominoPackTemplate) {
      SCOPED_TRACE(pack->name());
      EXPECT_NE(pack->GetComponent<DominoPackController>(), nullptr);
      std::vector<DominoTileController*> tiles;
      pack->GetComponentsInChildren(tiles, true);
      // The list can hold tiles that are switched off within the pack, so the filter asks for at
      // least one that would stand once the pack is copied. The pack is the root here, so its own
      // flag must be on as well.
      EXPECT_GE(std::count_if(tiles.begin(), tiles.end(),
                              [&](DominoTileController* t) { return ActiveWithin(t->gameObject(), *pack); }),
                1);
      // Wiring, tag and layer are checked on every gathered tile, including those the count above
      // left out.
      for (DominoTileController* tile : tiles) {
        EXPECT_TRUE(tile->rigid && tile->boxCollider && tile->meshRenderer) << tile->gameObject().name();
        EXPECT_TRUE(tile->gameObject().CompareTag("Domino")) << tile->gameObject().name();
        EXPECT_EQ(tile->gameObject().layer(), GameLayers::Domino) << tile->gameObject().name();
      }
    }
  }
  // Every level up to the highest is authored, so a player never skips to a cycled one early.
  EXPECT_EQ(*numbers.begin(), 1);
  // With unique numbers that start at 1, the highest equals the count only when there is no gap:
  // 1, 2, 4 has highest 4 but count 3.
  EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()));
}

// One edit to one content file: the value at the pointer is replaced, and the start-up must then
// fail with a message that holds each of the named parts.
struct BrokenCase {
  const char* file;
  // Must point at something the authored file already has; the test asserts this before it writes.
  nlohmann::json::json_pointer where;
  nlohmann::json value;
  std::vector<std::string> named;  // parts the message must hold
};

// Each case breaks a fresh copy of the real content in a single place and tries to create a host
// from it. The host is created directly, since Boot uses the authored folder and asserts success.
TEST_F(ContentTest, ABrokenContentFileIsNamedWithItsField) {
  using ptr = nlohmann::json::json_pointer;
  // The pointers go by position in the authored files, so reordering levels, templates, objects or
  // components there means updating them here. Index 3 is level 4, for example. Where a reference
  // between files breaks, the expected file is the one that holds the reference: an edit to
  // effects.json is reported against scenes/ingame.json.
  const BrokenCase cases[] = {
      {"levels.json", ptr("/levels/0/minDominoFallingForce"), "strong", {"levels.json", "minDominoFallingForce"}},
      {"levels.json", ptr("/levels/1/listDominoPackTemplate/0"), "template:NoSuchPack",
       {"levels.json", "listDominoPackTemplate", "NoSuchPack"}},
      {"levels.json", ptr("/levels/2/listDominoPackTemplate/0"), "template:Marker", {"levels.json", "DominoPackController"}},
      {"environments.json", ptr("/environments/0/environmentType"), "PURPLE", {"environments.json", "environmentType"}},
      {"packs.json", ptr("/templates/0/children/0/components/2/collisionColor"), "reddish",
       {"packs.json", "collisionColor"}},
      {"levels.json", ptr("/levels/3/maxDominoFallingForce"), 40, {"levels.json", "level 4", "minDominoFallingForce"}},
      {"levels.json", ptr("/levels/0/listDominoPackTemplate"), nlohmann::json::array(),
       {"levels.json", "level 1", "listDominoPackTemplate"}},
      {"packs.json", ptr("/templates/0/children/1/position"), {0.02, 0, 4.03},
       {"packs.json", "StraightRow", "Tile1", "Tile2"}},
      {"endless.json", ptr("/forceRange/1"), 100, {"endless.json", "forceRange"}},
      // Numbers with a range are checked where they are read.
      {"characters.json", ptr("/templates/1/components/2/characterPrice"), -5,
       {"characters.json", "CharacterController.characterPrice", "must be at least 0"}},
      // A reference between files is checked when the game starts, not when it is first used.
      {"effects.json", ptr("/templates/0/components"), nlohmann::json::array(),
       {"scenes/ingame.json", "EffectManager.cubeSmokeEffectTemplate", "has no component of the field's type"}},
      {"effects.json", ptr("/templates/1/name"), "Sparkle",
       {"scenes/ingame.json", "EffectManager.coinCollectEffectTemplate", "no object at 'template:CoinSparkle'"}},
      // The scenes and the screens are content too, checked when the game starts.
      {"scenes/ingame.json", ptr("/objects/11/components/2/wallMeshFilter"), "Nowhere",
       {"scenes/ingame.json", "IngameManager", "IngameManager.wallMeshFilter", "no object at 'Nowhere'"}},
      {"scenes/ingame.json", ptr("/objects/7/components/1/type"), "PlayerControler",
       {"scenes/ingame.json", "Player", "unknown component type 'PlayerControler'"}},
      {"scenes/home.json", ptr("/objects/0/components/0/type"), 7, {"scenes/home.json", "HomeManager", "\"type\""}},
      {"screens/ingame.json", ptr("/root/children/0/components/0/levelProgressCountTxt"), "levelProgressSliderImg",
       {"screens/ingame.json", "PlayingViewController.levelProgressCountTxt", "has no component of the field's type"}},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.where.to_string());
    const std::filesystem::path copy = dir.path() / "content";
    // Starts from untouched content each time. Otherwise the break of the previous case would
    // still be there and could be the one reported, and the copy below would fail on files that
    // already exist.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(kContentDir, copy, std::filesystem::copy_options::recursive);
    nlohmann::json json = nlohmann::json::parse(std::ifstream(copy / c.file));
    // Writing through a pointer to a missing key would create that key, so an outdated pointer
    // would add a field instead of breaking one. This stops the test before that happens.
    ASSERT_TRUE(json.contains(c.where));
    json[c.where] = c.value;
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the host reads it.
    std::ofstream(copy / c.file) << json.dump();

    Shutdown();
    app::HostDef def;
    def.contentDir = copy.string();
    def.store = &store;
    auto made = app::Host::Create(def);
    // Has to be an assertion that ends the test, because std::get below throws when the variant
    // holds a host instead of an error.
    ASSERT_TRUE(std::holds_alternative<app::HostError>(made));
    const app::HostError& error = std::get<app::HostError>(made);
    EXPECT_EQ(error.exitCode, 2) << "a content error is the content's fault, not the machine's";
    // The parts are searched for one by one, so the wording and order of the message may change as
    // long as the names stay in it.
    for (const std::string& part : c.named) EXPECT_NE(error.message.find(part), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace gameplaytest
