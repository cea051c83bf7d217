/*
 * These tests start the home scene and check what the player sees and can press: the level label,
 * the button animations, the settings columns and their switches, sharing, the coin text and the
 * character rolling behind it all. Presses go through the same path as a script's clicks, and time
 * passes only when a test runs frames, so each wait is an exact number of 1/60 s steps. The
 * player's store outlives a second start, and leaving and re-entering the scene builds it anew
 * within one start. Several tests rely on that difference to tell stored state from state held in
 * memory.
 */
#include <cmath>

#include "HomeFixture.h"
#include "gameplay/DominoTileController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "services/PlayerOptions.h"
#include "services/PreferenceKey.h"

namespace hometest {
namespace {

using HomeScreenTest = HomeTest;

// The label takes the level first and the rule then raises a missing level or level 1 to 5. A
// first start therefore shows "LEVEL: 1" with 5 already stored, and the next show reads "LEVEL:
// 5". A stored 2 is left alone.
TEST_F(HomeScreenTest, TheLevelLabelIsReadBeforeTheFirstRunRuleRaisesTheStoredLevel) {
  struct Case {
    std::optional<int> stored;
    const char* firstLabel;
    int storedAfter;
    const char* nextLabel;
  };
  const Case cases[] = {{std::nullopt, "LEVEL: 1", 5, "LEVEL: 5"}, {1, "LEVEL: 1", 5, "LEVEL: 5"}, {2, "LEVEL: 2", 2, "LEVEL: 2"}};
  for (const Case& c : cases) {
    store = platform::PreferenceStore::InMemory();
    if (c.stored) store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, *c.stored);
    Boot();
    EXPECT_EQ(home().currentLevelTxt->text, c.firstLabel);
    // The fallback of -1 is no valid level, so a key that was never written cannot pass for one of
    // the expected values.
    EXPECT_EQ(store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, -1), c.storedAfter);
    Reenter();
    EXPECT_EQ(home().currentLevelTxt->text, c.nextLabel);
  }
}

TEST_F(HomeScreenTest, BottomButtonsStartRisingOneAfterAnother) {
  Boot();
  // Seconds from the show (the first frame) at which each element first leaves its hidden place.
  struct Watch {
    const char* name;
    platform::ui::RectTransform* rect;
    // The play button grows from scale 0, while the other four slide up from below; this picks
    // which of the two counts as having started.
    bool scale;
    double due;
    // Stays at -1 until the first movement is seen, so a button that never starts fails the lower
    // bound below.
    double started = -1;
  };
  Watch w[] = {{"play", home().playButtonTrans.get(), true, 0},
               {"reward", home().rewardBtnTrans.get(), false, 0.15},
               {"character", home().characterBtnTrans.get(), false, 0.30},
               {"settings", home().settingBtnTrans.get(), false, 0.45},
               {"leaderboard", home().leaderBoardTrans.get(), false, 0.60}};
  // In the order of the watch list. The first value is unused because the play button is judged by
  // its scale.
  const float hiddenY[] = {0, -200, -200, -200, -230};
  // Boot has already run the first frame, so t = 0 is the state that frame left behind; the state
  // is read before the next frame is run.
  for (int frame = 0; frame < 60; ++frame) {
    const double t = frame * k60;
    for (int i = 0; i < 5; ++i) {
      const bool moved = w[i].scale ? w[i].rect->localScale().x > 0 : w[i].rect->anchoredPosition.y != hiddenY[i];
      if (moved && w[i].started < 0) w[i].started = t;
    }
    rt->Frame(k60);
  }
  // The leaderboard button comes after four waits of 0.15 s, so it may start between 0.60 s and
  // 0.60 + 4/60 = 0.667 s. The 1e-9 takes up rounding in the sums of doubles.
  for (const Watch& x : w) {
    // A wait resumes in the first frame past its end, so a start may come up to a frame late per wait.
    EXPECT_GE(x.started, x.due - 1e-9) << x.name;
    EXPECT_LE(x.started, x.due + 4 * k60 + 1e-9) << x.name;
  }
  Seconds(1);
  EXPECT_EQ(home().rewardBtnTrans->anchoredPosition.y, 150);
  EXPECT_EQ(home().leaderBoardTrans->anchoredPosition.y, 10);
  EXPECT_EQ(home().playButtonTrans->localScale().x, 1);
}

