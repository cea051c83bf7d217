// How play feels, where it can break: the camera keeps the launched piece on screen at every window
// shape and is back at its authored view whenever the player can aim, a strong hit punches only
// without reduced motion, pickups and cleared packs reach the playing screen, the drag hint goes
// with the first launch for good, and a falling row climbs in pitch.
#include "GameplayFixture.h"
#include "gameplay/FieldCamera.h"
#include "screens/PlayFeedbackController.h"
#include "platform/audio/AudioClip.h"
#include "services/PlayerOptions.h"
#include "services/SoundManager.h"

namespace gameplaytest {
namespace {

// A row across the field a little ahead of the start: whatever the aim, the piece meets tiles or a
// wall soon and comes back, which is when a fixed view loses it.
std::vector<nlohmann::json> RowAhead() {
  nlohmann::json tiles = nlohmann::json::array();
  for (int i = 0; i < 5; ++i) tiles.push_back(Tile("T" + std::to_string(i), -1.0f + 0.5f * static_cast<float>(i), 3.0f));
  return {Pack("A", tiles)};
}

class PlayFeelTest : public GameplayTest {
 protected:
  FieldCamera& rig() { return *camera().gameObject().GetComponent<FieldCamera>(); }
  PlayFeedbackController& feedback() {
    platform::ui::RectTransform* view = ui->FindActive("PlayingView");
    EXPECT_NE(view, nullptr);
    return *view->gameObject().GetComponent<PlayFeedbackController>();
  }
  void Play(const std::vector<nlohmann::json>& packs, glm::ivec2 screen = {540, 960}, int level = 1) {
    Boot();
    rt->input().SetScreenSize(screen);
    UseLevel(packs, level);
    store.SetInt("TARQUEL_SAVED_LEVEL", level);
    StartIngame();
    Frames(2);
  }
  bool PieceShown() { return piece().meshRenderer->enabled() && piece().gameObject().activeInHierarchy(); }
};

TEST_F(PlayFeelTest, TheLaunchedPieceStaysOnScreenAndEveryAimIsFromTheAuthoredView) {
  struct Case {
    glm::ivec2 screen;
    glm::vec2 pull;  // finger from the piece, in pixels of a 540-wide screen (y up)
    const char* what;
  };
  const Case cases[] = {
      {{540, 960}, {0, 220}, "flung back past the camera's feet"},
      {{540, 960}, {-260, -40}, "across into the right wall and back"},
      {{1080, 2400}, {0, 220}, "tall phone, back towards the camera"},
      {{1080, 2400}, {40, -160}, "tall phone, into the row"},
      {{1280, 720}, {-260, 60}, "landscape window, off the wall and back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(RowAhead(), c.screen);
    ASSERT_EQ(piece().PlayerState(), Player_Living);
    const Vector3 restPosition = camera().transform().position();
    const platform::Quaternion restRotation = camera().transform().rotation();
    const float scale = std::min(c.screen.x / 540.0f, c.screen.y / 960.0f);
    Launch(PieceOnScreen() + c.pull * scale);
    float farthest = 0;
    int outside = 0;
    for (int f = 0; f < 300; ++f) {
      rt->Frame(k60);
      if (!piece().IsPushed()) {
        // Ready to aim again (or never launched): exactly the authored view.
        EXPECT_EQ(camera().transform().position(), restPosition) << "frame " << f;
        EXPECT_EQ(camera().transform().rotation(), restRotation) << "frame " << f;
        continue;
      }
      farthest = std::max(farthest, rig().Displacement());
      if (!PieceShown()) continue;
      const Vector3 s = camera().WorldToScreenPoint(piece().transform().position());
      if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > c.screen.x || s.y > c.screen.y) ++outside;
    }
    EXPECT_EQ(outside, 0) << "frames with the piece's centre off the screen";
    EXPECT_GT(farthest, 0.3f) << "the view never followed the piece";
    // The aim goes through the authored view however the camera stands.
    const platform::CameraView aim = FieldCamera::AimView(camera());
    EXPECT_EQ(aim.position, restPosition);
    EXPECT_EQ(aim.rotation, restRotation);
  }
}

TEST_F(PlayFeelTest, AStrongHitPunchesTheViewUnlessMotionIsReduced) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    store.SetInt(PlayerOptions::REDUCED_MOTION_PPK, reduced ? 1 : 0);
    Play(RowAhead());
    // Hard to the left: the wall turns the piece at well over the strong-hit speed.
    Launch(RightOfAnchor(3.0f));
    ASSERT_GT(piece().PushForce(), rig().strongHitSpeed);
    bool punched = false;
    for (int f = 0; f < 90 && !punched; ++f) {
      rt->Frame(k60);
      punched = rig().Shaking();
    }
    EXPECT_EQ(punched, !reduced);
  }
}

