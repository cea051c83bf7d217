// The character scene with the authored characters (Pebble free, Cubby 200, Dotty 300, ... in that
// order): ownership at the first visit, the unlock and select buttons, purchases, the cells kept
// across visits, the turning stand and the snapping list.
#include <cmath>

#include "SelectionFixture.h"
#include "services/PreferenceKey.h"

namespace selectiontest {
namespace {

using Result = platform::ui::UiSystem::ClickResult;

TEST_F(SelectionTest, FirstVisitStoresOwnershipOnceAndNeverOverwritesIt) {
  store.SetInt("Dotty", 1);   // bought in an earlier run
  store.SetInt("Conehead", 7);  // not 1: locked, and left as it is
  Boot();
  Enter("Character");
  EXPECT_EQ(store.GetInt("Pebble", -1), 1);
  EXPECT_EQ(store.GetInt("Cubby", -1), 0);
  EXPECT_EQ(store.GetInt("Dotty", -1), 1);
  EXPECT_EQ(store.GetInt("Conehead", -1), 7);
  EXPECT_EQ(store.GetInt("Gemma", -1), 0);
  const auto covers = Covers();
  ASSERT_EQ(covers.size(), 8u);
  EXPECT_EQ(covers[0], std::make_pair(std::string("Pebble"), false));
  EXPECT_EQ(covers[1], std::make_pair(std::string("Cubby"), true));
  EXPECT_EQ(covers[2], std::make_pair(std::string("Dotty"), false)) << "any stored value but 0 uncovers";
  EXPECT_EQ(covers[3], std::make_pair(std::string("Conehead"), false));
  // Conehead's 7 uncovers its cell, yet it is not owned: neither buy nor select is offered.
  coins().AddTotalCoins(10000);
  ASSERT_EQ(ChooseCell("Conehead"), Result::Clicked);
  EXPECT_FALSE(CharacterState()["selectBtn"]);

  store.SetInt("Pebble", 0);
  Travel("Home");
  Travel("Character");
  EXPECT_EQ(store.GetInt("Pebble", -1), 0) << "a later set-up leaves a stored value alone, even for a free character";
}

TEST_F(SelectionTest, TheButtonsFollowOwnershipAndTheBalance) {
  struct Case {
    int balance;
    const char* character;
    bool unlock, select;
    const char* price;
  };
  const Case cases[] = {
      {200, "Cubby", true, false, "200"},   // exactly the price
      {199, "Cubby", false, false, nullptr},  // one coin short: neither
      {0, "Pebble", false, true, nullptr},    // owned
      {5000, "Pebble", false, true, nullptr},
  };
  Boot();
  Enter("Character");
  for (const Case& c : cases) {
    coins().SetTotalCoins(c.balance);
    ASSERT_EQ(ChooseCell(c.character), Result::Clicked) << c.character;
    const nlohmann::json s = CharacterState();
    EXPECT_EQ(s["current"], c.character);
    EXPECT_EQ(s["unlockBtn"], c.unlock) << c.balance << " " << c.character;
    EXPECT_EQ(s["selectBtn"], c.select) << c.balance << " " << c.character;
    if (c.price) {
      EXPECT_EQ(s["unlockPrice"], c.price);
    }
    // Exactly one cell carries the white frame of the chosen one.
    int white = 0;
    for (const auto& cell : s["cells"]) white += cell["selected"].get<bool>() ? 1 : 0;
    EXPECT_EQ(white, 1);
  }
}

TEST_F(SelectionTest, BuyingWithExactlyThePriceSpendsAtOnceAndOnlyOnce) {
  Boot();
  store.SetInt(CoinManager::PPK_TOTALCOINS, 200);
  Enter("Character");
  ASSERT_EQ(ChooseCell("Cubby"), Result::Clicked);
  ASSERT_EQ(Click("unlockBtn"), Result::Clicked);
  // The store holds the new truth in the frame of the click; the label counts down to it.
  EXPECT_EQ(store.GetInt(CoinManager::PPK_TOTALCOINS, -1), 0);
  EXPECT_EQ(store.GetInt("Cubby", -1), 1);
  EXPECT_EQ(coins().TotalCoins(), 200) << "the count starts after 0.2 s";
  nlohmann::json s = CharacterState();
  EXPECT_FALSE(s["unlockBtn"]);
  EXPECT_TRUE(s["selectBtn"]);
  EXPECT_FALSE(s["cells"][1]["locked"]);
  // A second press reaching the handler (a script, the same frame) buys nothing more.
  screen().UnlockBtn();
  EXPECT_EQ(store.GetInt(CoinManager::PPK_TOTALCOINS, -1), 0);
  // Nor does a press for a character the balance does not cover.
  ASSERT_EQ(ChooseCell("Dotty"), Result::Clicked);
  screen().UnlockBtn();
  EXPECT_EQ(store.GetInt("Dotty", -1), 0);
  EXPECT_EQ(coins().StoredTotalCoins(), 0);
  Frames(60);
  EXPECT_EQ(coins().TotalCoins(), 0);
  EXPECT_EQ(Shown("totalCoinsTxt"), "0");
}

TEST_F(SelectionTest, SelectingStoresTheSequenceNumberAndReturnsHome) {
  store.SetInt("Dotty", 1);
  Boot();
  Enter("Character");
  ASSERT_EQ(ChooseCell("Dotty"), Result::Clicked);
  ASSERT_EQ(Click("selectBtn"), Result::Clicked);
  EXPECT_EQ(store.GetInt(PreferenceKey::SELECTED_CHARACTER_PPK, -1), 2);
  Frames(16);
  EXPECT_EQ(rt->scenes().ActiveSceneName(), "Loading") << "after 0.25 s";
  // The back button leaves the selection as it is; a locked character cannot be selected.
  Travel("Character");
  EXPECT_EQ(CharacterState()["current"], "Dotty") << "the scene opens on the selection";
  ASSERT_EQ(ChooseCell("Gemma"), Result::Clicked);
  screen().SelectBtn();
  ASSERT_EQ(Click("backBtn"), Result::Clicked);
  EXPECT_EQ(store.GetInt(PreferenceKey::SELECTED_CHARACTER_PPK, -1), 2);
}

TEST_F(SelectionTest, AStoredIndexPastTheListOpensOnTheLastAndStaysStored) {
  store.SetInt(PreferenceKey::SELECTED_CHARACTER_PPK, 7);
  Boot();
  assets->hub.characterControls.resize(5);
  Enter("Character");
  EXPECT_EQ(CharacterState()["current"], "Ringo");
  ASSERT_EQ(stand().listCharacterControl.size(), 5u);
  EXPECT_TRUE(stand().listCharacterControl[4]->gameObject().activeSelf());
  EXPECT_EQ(store.GetInt(PreferenceKey::SELECTED_CHARACTER_PPK, -1), 7);
  store.SetInt(PreferenceKey::SELECTED_CHARACTER_PPK, -3);
  Travel("Character");
  EXPECT_EQ(CharacterState()["current"], "Pebble") << "below the list: the first";
}

TEST_F(SelectionTest, CharactersOfOneNameShareACellAndBothStand) {
  Boot();
  // A second character named Cubby, drawn as Dotty.
  platform::GameObject& twin = rt->Instantiate(assets->hub.characterControls[2]->gameObject(), nullptr, &rt->templates());
  twin.GetComponent<CharacterController>()->characterName = "Cubby";
  twin.SetActive(false);
  assets->hub.characterControls.push_back(twin.GetComponent<CharacterController>());
  Enter("Character");
  EXPECT_EQ(Covers().size(), 8u);
  ASSERT_EQ(ChooseCell("Cubby"), Result::Clicked);
  int standing = 0;
  for (const auto& c : stand().listCharacterControl) standing += c->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(standing, 2);
  EXPECT_TRUE(stand().listCharacterControl[8]->gameObject().activeSelf());
  EXPECT_EQ(stand().listCharacterControl[8]->SequenceNumber(), 8);
  EXPECT_EQ(CharacterState()["current"], "Cubby");
  EXPECT_EQ(screen().currentCharControl->SequenceNumber(), 8) << "the last one handled is current";
}

TEST_F(SelectionTest, CellsAreMadeOnceAndKeptAcrossVisitsWhileTheCopiesAreNew) {
  Boot();
  Enter("Character");
  const CharacterItemController* first = screen().dicCharacterItemControl.at("Cubby").get();
  const CharacterController* copy = stand().listCharacterControl[1].get();
  Travel("Home");
  EXPECT_EQ(CharacterManager::Instance(), nullptr) << "the stand ends with its scene";
  Travel("Character");
  EXPECT_EQ(screen().dicCharacterItemControl.at("Cubby").get(), first);
  EXPECT_EQ(screen().characterItemScroll->content->gameObject().children().size(), 8u);
  EXPECT_NE(stand().listCharacterControl[1].get(), copy);
  EXPECT_EQ(screen().currentCharControl.get(), stand().listCharacterControl[0].get());
}

TEST_F(SelectionTest, TheStandTurnsTenDegreesPerSecond) {
  Boot();
  Enter("Character");
  const float before = stand().transform().eulerAngles().y;
  Frames(120);
  EXPECT_NEAR(stand().transform().eulerAngles().y - before, 20.0f, 0.01f);
  // The copies stand at the stand's origin and turn with it.
  const CharacterController& shown = *screen().currentCharControl;
  EXPECT_EQ(shown.transform().parent(), &stand().transform());
  EXPECT_NEAR(glm::length(shown.transform().position()), 0.0f, 1e-5f);
}

TEST(ScrollviewSnapIndex, RoundsHalvesToEvenAndStaysInTheList) {
  const float w = 210;
  struct Case {
    float cells;  // content x in cell widths
    int expected;
  };
  const Case cases[] = {{-1.5f, 2}, {-2.5f, 2}, {-2.6f, 3}, {-0.5f, 0}, {0.7f, 0}, {-7.4f, 7}, {-20, 7}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(ScrollviewSnap::SnapIndex(c.cells * w, w, 8), c.expected) << c.cells;
  EXPECT_EQ(ScrollviewSnap::SnapIndex(-3 * w, w, 0), 0) << "an empty list";
}

TEST_F(SelectionTest, ADragSnapsTheListToWholeCells) {
  Boot();
  Enter("Character");
  ScrollviewSnap& s = snap();
  platform::ui::ScrollRect& list = *screen().characterItemScroll;
  EXPECT_EQ(list.movementType, platform::ui::ScrollRect::MovementType::Unrestricted);
  EXPECT_FALSE(list.inertia);
  const float w = s.Step();
  ASSERT_EQ(w, 210.0f);
  platform::ui::RectTransform& content = *list.content;

  // A finger dragging the list two and a half cells to the left: it stops where the finger leaves
  // it (no glide), then comes to rest on the nearest cell.
  const glm::vec2 at = list.gameObject().GetComponent<platform::ui::RectTransform>()->worldRect().center() * 0.75f;
  Step([&](platform::Input& in) { in.Press(at); });
  Step([&](platform::Input& in) { in.Move(at - glm::vec2(2.4f * w * 0.75f, 0)); });
  Step([](platform::Input& in) { in.Release(); });
  const float released = content.anchoredPosition.x;
  EXPECT_LT(released, -2.0f * w);
  Frames(5);
  EXPECT_TRUE(s.snapTask.IsRunning());
  Frames(15);
  EXPECT_FLOAT_EQ(content.anchoredPosition.x, -w * static_cast<float>(ScrollviewSnap::SnapIndex(released, w, 8)));

  // Where drags end, to the cell they snap to.
  struct Case {
    float cells;
    int expected;
  };
  for (const Case c : {Case{-1.5f, 2}, Case{-2.5f, 2}, Case{-2.6f, 3}, Case{0.7f, 0}, Case{-12, 7}}) {
    content.anchoredPosition = {c.cells * w, 3};
    list.EndDrag({});
    Frames(20);
    EXPECT_FLOAT_EQ(content.anchoredPosition.x, -w * static_cast<float>(c.expected)) << c.cells;
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0.0f);
  }
}

TEST_F(SelectionTest, ASnapLastsSnapTimeAndANewDragStopsIt) {
  Boot();
  Enter("Character");
  ScrollviewSnap& s = snap();
  platform::ui::RectTransform& content = *screen().characterItemScroll->content;
  const float w = s.Step();
  content.anchoredPosition = {-1.4f * w, 0};
  s.OnEndDrag({});  // its first step is taken at once
  Frames(8);
  EXPECT_NEAR(content.anchoredPosition.x, -1.4f * w + 0.4f * w * 0.5f, 0.01f) << "half way after 0.15 s";
  s.OnBeginDrag({});
  EXPECT_FALSE(s.snapTask.IsRunning());
  Frames(30);
  EXPECT_NEAR(content.anchoredPosition.x, -1.2f * w, 0.01f) << "left where it was when the drag began";

  // With no time to move in, the snap only ends (and ticks).
  s.snapTime = 0;
  content.anchoredPosition = {-2.3f * w, 0};
  s.OnEndDrag({});
  Frames(1);
  EXPECT_FALSE(s.snapTask.IsRunning());
  EXPECT_FLOAT_EQ(content.anchoredPosition.x, -2.3f * w);
}

}  // namespace
}  // namespace selectiontest