// One button of the settings columns with the place it hides at. Two buttons share a row, one on
// each side, and move together.
struct Column {
  platform::ui::RectTransform* rect;
  float hiddenX;
  int row;  // 0 unfolds first
};

// The left column hides at -150 and the right one at 150, and both rest at 0 when open. The
// pointers belong to the scene in which they were fetched, so the list is built afresh for each
// check.
std::vector<Column> Columns(HomeViewController& h) {
  return {{h.rateAppBtnTrans.get(), -150, 0},     {h.nativeShareBtnTrans.get(), 150, 0},
          {h.soundButtonsTrans.get(), -150, 1},   {h.facebookShareBtnTrans.get(), 150, 1},
          {h.musicButtonsTrans.get(), -150, 2},   {h.twitterShareBtnTrans.get(), 150, 2},
          {h.reducedMotionButtonsTrans.get(), -150, 3}, {h.colourSafeButtonsTrans.get(), 150, 3}};
}

TEST_F(HomeScreenTest, SettingsColumnsUnfoldRowByRowAndFoldBack) {
  Boot();
  Seconds(1);
  Click("settingBtnTrans");
  EXPECT_EQ(home().settingButtonTurn, -1);
  // Row 0 moves in the press's frame; each later row only once 0.08 s more have passed.
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x != c.hiddenX, c.row == 0);
  // 0.083 s lies past one wait of 0.08 s but short of two, so row 1 has started while rows 2 and 3
  // are still exactly at their hidden places.
  Frames(5);  // 0.083 s
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x != c.hiddenX, c.row <= 1);
  Seconds(1);
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x, 0);
  Click("settingBtnTrans");
  EXPECT_EQ(home().settingButtonTurn, 1);
  Seconds(1);
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x, c.hiddenX);
}

TEST_F(HomeScreenTest, TwoQuickPressesEndFoldedSinceTheLastSlideDecides) {
  Boot();
  Seconds(1);
  Click("settingBtnTrans");
  // A tenth of a second later: both tasks run side by side, each closing slide starting from where
  // its element has got to.
  Frames(6);
  // Makes sure the opening is really under way; otherwise the second press would close columns
  // that had never moved.
  EXPECT_GT(home().rateAppBtnTrans->anchoredPosition.x, -150);
  Click("settingBtnTrans");
  Seconds(1);
  // The turn flips with each press, so two presses bring it back to 1 even though the first task
  // was still running.
  EXPECT_EQ(home().settingButtonTurn, 1);
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x, c.hiddenX);
}

TEST_F(HomeScreenTest, LeavingWithTheColumnsOpenComesBackClosedAndHidden) {
  Boot();
  Seconds(1);
  Click("settingBtnTrans");
  Seconds(1);
  // The columns were fully open when the scene was left, so their hidden places here come from the
  // new show and not from a fold.
  Reenter();
  EXPECT_EQ(home().settingButtonTurn, 1);
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x, c.hiddenX);
  Click("settingBtnTrans");
  EXPECT_EQ(home().settingButtonTurn, -1) << "the first press after a show opens";
}

