// The piece driven by the pointer in the real scene: launch speed and slowing, the field's bounds,
// bounces, the creep at rest, the odd releases, re-aiming in motion and what a new Ingame_Playing
// does to it; then the aim preview's markers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GameplayFixture.h"
#include "screens/OnlyForThisButton.h"

namespace gameplaytest {
namespace {

// A level whose only tile stands far off every path these tests send the piece along.
const std::vector<nlohmann::json> kFarTile = {Pack("A", {Tile("Far", 4, 20)})};

// Queries shared by the tests of the piece and, through PreviewTest, by those of its aim preview.
// They read the live scene on each call, so a result holds only until the next frame or preview
// call.
class PieceTest : public GameplayTest {
 protected:
  // Counts only active markers: hidden ones stay in the piece's list for reuse, so the list's size
  // is not the number on show.
  int ShownMarkers() {
    int n = 0;
    for (const auto& m : piece().ListMarker())
      if (m && m->activeInHierarchy()) ++n;
    return n;
  }
  // Keeps the list's order, which the preview tests rely on when they compare marker by marker
  // along the path.
  std::vector<Vector3> ShownMarkerPositions() {
    std::vector<Vector3> at;
    for (const auto& m : piece().ListMarker())
      if (m && m->activeInHierarchy()) at.push_back(m->transform().position());
    return at;
  }
  // A missing holder or button counts as not shown, just like a hidden button.
  bool StopButtonShown() {
    platform::GameObject* button = OnlyForThisButtonObject();
    return button != nullptr && button->activeInHierarchy();
  }
  platform::GameObject* OnlyForThisButtonObject() {
    OnlyForThisButton* holder = OnlyForThisButton::instance();
    return holder ? holder->stopBouncingBTN.get() : nullptr;
  }
};

TEST_F(PieceTest, AnAimOfOneUnitAtSixtyFramesLaunchesAtFiveHundredSixtiethsAndSlowsByFiveSixtiethsAFrame) {
  PlayPacks(kFarTile);
  const float dt = static_cast<float>(k60);
  Launch(RightOfAnchor(1.0f));
  // The launch frame already moved the piece once and took the first bit of speed.
  EXPECT_NEAR(piece().PushForce(), 500.0f / 60 - 5.0f / 60, 1e-3f);
  EXPECT_NEAR(glm::distance(piece().ForceDir(), Vector3(-1, 0, 0)), 0.0f, 1e-5f);
  // The step is speed times dt less half the slowing times dt squared: 8.3333/60 - 2.5/3600, about
  // 0.1382 units.
  EXPECT_NEAR(piece().transform().position().x, -(dt * 500.0f / 60 - 2.5f * dt * dt), 1e-4f);
  EXPECT_LT(glm::distance(piece().transform().forward(), Vector3(-1, 0, 0)), 1e-4f) << "faces its way";
  EXPECT_TRUE(StopButtonShown());

  // The launch frame has already moved the piece, so both the path and the frame count start with
  // it. The path is summed frame by frame because the wall's face at x = -6.5 lies nearer than the
  // whole distance, and a straight line from start to end would come out short after a bounce.
  float path = glm::length(piece().transform().position());
  int frames = 1;
  // The cap of twice the expected frames ends the loop if the speed does not run out.
  while (piece().PushForce() > 0 && frames < 200) {
    const float before = piece().PushForce();
    const Vector3 from = piece().transform().position();
    rt->Frame(k60);
    ++frames;
    // The frame in which the speed runs out is left out of the comparison, as it need not end a
    // full 5/60 lower.
    if (piece().PushForce() > 0) {
      EXPECT_NEAR(before - piece().PushForce(), 5.0f / 60, 1e-5f) << "frame " << frames;
    }
    path += glm::distance(from, piece().transform().position());
  }
  EXPECT_NEAR(frames, 100, 1) << "frames until the speed has run out";
  // Speed squared over twice the slowing: 8.333 * 8.333 / (2 * 5) = 6.94.
  EXPECT_NEAR(path, 6.94f, 0.05f) << "distance travelled";
  rt->Frame(k60);  // the frame after the speed went below 0 reports the rest
  EXPECT_EQ(piece().PushForce(), 0.0f);
}

struct BoundsCase {
  Vector3 at;
  bool inside;
};

TEST_F(PieceTest, TheFieldsBoundsAreInclusiveAndBeyondThemThePieceIsStoppedAtTheOrigin) {
  // Large enough to survive float rounding at both 7 and 23, where neighbouring floats lie about
  // 5e-7 and 2e-6 apart; a much smaller step would vanish and test the bound itself.
  const float out = 1e-5f;
  const BoundsCase cases[] = {
      {{7, 0, 0}, true},        {{7 + out, 0, 0}, false},  {{-7, 0, 0}, true},       {{-7 - out, 0, 0}, false},
      {{0, 0, 23}, true},       {{0, 0, 23 + out}, false}, {{0, 0, -7}, true},       {{0, 0, -7 - out}, false},
  };
  // Each case starts its own level, since a piece put back at the origin has a changed speed and
  // leaves a smoke that the next count would include.
  for (const BoundsCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + " " + std::to_string(c.at.z));
    PlayPacks(kFarTile);
    piece().transform().SetPosition(c.at);
    rt->Frame(k60);
    const std::vector<Vector3> smokes = ActiveSmokes();
    if (c.inside) {
      EXPECT_EQ(piece().transform().position(), c.at);
      EXPECT_TRUE(smokes.empty());
    } else {
      EXPECT_EQ(piece().transform().position(), Vector3(0.0f));
      // The stop leaves a small speed, not 0: slightly more than the 5/60 (about 0.083) that one
      // frame of motion takes off.
      EXPECT_FLOAT_EQ(piece().PushForce(), 0.1f);
      ASSERT_EQ(smokes.size(), 1u);
      EXPECT_EQ(smokes[0], Vector3(0.0f)) << "the smoke shows at the origin, not where the piece left";
    }
  }
}

TEST_F(PieceTest, AWallBounceReflectsTheDirectionAndKeepsTheSpeed) {
  PlayPacks(kFarTile);
  Launch(RightOfAnchor(1.5f) + glm::vec2(0, -80));  // flung to the left and away from the camera
  const Vector3 aimed = piece().ForceDir();
  // The checks after the bounce need both parts: a clear lean to the left so that the left wall is
  // met, and some way along z so that keeping it means something.
  ASSERT_LT(aimed.x, -0.3f);
  ASSERT_GT(aimed.z, 0.1f);
  bool bounced = false;
  for (int i = 0; i < 200 && !bounced; ++i) {
    const float before = piece().PushForce();
    rt->Frame(k60);
    // The aim has a negative x, so a positive one marks the bounce. A wall across x flips x alone:
    // (-0.8, 0.6) would become (0.8, 0.6).
    if (piece().ForceDir().x > 0) {
      bounced = true;
      // The position tells this wall from any other obstacle that could turn the piece.
      EXPECT_LT(piece().transform().position().x, -5.0f) << "bounced off the left wall";
      EXPECT_NEAR(piece().ForceDir().x, -aimed.x, 1e-4f);
      EXPECT_NEAR(piece().ForceDir().z, aimed.z, 1e-4f);
      EXPECT_NEAR(before - piece().PushForce(), 5.0f / 60, 1e-5f) << "the bounce took no speed";
      EXPECT_LT(glm::distance(piece().transform().forward(), piece().ForceDir()), 1e-4f) << "turned to its new way";
    }
  }
  EXPECT_TRUE(bounced);
}

// The slowing term of the step stays when the speed is 0, so the piece slides against its
// direction by 2.5/3600, about 0.0007 units a frame.
TEST_F(PieceTest, APieceAtRestCreepsBackTwoAndAHalfTimesTheStepSquaredEachFrame) {
  PlayPacks(kFarTile);
  Launch(RightOfAnchor(0.5f));
  ASSERT_GT(FramesUntil([&] { return piece().PushForce() == 0; }, 200), 0);
  const float dt = static_cast<float>(k60);
  const Vector3 dir = piece().ForceDir();
  for (int i = 0; i < 10; ++i) {
    const Vector3 before = piece().transform().position();
    rt->Frame(k60);
    const Vector3 step = piece().transform().position() - before;
    EXPECT_NEAR(step.x, dir.x * -2.5f * dt * dt, 1e-6f);
    EXPECT_NEAR(step.z, dir.z * -2.5f * dt * dt, 1e-6f);
  }
}

// Press and release come in successive frames with no held frame between them. The release still
// gives a speed, but the direction remains zero, so the piece stays put while the speed runs down.
TEST_F(PieceTest, AReleaseWithoutAHeldFrameLaunchesWithNoDirectionAndTheRunEndsWhenItRunsOut) {
  PlayPacks(kFarTile);
  const glm::vec2 anchor = PieceOnScreen();
  Step([&](platform::Input& in) { in.Press(anchor); });
  Step([](platform::Input& in) { in.Release(); });
  EXPECT_GT(piece().PushForce(), 0) << "a speed...";
  EXPECT_EQ(piece().ForceDir(), Vector3(0.0f)) << "...but no direction";
  const int ended = FramesUntil(
      [&] {
        // Checked inside the condition, so the piece is seen to stay at the origin at every poll
        // and not just at the end.
        EXPECT_EQ(piece().transform().position(), Vector3(0.0f));
        return session().IngameState() != Ingame_Playing;
      },
      600);
  ASSERT_GT(ended, 0);
  EXPECT_EQ(session().IngameState(), Ingame_GameOver);
}

TEST_F(PieceTest, AReleaseAtTheAnchorNeverRestsUntilTheStopButtonGetsItGoing) {
  PlayPacks(kFarTile);
  const glm::vec2 anchor = PieceOnScreen();
  Step([&](platform::Input& in) { in.Press(anchor); });
  // This held frame is what differs from the release without one: there is an aim, but its length
  // is zero, and so is the launch speed.
  Step([&](platform::Input& in) { in.Move(anchor); });
  Step([](platform::Input& in) { in.Release(); });
  EXPECT_EQ(piece().PushForce(), 0.0f);
  ASSERT_TRUE(StopButtonShown());
  // Three seconds, longer than the two allowed below for the run to end once the button is
  // clicked.
  Frames(180);
  EXPECT_EQ(session().IngameState(), Ingame_Playing) << "a piece launched at zero speed never reports rest";
  Step([&](platform::Input&) { ASSERT_TRUE(ui->Click("stopBouncingBTN")); });
  EXPECT_FALSE(StopButtonShown());
  EXPECT_EQ(piece().transform().position().x, 0.0f);
  ASSERT_GT(FramesUntil([&] { return session().IngameState() != Ingame_Playing; }, 120), 0);
  EXPECT_EQ(session().IngameState(), Ingame_GameOver);
}

TEST_F(PieceTest, HoldingThePointerWhileThePieceMovesReAimsItButLaunchesNothingNew) {
  PlayPacks(kFarTile);
  Launch(RightOfAnchor(1.0f));
  ASSERT_LT(piece().ForceDir().x, -0.99f);
  ASSERT_EQ(ShownMarkers(), 0) << "a launch hides the preview";
  // The old anchor stays: a finger left of it now aims the piece to the right.
  const glm::vec2 left = RightOfAnchor(-1.0f);
  // Taken before the press, because re-aiming changes the direction of travel but not the facing.
  const Vector3 facing = piece().transform().forward();
  float speed = piece().PushForce();
  Step([&](platform::Input& in) { in.Press(left); });
  EXPECT_GT(piece().ForceDir().x, 0.99f);
  EXPECT_LT(glm::distance(piece().transform().forward(), facing), 1e-5f) << "keeps facing its old way";
  EXPECT_GT(ShownMarkers(), 0);
  EXPECT_NEAR(speed - piece().PushForce(), 5.0f / 60, 1e-5f);
  speed = piece().PushForce();
  Step([](platform::Input& in) { in.Release(); });
  // The speed goes from about 8.25 after the launch to 8.17 and then 8.08. A second launch from
  // the same one-unit pull would put it back near 8.25, and the difference would turn negative.
  EXPECT_NEAR(speed - piece().PushForce(), 5.0f / 60, 1e-5f) << "the release launched again";
  EXPECT_GT(ShownMarkers(), 0) << "the last preview stays";
}

struct PlayingAgainCase {
  const char* name;
  bool revived;
};

// Both cases leave Ingame_Playing the same way and differ only in how they return: SetContinueGame
// puts the piece back at the origin and hides the preview, PlayingGame leaves both as they were.
TEST_F(PieceTest, ANewPlayingStateMovesThePieceBackOnlyAfterARevive) {
  const PlayingAgainCase cases[] = {{"not revived", false}, {"revived", true}};
  for (const PlayingAgainCase& c : cases) {
    SCOPED_TRACE(c.name);
    PlayPacks(kFarTile);
    Launch(RightOfAnchor(0.5f));
    ASSERT_GT(FramesUntil([&] { return piece().PushForce() == 0; }, 200), 0);
    // A finger held and let go over the resting piece leaves a preview.
    Step([&](platform::Input& in) { in.Press(RightOfAnchor(0.3f)); });
    Step([](platform::Input& in) { in.Release(); });
    ASSERT_GT(ShownMarkers(), 0);
    session().Revive();
    rt->Frame(k60);  // the fall check sees the state leave Ingame_Playing and ends
    // Read after the frame above, since a resting piece still creeps and an earlier position would
    // no longer match.
    const Vector3 rested = piece().transform().position();
    if (c.revived) {
      session().SetContinueGame();
    } else {
      session().PlayingGame();
    }
    EXPECT_EQ(piece().PlayerState(), Player_Living);
    if (c.revived) {
      EXPECT_EQ(ShownMarkers(), 0);
      Frames(50);
      EXPECT_EQ(piece().transform().position(), Vector3(0.0f));
    } else {
      EXPECT_GT(ShownMarkers(), 0);
      Frames(50);
      // Compared exactly: 50 frames of the resting creep would have moved it by about 0.035 units.
      EXPECT_EQ(piece().transform().position(), rested);
    }
  }
}

// ---- The aim preview ----------------------------------------------------------------------------

/// A marker template whose width is `width` (no renderer at all when 0, which measures 0).
nlohmann::json MarkerTemplate(float width) {
  nlohmann::json components = nlohmann::json::array();
  if (width > 0) {
    components.push_back({{"type", "MeshFilter"}, {"sharedMesh", {{"shape", "Box"}, {"size", {width, 0.02, width}}}}});
    components.push_back({{"type", "MeshRenderer"}, {"sharedMaterial", "Marker"}});
  }
  return {{"name", "TestMarker"}, {"components", components}};
}

class PreviewTest : public PieceTest {
 protected:
  /// The far-tile level with markers of `width`; the piece reads the width in its start-up.
  void StartWithMarkers(float width) {
    // The order matters: the template needs the booted runtime and registry to load, and must
    // replace the pool's own after the scene starts but before the first frame, when the width is
    // read.
    Boot();
    UseLevel(kFarTile);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(dir.path() / "marker.json") << nlohmann::json{{"templates", {MarkerTemplate(width)}}}.dump();
    auto marker = platform::LoadTemplates((dir.path() / "marker.json").string(), *rt, assets->registry);
    ASSERT_TRUE(marker) << marker.error().message;
    StartIngame();
    pools().markerTemplate = marker->front();
    rt->Frame(k60);
    // Confirms the measured width, on which every expected spacing in these tests rests.
    ASSERT_FLOAT_EQ(pools().GetMakerObjectSize(), width);
  }
};

struct SegmentCase {
  const char* name;
  float markerWidth;
  float length;
  std::vector<float> offsets;  // of the markers from the segment's start, in order
};

// One marker stands for each whole spacing that fits, and the rest of the segment stays bare. With
// 0.4 wide markers the spacing is 0.5, so 2.4 units take four, at 0 to 1.5, and none at 2.0.
TEST_F(PreviewTest, MarkersStartOnTheSegmentAndRepeatAtTheirWidthPlusATenth) {
  const SegmentCase cases[] = {
      {"0.4 wide, 2.4 long", 0.4f, 2.4f, {0, 0.5f, 1.0f, 1.5f}},
      {"0.4 wide, shorter than one spacing", 0.4f, 0.45f, {}},
      {"no width, exactly a tenth", 0.0f, 0.1f, {}},
      {"no width, a quarter", 0.0f, 0.25f, {0, 0.1f}},
  };
  // A slanted direction of length 1, so that both x and z are tested and the offsets are plain
  // distances along the segment.
  const Vector3 start(1, 0, 2), dir = glm::normalize(Vector3(0.6f, 0, 0.8f));
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithMarkers(c.markerWidth);
    piece().CreateMarkers(start, start + dir * c.length);
    const std::vector<Vector3> shown = ShownMarkerPositions();
    ASSERT_EQ(shown.size(), c.offsets.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_LT(glm::distance(shown[i], start + dir * c.offsets[i]), 1e-5f) << i;
  }
}

TEST_F(PreviewTest, MarkersAreReusedInListOrderAndTakenFromThePoolOnlyWhenMoreAreNeeded) {
  StartWithMarkers(0.4f);
  const Vector3 start(0, 0, 2), x(1, 0, 0);
  piece().CreateMarkers(start, start + x * 2.4f);
  ASSERT_EQ(piece().ListMarker().size(), 4u);
  // Kept to show later that the same object is shown again, not an equal one made anew.
  const std::vector<platform::GameObject*> first = {piece().ListMarker()[0].get(), piece().ListMarker()[1].get()};
  piece().CreateTrajectories(0);
  EXPECT_EQ(ShownMarkers(), 0) << "length 0 only hides";
  // Two spacings of 0.5 fit into 1.2, so two of the four hidden markers are enough and neither
  // list nor pool grows.
  piece().CreateMarkers(start, start + x * 1.2f);
  EXPECT_EQ(ShownMarkers(), 2);
  EXPECT_EQ(piece().ListMarker().size(), 4u);
  EXPECT_EQ(pools().markerPoolSize(), 4u);
  EXPECT_TRUE(piece().ListMarker()[0]->activeSelf() && piece().ListMarker()[1]->activeSelf()) << "first in list order";
  EXPECT_EQ(piece().ListMarker()[0].get(), first[0]);
  piece().CreateTrajectories(0);
  // Eight spacings fit into 4.0: the four existing markers are used and four more come from the
  // pool.
  piece().CreateMarkers(start, start + x * 4.0f);
  EXPECT_EQ(ShownMarkers(), 8);
  EXPECT_EQ(piece().ListMarker().size(), 8u);
  EXPECT_EQ(pools().markerPoolSize(), 8u);
}

TEST_F(PreviewTest, APathFoldsAtAWallAndItsNextSegmentStartsWithAMarkerOnTheFold) {
  StartWithMarkers(0.4f);
  piece().transform().SetPosition({-4.8f, 0, 0});
  // Aimed along -x with a preview 3 units long: 1.7 to the wall's face at x = -6.5, 1.3 back.
  const glm::vec2 anchor = PieceOnScreen();
  Step([&](platform::Input& in) { in.Press(anchor); });
  // The preview is as long as the launch speed: a pull of 3 * 60 / 500 = 0.36 units gives 0.36 *
  // 500 / 60 = 3.
  Step([&](platform::Input& in) { in.Move(RightOfAnchor(3.0f * 60 / 500)); });
  const std::vector<Vector3> shown = ShownMarkerPositions();
  // The spacing starts afresh at the fold. The 1.7 units to the wall take markers at -4.8, -5.3
  // and -5.8, and the 1.3 back take -6.5 and -6.0; a spacing carried round the fold would put the
  // fourth at -6.3.
  ASSERT_EQ(shown.size(), 5u) << "three before the fold, two after";
  for (const Vector3& p : shown) {
    EXPECT_NEAR(p.z, 0, 1e-4f);
    EXPECT_GE(p.x, -6.5f - 1e-4f);
    EXPECT_LE(p.x, -4.8f + 1e-4f);
  }
  EXPECT_NEAR(shown[0].x, -4.8f, 1e-4f) << "on the piece";
  EXPECT_NEAR(shown[3].x, -6.5f, 1e-3f) << "on the fold";
  EXPECT_NEAR(shown[4].x, -6.0f, 1e-3f) << "folded back";
}

// One frame's preview costs no more for a pointer far off the screen than for a long drag on it:
// the path and its markers are bounded, and a pointer position that makes no aim keeps the last one.
TEST_F(PreviewTest, APreviewOfAnyLengthIsBounded) {
  StartWithMarkers(0.26f);
  const glm::vec2 anchor = PieceOnScreen();
  Step([&](platform::Input& in) { in.Press(anchor); });
  Step([&](platform::Input& in) { in.Move(RightOfAnchor(1.0f)); });
  // Shows that an ordinary drag makes markers, so the upper limits below are not met merely by an
  // empty preview.
  const int onScreen = ShownMarkers();
  ASSERT_GT(onScreen, 0);
  struct Case {
    const char* name;
    float length;
    bool shows;
  };
  const Case cases[] = {
      {"a billion units", 1e9f, true},
      {"the largest float", std::numeric_limits<float>::max(), true},
      {"infinite", std::numeric_limits<float>::infinity(), true},
      {"not a number", std::nanf(""), false},
      {"negative", -5.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    piece().CreateTrajectories(c.length);
    EXPECT_EQ(ShownMarkers() > 0, c.shows);
    EXPECT_LE(ShownMarkers(), 512);
    // The list is limited as well as the markers on show, since hidden ones stay in it and could
    // pile up from call to call.
    EXPECT_LE(piece().ListMarker().size(), 512u);
  }
  // Pointers far off the screen, held for a few frames each, then let go.
  for (const glm::vec2 far : {glm::vec2(1e7f, 1e7f), glm::vec2(-3e38f, 3e38f), glm::vec2(1e30f, -1e30f)}) {
    // The two larger pointers overflow a float when squared, which happens from about 1.8e19, so a
    // plain length would be infinite and a direction divided by it useless. The first, 1e7, is far
    // off but still squares to a finite number.
    Step([&](platform::Input& in) { in.Move(far); });
    Frames(2);
    EXPECT_LE(ShownMarkers(), 512);
    const Vector3 dir = piece().ForceDir();
    EXPECT_TRUE(std::isfinite(dir.x) && std::isfinite(dir.z)) << far.x;
  }
  // Lets go with the farthest-fetched pointer still in place, so the launch itself must cope with
  // the extreme pull.
  Step([](platform::Input& in) { in.Release(); });
  Frames(30);
  const Vector3 at = piece().transform().position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.z)) << "the launch leaves the field and is stopped";
  EXPECT_LE(pools().markerPoolSize(), 512u);
}

}  // namespace
}  // namespace gameplaytest