TEST_F(PlayFeelTest, PickupsAndClearedPacksReachThePlayingScreen) {
  // A coin in the piece's way, then a tile; the second pack is one tile more.
  Play({Pack("A", {Coin("C", 0, 1.8f), Tile("T1", 0, 4)}), Pack("B", {Tile("T2", 0, 4)})});
  EXPECT_NE(ui->FindActive("packDivider1"), nullptr) << "two packs: the bar is split once";
  EXPECT_EQ(ui->FindActive("packDivider2"), nullptr);
  EXPECT_EQ(Shown("coinCountTxt"), "0");
  auto launchAhead = [&] { Launch(RightOfAnchor(0.0f) + glm::vec2(0, -120)); };
  launchAhead();
  ASSERT_GT(FramesUntil([&] { return feedback().PlusOnesShown() > 0; }, 120), 0) << "no +1 at the pickup";
  EXPECT_EQ(Shown("coinCountTxt"), "1");
  ASSERT_GT(FramesUntil([&] { return session().CurrentSolvedDominoPack() == 1; }, 240), 0);
  EXPECT_TRUE(feedback().BannerShown());
  EXPECT_EQ(Shown("packBannerTxt"), "PACK CLEARED!");
  ASSERT_GT(FramesUntil([&] { return !feedback().BannerShown() && feedback().PlusOnesShown() == 0; }, 200), 0);
  ASSERT_GT(FramesUntil([&] { return !piece().IsPushed(); }, 600), 0) << "the second pack never came";
  launchAhead();
  ASSERT_GT(FramesUntil([&] { return session().CurrentSolvedDominoPack() == 2; }, 240), 0);
  EXPECT_FALSE(feedback().BannerShown()) << "the last pack ends the level: its own screen follows, no banner";
}

TEST_F(PlayFeelTest, TheDragHintGoesWithTheFirstLaunchAndStaysGoneAfterARestart) {
  Play(RowAhead(), {540, 960}, 2);
  EXPECT_FALSE(feedback().HintShown()) << "only level 1 shows the hint";
  Play(RowAhead());
  EXPECT_TRUE(feedback().HintShown());
  EXPECT_EQ(store.GetInt(PlayFeedbackController::HINT_DONE_PPK, 0), 0);
  Launch(RightOfAnchor(0.0f) + glm::vec2(0, -100));
  Frames(1);
  EXPECT_FALSE(feedback().HintShown());
  EXPECT_EQ(store.GetInt(PlayFeedbackController::HINT_DONE_PPK, 0), 1);
  // A new start of the game on the same store: level 1 again, no hint in any frame.
  Play(RowAhead());
  bool shown = feedback().HintShown();
  for (int f = 0; f < 120 && !shown; ++f) {
    rt->Frame(k60);
    shown = feedback().HintShown();
  }
  EXPECT_FALSE(shown);
}

TEST_F(PlayFeelTest, AFallingRowClimbsInPitchAndTheNextRowStartsLowAgain) {
  nlohmann::json row = nlohmann::json::array();
  for (int i = 0; i < 10; ++i) row.push_back(Tile("R" + std::to_string(i), 0, 3.0f + 0.5f * static_cast<float>(i)));
  Play({Pack("A", row)});
  SoundManager& sound = hub().SoundManager();
  Launch(RightOfAnchor(0.0f) + glm::vec2(0, -120));
  int highest = 0;
  for (int f = 0; f < 240; ++f) {
    rt->Frame(k60);
    highest = std::max(highest, sound.ChainStep());
  }
  EXPECT_EQ(session().CurrentSolvedDominoPack(), 1) << "the row did not fall whole";
  EXPECT_GE(highest, 3) << "ten tiles falling one after another climb";
  // Long after the row: a new chain starts at the clip's own pitch.
  sound.PlayChainSound(sound.dominoFall);
  EXPECT_EQ(sound.ChainStep(), 0);
  // Each step is its own clip, a semitone higher and so a little shorter.
  const platform::AudioClipPtr clip = sound.dominoFall.AudioClip();
  ASSERT_TRUE(clip && !clip->empty());
  const platform::AudioClipPtr octave = platform::AudioClip::Pitched(clip, 2.0);
  EXPECT_NEAR(octave->length(), clip->length() / 2.0, 1e-3);
}

}  // namespace
}  // namespace gameplaytest