TEST_F(HomeScreenTest, SwitchFacesFollowTheStoreAcrossStarts) {
  Boot();
  Seconds(1);
  Click("settingBtnTrans");
  Seconds(1);
  EXPECT_TRUE(home().soundOnBtn->activeSelf());
  Click("soundOnBtn");
  Click("musicOnBtn");
  EXPECT_FALSE(home().soundOnBtn->activeSelf());
  EXPECT_TRUE(home().soundOffBtn->activeSelf());
  EXPECT_TRUE(home().musicOffBtn->activeSelf());
  // The store is written by the press itself, with no frame in between, so the choice is kept even
  // if the application ends straight away.
  EXPECT_EQ(store.GetInt(PreferenceKey::SOUND_PPK, -1), 0);
  EXPECT_EQ(store.GetInt(PreferenceKey::MUSIC_PPK, -1), 0);
  // A second start on the same store; the faces checked below can only come from the two values
  // just written.
  Boot();
  EXPECT_TRUE(home().soundOffBtn->activeSelf()) << "a new start shows the stored switch";
  EXPECT_FALSE(home().musicOnBtn->activeSelf());
  EXPECT_TRUE(hub().SoundManager().soundSource->mute()) << "muted before anything could play";
  Seconds(1);
  Click("settingBtnTrans");
  Seconds(1);
  // Each face is a button of its own: pressing the "off" face turns the sound on again and brings
  // the other face back.
  Click("soundOffBtn");
  EXPECT_TRUE(home().soundOnBtn->activeSelf());
  EXPECT_EQ(store.GetInt(PreferenceKey::SOUND_PPK, -1), 1);
}

// The accessibility row: a press writes its option to the store in the same frame, flips the face,
// and the option's reader sees it at its next use: the columns' own fold lands at once with
// reduced motion, and the next pushed tile of a level turns the colour-safe blue.
TEST_F(HomeScreenTest, TheOptionsRowWritesTheStoreAndTheOptionsApplyAtOnce) {
  Boot();
  Seconds(1);
  Click("settingBtnTrans");
  Seconds(1);
  EXPECT_TRUE(home().reducedMotionOffBtn->activeSelf());
  EXPECT_TRUE(home().colourSafeOffBtn->activeSelf());
  // The face shows the present state, so pressing the "off" face is what turns the option on.
  Click("reducedMotionOffBtn");
  EXPECT_EQ(store.GetInt(PlayerOptions::REDUCED_MOTION_PPK, -1), 1);
  EXPECT_TRUE(home().reducedMotionOnBtn->activeSelf());
  EXPECT_FALSE(home().reducedMotionOffBtn->activeSelf());
  Click("colourSafeOffBtn");
  EXPECT_EQ(store.GetInt(PlayerOptions::COLOUR_SAFE_TILES_PPK, -1), 1);
  EXPECT_TRUE(home().colourSafeOnBtn->activeSelf());

  // The fold is the option's first use. With reduced motion the first row lands in the press
  // itself instead of sliding there over several frames.
  Click("settingBtnTrans");
  EXPECT_EQ(home().rateAppBtnTrans->anchoredPosition.x, -150) << "the first row folds in the press's frame";
  Frames(20);  // each later row waits its turn, then lands at once
  for (const Column& c : Columns(home())) EXPECT_EQ(c.rect->anchoredPosition.x, c.hiddenX);

  views().LoadScene("Ingame", 0);
  Seconds(3);
  ASSERT_EQ(rt->scenes().ActiveSceneName(), "Ingame");
  DominoTileController* tile = nullptr;
  rt->ForEachComponent([&](platform::Component& c) {
    // Takes the first active tile and skips inactive ones, which are not part of the level on
    // screen.
    if (auto* t = dynamic_cast<DominoTileController*>(&c); t && !tile && c.gameObject().activeInHierarchy()) tile = t;
  });
  ASSERT_NE(tile, nullptr);
  // Calls the hit handler directly, so the test does not depend on steering the player into a
  // tile. The half second gives the tile time to change colour.
  tile->OnHitByPlayer({0, 0, 1});
  Seconds(0.5);
  const platform::Color shown = tile->meshRenderer->material()->color();
  const platform::Color safe = PlayerOptions::kColourSafePushColor;
  EXPECT_NEAR(shown.r, safe.r, 1e-3f);
  EXPECT_NEAR(shown.g, safe.g, 1e-3f);
  EXPECT_NEAR(shown.b, safe.b, 1e-3f);
}

TEST_F(HomeScreenTest, ShareAndRateButtonsGoThroughTheShareServiceAndTheUrlOpener) {
  // Level 7 is above what the first-run rule touches, so the shared text has to contain the 7
  // unchanged.
  store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, 7);
  Boot();
  Seconds(1);
  Click("settingBtnTrans");
  Seconds(1);
  Click("nativeShareBtnTrans");
  Click("facebookShareBtnTrans");
  Click("twitterShareBtnTrans");
  Click("rateAppBtnTrans");
  const ShareManager& share = hub().ShareManager();
  // One of the four presses goes to the share sheet. The other three open addresses, recorded in
  // the order pressed: the feed dialog, the text share and the store page.
  ASSERT_EQ(sheet->Shared().size(), 1u);
  EXPECT_EQ(sheet->Shared()[0].text, "I reached Level [7]" + share.shareText + " " + share.appUrl);
  EXPECT_TRUE(sheet->Shared()[0].filePath.empty()) << "no run has ended in this start";
  ASSERT_EQ(browser->OpenedUrls().size(), 3u);
  // Searching backwards from position 0 can match at the start only, so this tests that the
  // address begins with the expected text.
  EXPECT_EQ(browser->OpenedUrls()[0].rfind(share.feedDialogAddress + "?app_id=", 0), 0u);
  EXPECT_EQ(browser->OpenedUrls()[0].find(' '), std::string::npos) << "every value escaped";
  EXPECT_EQ(browser->OpenedUrls()[1].rfind(share.titterAddress + "?text=", 0), 0u);
  EXPECT_EQ(browser->OpenedUrls()[2], share.AppUrl());
  EXPECT_FALSE(share.AppUrl().empty()) << "content sets the store address";
}

TEST_F(HomeScreenTest, TheCoinTextFollowsTheTotalEveryFrame) {
  Boot();
  EXPECT_EQ(home().totalCoinsTxt->text, "0");
  hub().CoinManager().AddTotalCoins(120);
  rt->Frame(k60);
  EXPECT_EQ(home().totalCoinsTxt->text, "120");
}

TEST_F(HomeScreenTest, TheBackdropRollsTheSelectedCharacterAndBouncesOffTheWalls) {
  // Any choice but the first would do; it shows that the backdrop takes its mesh and material from
  // the stored selection and not from a default.
  store.SetInt(PreferenceKey::SELECTED_CHARACTER_PPK, 2);
  Boot();
  HomeManager& backdrop = *HomeManager::Instance();
  const auto& chosen = *hub().CharacterContainer().CharacterControls()[2];
  EXPECT_EQ(backdrop.characterMeshFilter->sharedMesh(), chosen.GetMeshFilter(0)->sharedMesh());
  EXPECT_EQ(backdrop.characterMeshRenderer->sharedMaterial(), chosen.GetMeshRender(0)->sharedMaterial());
  EXPECT_EQ(backdrop.pushForce, 10);
  EXPECT_NEAR(glm::length(backdrop.forceDir), 1, 1e-5);
  // The start direction is (±k, 0, 1) brought to length 1, so its angle to the z axis is atan(k).
  // A k of 0.5 gives 26.57 degrees and a k of 2 gives 63.43, just inside the two bounds.
  const double ahead = std::acos(backdrop.forceDir.z) * 180 / M_PI;
  EXPECT_GE(ahead, 26.5);
  EXPECT_LE(ahead, 63.5);
  const platform::Vector3 before = backdrop.characterTrans->transform().position();
  rt->Frame(k60);
  const platform::Vector3 after = backdrop.characterTrans->transform().position();
  // A speed of 10 units a second makes 0.1667 units in one frame of 1/60 s.
  EXPECT_NEAR(glm::distance(before, after), 10.0 / 60, 1e-4);
  EXPECT_EQ(after.y, 0);
  // Twenty seconds at that speed cover about 200 units, enough to cross between the walls several
  // times. A direction that lost or gained length in each bounce would show in the last check.
  Seconds(20);
  EXPECT_GT(backdrop.bounces(), 3);
  const platform::Vector3 p = backdrop.characterTrans->transform().position();
  EXPECT_LT(std::abs(p.x), 6.75f) << "kept between the walls";
  EXPECT_NEAR(glm::length(backdrop.forceDir), 1, 1e-5);
}

TEST_F(HomeScreenTest, AHeadOnWallSendsTheCharacterStraightBackAtFullSpeed) {
  Boot();
  HomeManager& backdrop = *HomeManager::Instance();
  backdrop.characterTrans->transform().SetPosition({5.0f, 0, 8});
  // Straight along x, so the bounce has to turn x around and leave z at 0.
  backdrop.forceDir = {1, 0, 0};
  // Stops in the frame the direction flips. Thirty frames are 5 units of travel, more than the way
  // to the wall, so a missing bounce ends the loop and fails the checks below instead of running
  // for ever.
  for (int i = 0; i < 30 && backdrop.forceDir.x > 0; ++i) rt->Frame(k60);
  EXPECT_NEAR(backdrop.forceDir.x, -1, 1e-5);
  EXPECT_NEAR(backdrop.forceDir.z, 0, 1e-5);
  EXPECT_EQ(backdrop.pushForce, 10);
}

TEST_F(HomeScreenTest, TheStartDirectionFollowsTheTwoDraws) {
  Boot();
  HomeManager& backdrop = *HomeManager::Instance();
  struct Case {
    float side01, k;
    float x;
  };
  // The first draw picks the side: 0.5 and above go to negative x, 0.49 still to positive. The
  // second is the sideways share before normalising, so k = 2 gives 2 / sqrt(4 + 1) = 0.894 and k
  // = 0.5 gives 0.5 / sqrt(0.25 + 1) = 0.447.
  const Case cases[] = {{0.5f, 1, -std::sqrt(0.5f)}, {0.49f, 1, std::sqrt(0.5f)}, {0, 2, 2 / std::sqrt(5.0f)}, {1, 0.5f, -0.5f / std::sqrt(1.25f)}};
  for (const Case& c : cases) {
    backdrop.StartMoving(c.side01, c.k);
    EXPECT_NEAR(backdrop.forceDir.x, c.x, 1e-5) << c.side01 << " " << c.k;
    EXPECT_NEAR(glm::length(backdrop.forceDir), 1, 1e-5);
    // A dot product of 1 between two unit vectors means that they agree, so the character faces
    // the way it rolls.
    EXPECT_NEAR(glm::dot(backdrop.characterTrans->transform().forward(), backdrop.forceDir), 1, 1e-4);
  }
}

TEST_F(HomeScreenTest, FloorAndWallsWearTheCurrentThemeOrKeepTheirLookWithoutARecord) {
  Boot();
  // Has to come after Boot, which sets the theme to GREEN. The backdrop picks up the new theme
  // when the scene is entered again.
  IngameManager::SetEnvironmentType(RED);
  Reenter();
  HomeManager& backdrop = *HomeManager::Instance();
  // Points into the list of environments, so it must not be used once that list is cleared further
  // down.
  const EnvironmentSelectionData* red = nullptr;
  for (const auto& e : assets->ingame.environments) if (e.environmentType == RED) red = &e;
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(backdrop.groundTopMeshRenderer->sharedMaterial(), red->groundTopMaterial);
  EXPECT_EQ(backdrop.wallMeshFilter->sharedMesh(), red->wallMesh);

  // No record for the theme: the authored look stays.
  assets->ingame.environments.clear();
  Reenter();
  // The backdrop is asked for again because the scene has been built anew. Its floor has no shared
  // material of its own here, so null shows that no theme was applied.
  EXPECT_EQ(HomeManager::Instance()->groundTopMeshRenderer->sharedMaterial(), nullptr);
}

}  // namespace
}  // namespace hometest
