// The game session in the real "Ingame" scene: what it announces, which level it plays and what it
// stores, the one-second fall check with its revive or game over, the revive itself, and the pace
// at which packs follow one another and the level completes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "GameplayFixture.h"
#include "services/AdManager.h"
#include "services/PreferenceKey.h"

namespace gameplaytest {
namespace {

// A subscription to the session's event for the length of a test.
struct Announcements {
  // Both lists are declared before the token, so they exist by the time the token's initializer
  // subscribes a handler that writes to them.
  std::vector<IngameState> states;
  std::vector<PlayerState> pieceStateWhenAnnounced;
  StaticEvent<IngameState>::Token token = IngameManager::GameStateChanged.Subscribe([this](IngameState s) {
    states.push_back(s);
    // Without a piece in the scene nothing is recorded here, so this list can be shorter than the
    // states and the two need not line up by index.
    if (PlayerController* p = PlayerController::Instance()) pieceStateWhenAnnounced.push_back(p->PlayerState());
  });
  // The handler holds this object's address, so the subscription has to end with the object. For
  // the same reason the object must stay where it was created and not be copied.
  ~Announcements() { IngameManager::GameStateChanged.Unsubscribe(token); }
};

// Frames of `step` until at least `seconds` have accumulated in 32-bit float, as the session counts.
int FramesToAccumulate(float seconds, double step) {
  int n = 0;
  // Adding in float repeats the rounding of a running float timer, which a plain division could
  // miss by a frame. With a step of 1/64, one second takes 64 additions and 0.55 seconds takes 36,
  // because 35 steps reach only 0.547. A sum that exactly equals the target ends the loop.
  for (float t = 0; t < seconds; t += static_cast<float>(step)) ++n;
  return n;
}

class SessionTest : public GameplayTest {
 protected:
  /// Pushes every standing tile of the pack in play, as the piece would.
  void PushAllTiles() {
    // Tiles that were already pushed are skipped, so a test may push some by hand first and still
    // clear the rest here.
    for (DominoTileController* tile : Tiles())
      if (!tile->IsPushed()) tile->OnHitByPlayer({0, 0, 1});
  }
  /// Runs until a pack other than `pack` is in play or the session leaves Ingame_Playing.
  int UntilPackAfter(DominoPackController* pack, int limit) {
    return FramesUntil(
        [&] {
          // CurrentPack() is null in the pause between two packs. That must not pass for a new
          // pack, so the wait goes on until a different one appears. After the last pack none
          // follows, and the change of state ends the wait instead.
          DominoPackController* now = CurrentPack();
          return (now != nullptr && now != pack) || session().IngameState() != Ingame_Playing;
        },
        limit);
  }
  /// Clears pack after pack until the session leaves Ingame_Playing.
  void ClearEveryPack() {
    // The guard bounds the loop at eight packs, so a session that never completes cannot hang the
    // test. A failed ASSERT in here leaves just this helper, which is why the caller checks the
    // final state itself.
    for (int guard = 0; guard < 8 && session().IngameState() == Ingame_Playing; ++guard) {
      DominoPackController* pack = CurrentPack();
      ASSERT_NE(pack, nullptr);
      PushAllTiles();
      ASSERT_GT(UntilPackAfter(pack, 900), 0)
          << "the pack " << pack->gameObject().name() << " was never replaced";
    }
  }
  /// A rewarded video requested through the ad service and watched to the end.
  void WatchRevideVideo() {
    hub().AdManager().ShowRewardedVideoAd();
    // The video does not have to open in the frame that asks for it. Waiting until it is showing
    // makes sure the tick and the close below act on an open video, and the two frames afterwards
    // give the session time to take up the result before the caller looks.
    ASSERT_GT(FramesUntil([&] { return ads->showing() == platform::AdMediationService::Showing::RewardedVideo; }, 60), 0);
    ads->Tick(ads->videoSeconds());
    ads->Close();
    Frames(2);
  }
};

TEST_F(SessionTest, TheFirstPlayingIsAnnouncedAndAStateSetToItsValueIsNot) {
  // Subscribed before the level starts, or the first Ingame_Playing would be missed.
  Announcements seen;
  PlayPacks({Pack("A", {Tile("T1", 0, 10)})});
  EXPECT_EQ(seen.states, std::vector<IngameState>{Ingame_Playing});
  // Each state is set twice in a row. The second call leaves the value as it was, so the list
  // grows by one entry per pair.
  session().Revive();
  session().Revive();
  session().GameOver();
  session().GameOver();
  EXPECT_EQ(seen.states, (std::vector<IngameState>{Ingame_Playing, Ingame_Revive, Ingame_GameOver}));
}

TEST_F(SessionTest, ALevelOfThreeTemplatesPlaysEachOnceWithProgressPerClearedPack) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10)}), Pack("B", {Tile("T1", 1, 10)}), Pack("C", {Tile("T1", -1, 10)})});
  std::vector<std::string> played;
  // The first entry is read before any push, which gives "0/3". Each round then adds the text
  // right after the push with no frame in between, so the counter has to change with the last push
  // and not when the next pack arrives.
  std::vector<std::string> progress{Shown("levelProgressCountTxt")};
  for (int i = 0; i < 3; ++i) {
    DominoPackController* pack = CurrentPack();
    ASSERT_NE(pack, nullptr) << "pack " << i;
    played.push_back(pack->gameObject().name());
    EXPECT_EQ(session().CurrentDominoTile(), 1);
    for (DominoTileController* tile : Tiles()) tile->OnHitByPlayer({0, 0, 1});
    progress.push_back(Shown("levelProgressCountTxt"));
    ASSERT_GT(UntilPackAfter(pack, 600), 0);
  }
  // The order in which a level plays its templates is not part of the check, so the names are
  // sorted. Each must occur exactly once.
  std::sort(played.begin(), played.end());
  EXPECT_EQ(played, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(progress, (std::vector<std::string>{"0/3", "1/3", "2/3", "3/3"}));
  EXPECT_EQ(session().IngameState(), Ingame_CompletedLevel);
  EXPECT_EQ(session().CurrentSolvedDominoPack(), 3);
}

struct LevelCase {
  const char* name;
  std::optional<int> stored;  // TARQUEL_SAVED_LEVEL when the scene starts
  // Zero means that no testing level is set. Any other value is played in place of the saved level
  // and leaves the stored number alone: with 9 stored and 4 testing, level 4 is played and 9
  // remains even after completion.
  int testingLevel;
  int played;                 // the level the session says it plays
  int storedAtStart;
  int storedAfterCompletion;
};

TEST_F(SessionTest, TheLevelPlayedAndTheLevelStored) {
  const LevelCase cases[] = {
      {"no saved level", std::nullopt, 0, 1, 1, 2},
      {"a testing level", 9, 4, 4, 9, 9},
      {"level 7", 7, 0, 7, 7, 8},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    // Each case gets its own empty store, filled before Boot so that the game starts with that
    // value. Otherwise the level stored by the previous case would carry over.
    store = platform::PreferenceStore::InMemory();
    if (c.stored) store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, *c.stored);
    Boot();
    StartIngame();
    // Set after the scene has started but before its first frame, which is when the session
    // settles the level it plays.
    session().testingLevel = c.testingLevel;
    rt->Frame(k60);
    EXPECT_EQ(session().PlayedLevel(), c.played);
    // The fallback of -1 tells a missing key from a stored level. In the first case nothing was
    // stored, so reading 1 here proves that the session wrote it at the start.
    EXPECT_EQ(store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, -1), c.storedAtStart);
    // Levels are looked up by their number, because their position in the list need not match it.
    const auto authored = std::find_if(assets->ingame.levels.begin(), assets->ingame.levels.end(),
                                       [&](const LevelConfig& l) { return l.levelNumber == c.played; });
    ASSERT_NE(authored, assets->ingame.levels.end());
    EXPECT_EQ(session().TotalDominoPack(), static_cast<int>(authored->listDominoPackTemplate.size()));
    ClearEveryPack();
    EXPECT_EQ(session().IngameState(), Ingame_CompletedLevel);
    EXPECT_EQ(store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, -1), c.storedAfterCompletion);
  }
}

TEST_F(SessionTest, WithoutProvenVariationsLevelsPastTheLastAuthoredOneComeRoundAgain) {
  Boot();
  // An empty table leaves nothing to generate from, so the session has to fall back on the
  // authored levels. It is emptied before the scene starts.
  assets->ingame.endless = EndlessLevels{};
  std::vector<const LevelConfig*> authored;
  for (const LevelConfig& l : assets->ingame.levels) authored.push_back(&l);
  // The wrap-around follows level numbers, whatever order the assets list them in. The pointers
  // refer into the assets' own list, which must not change while they are in use.
  std::sort(authored.begin(), authored.end(), [](auto* a, auto* b) { return a->levelNumber < b->levelNumber; });
  const int count = static_cast<int>(authored.size());
  ASSERT_GE(count, 2);
  for (int saved : {count + 1, count + 2, 2 * count, 2 * count + 1}) {
    SCOPED_TRACE("saved level " + std::to_string(saved));
    store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, saved);
    StartIngame();
    rt->Frame(k60);
    // Level numbers start at 1, hence the shift before the remainder. With 40 authored levels,
    // saved level 41 gives index 0, 80 gives index 39 and 81 gives index 0 again.
    const LevelConfig& expected = *authored[static_cast<size_t>((saved - 1) % count)];
    EXPECT_EQ(session().PlayedLevel(), saved);
    EXPECT_EQ(session().TotalDominoPack(), static_cast<int>(expected.listDominoPackTemplate.size()));
    // Multisets, so that a template listed twice must also be built twice. After one frame every
    // pack of the level already stands among the scene's roots, including those whose turn comes
    // later.
    std::multiset<std::string> wanted, built;
    for (const auto& t : expected.listDominoPackTemplate) wanted.insert(t->name());
    for (const auto& root : rt->activeScene().roots())
      if (root->GetComponent<DominoPackController>()) built.insert(root->name());
    EXPECT_EQ(built, wanted);
    // Completing directly spares playing the packs, since just the stored number matters here.
    session().CompletedLevel();
    EXPECT_EQ(store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, -1), saved + 1) << "no upper bound";
  }
}

// ---- The fall check ---------------------------------------------------------------------------

struct FailCase {
  const char* name;
  const char* fill;
  bool reviveFirst;  // a first failure was revived through a watched video
  IngameState expected;
};

TEST_F(SessionTest, TheRunFailsInTheFirstFrameWithOneSecondAccumulated) {
  const FailCase cases[] = {
      {"a video is ready", "always", false, Ingame_Revive},
      {"no video is ready", "never", false, Ingame_GameOver},
      {"already revived, a video ready", "always", true, Ingame_GameOver},
  };
  const int second = FramesToAccumulate(1.0f, k64);
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    PlayPacks({Pack("A", {Tile("T1", -3, 10), Tile("T2", 3, 10)})}, c.fill, k64);
    if (c.reviveFirst) {
      // A whole failure and revive is played first, because a run is revived once. The second
      // failure then ends the game even though a video is ready.
      session().CheckNumberOfDominoTileFall();
      Frames(second, k64);
      ASSERT_EQ(session().IngameState(), Ingame_Revive);
      WatchRevideVideo();
      ASSERT_EQ(session().IngameState(), Ingame_Playing);
      ASSERT_TRUE(session().IsRevived());
    }
    // Subscribed only now, so the states of the first failure and its revive stay out of the list.
    Announcements seen;
    session().CheckNumberOfDominoTileFall();  // the piece has come to rest
    // One frame short of the second must still be playing and the next frame must fail, which pins
    // the check to a single frame.
    Frames(second - 1, k64);
    EXPECT_EQ(session().IngameState(), Ingame_Playing) << "failed before one second";
    rt->Frame(k64);
    EXPECT_EQ(session().IngameState(), c.expected);
    // One entry means one announcement. The piece was still living then and is dead by the end of
    // the same frame, so listeners hear of the new state before the piece dies.
    EXPECT_EQ(seen.pieceStateWhenAnnounced, std::vector<PlayerState>{Player_Living}) << "the piece dies after the state";
    EXPECT_EQ(piece().PlayerState(), Player_Died);
  }
}

TEST_F(SessionTest, APushBeforeTheSecondIsOutRestartsIt) {
  PlayPacks({Pack("A", {Tile("T1", -3, 10), Tile("T2", 3, 10)})}, "never", k64);
  const int second = FramesToAccumulate(1.0f, k64);
  session().CheckNumberOfDominoTileFall();
  Frames(FramesToAccumulate(0.9f, k64), k64);
  // T2 still stands, so this push restarts the check without clearing the pack.
  TileNamed("T1").OnHitByPlayer({0, 0, 1});
  Frames(second - 1, k64);
  EXPECT_EQ(session().IngameState(), Ingame_Playing) << "the push did not restart the second";
  // At a step of 1/64, 58 frames ran before the push and 63 after it, well over a second in all.
  // The failure may come one or two frames later, which allows for where in the frame the restart
  // takes effect.
  EXPECT_GT(FramesUntil([&] { return session().IngameState() != Ingame_Playing; }, 2, k64), 0);
  EXPECT_EQ(session().IngameState(), Ingame_GameOver);
}

TEST_F(SessionTest, AClearedPackEndsTheFallCheckWithoutFailing) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10)}), Pack("B", {Tile("T1", 0, 10)})});
  session().CheckNumberOfDominoTileFall();
  // This clears pack A while the check is running. Pack B's tile is never pushed, so a check that
  // lived on would fail the run within the 180 frames.
  TileNamed("T1").OnHitByPlayer({0, 0, 1});
  Frames(180);
  EXPECT_EQ(session().IngameState(), Ingame_Playing);
  EXPECT_EQ(session().CurrentSolvedDominoPack(), 1);
}

TEST_F(SessionTest, AReviveStandsThePacksTilesAgainAndCountsTheActiveOnes) {
  PlayPacks({Pack("A", {Tile("T1", -3, 10), Tile("T2", 0, 10), Tile("T3", 3, 10)})}, "always");
  std::vector<Vector3> authored;
  for (DominoTileController* tile : Tiles()) authored.push_back(tile->transform().localPosition());
  DominoTileController& pushed = TileNamed("T1");
  pushed.OnHitByPlayer({0, 0, 1});
  ASSERT_GT(FramesUntil([&] { return pushed.IsRigidbodySleep(); }, 200), 0);
  // Adds the shift in depth to the loss of uprightness, as up.y is 1 for a standing tile. Without
  // a real fall the comparison of positions after the revive would prove nothing.
  ASSERT_GT(std::abs(pushed.transform().localPosition().z - authored[0].z) + std::abs(pushed.transform().up().y - 1), 0.05f)
      << "the pushed tile should have fallen";
  ObjectNamed("T3").SetActive(false);  // a tile out of play no longer counts
  session().CheckNumberOfDominoTileFall();
  ASSERT_GT(FramesUntil([&] { return session().IngameState() == Ingame_Revive; }, 120), 0);
  const std::string progress = Shown("levelProgressCountTxt");

  WatchRevideVideo();
  ASSERT_EQ(session().IngameState(), Ingame_Playing);
  EXPECT_TRUE(session().IsRevived());
  const std::vector<DominoTileController*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  // Kinematic with a trigger collider is how a tile stands before it is pushed. A revive has to
  // restore that as well as the position, or the tile could not be knocked over again.
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(tiles[i]->gameObject().name());
    EXPECT_FALSE(tiles[i]->IsPushed());
    EXPECT_FALSE(tiles[i]->IsRigidbodySleep());
    EXPECT_TRUE(tiles[i]->rigid->isKinematic());
    EXPECT_TRUE(tiles[i]->boxCollider->isTrigger());
    EXPECT_NEAR(glm::distance(tiles[i]->transform().localPosition(), authored[i]), 0.0f, 1e-5f);
  }
  EXPECT_EQ(session().CurrentDominoTile(), CurrentPack()->GetNumberOfDominoTile());
  // T1 stands again and T2 was never pushed, which makes two. T3 is still among the three tiles
  // listed but is inactive, so it is left out.
  EXPECT_EQ(session().CurrentDominoTile(), 2);
  EXPECT_EQ(session().CurrentSolvedDominoPack(), 0);
  EXPECT_EQ(Shown("levelProgressCountTxt"), progress);
  // The piece is put back at its start and made ready again.
  Frames(60);
  EXPECT_EQ(piece().transform().position(), Vector3(0.0f));
  EXPECT_EQ(piece().PlayerState(), Player_Living);
}

// ---- Pace of packs and completion -------------------------------------------------------------

struct NextPackCase {
  const char* name;
  bool pieceMoving;  // launched far along x, so it is still sliding when the tile has come to rest
};

TEST_F(SessionTest, TheNextPackComesOnlyOnceTheClearedPackRestsAndThePieceStoppedThenAfterAPause) {
  const NextPackCase cases[] = {{"the piece idle", false}, {"the piece still sliding", true}};
  const int pause = FramesToAccumulate(0.55f, k64);
  for (const NextPackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shutdown();
    PlayPacks({Pack("A", {Tile("T1", 0, 10)}), Pack("B", {Tile("T1", 0, 10)})}, "never", k64);
    if (c.pieceMoving) Launch(RightOfAnchor(2.0f), k64);
    DominoPackController* first = CurrentPack();
    DominoTileController& tile = TileNamed("T1");
    tile.OnHitByPlayer({0, 0, 1});
    // Until both have come to rest the cleared pack stays; it goes in the frame that sees both
    // (the session looks once a frame, so that may be the frame after the last of them).
    int frames = 0, bothAt = -1;
    // The frame limit ends the loop if the pack never goes, and the assertion below then reports
    // it.
    while (first->gameObject().activeInHierarchy() && frames < 600) {
      rt->Frame(k64);
      ++frames;
      if (bothAt < 0 && tile.IsRigidbodySleep() && piece().PushForce() <= 0) bothAt = frames;
    }
    ASSERT_FALSE(first->gameObject().activeInHierarchy());
    // bothAt keeps its -1 if the pack disappears while something still moves, so this catches a
    // pack removed too early.
    ASSERT_GT(bothAt, 0) << "the pack went before the tile rested and the piece stopped";
    EXPECT_LE(frames - bothAt, 1);
    if (c.pieceMoving) {
      EXPECT_GT(frames, 140) << "the piece should have been the last to stop";
    }
    EXPECT_FALSE(piece().meshRenderer->enabled()) << "the piece is hidden while it is put back";
    EXPECT_FALSE(ActiveSmokes().empty()) << "the cleared pack vanishes with smoke";
    // The pause is counted from the frame in which the old pack vanished. At a step of 1/64 it
    // lasts 36 frames: after 35 there is no pack in play, and the next frame brings one.
    Frames(pause - 1, k64);
    EXPECT_EQ(CurrentPack(), nullptr) << "the next pack came before the pause was over";
    rt->Frame(k64);
    ASSERT_NE(CurrentPack(), nullptr);
    EXPECT_NE(CurrentPack(), first);
    EXPECT_EQ(session().CurrentDominoTile(), 1);
  }
}

TEST_F(SessionTest, TheLastPackCompletesTheLevelHalfASecondAfterItsLastPushWhateverStillMoves) {
  PlayPacks({Pack("A", {Tile("T1", 0, 10)})}, "never", k64);
  Launch(RightOfAnchor(2.0f), k64);
  TileNamed("T1").OnHitByPlayer({0, 0, 1});
  // Counted from the push, because a sole pack is also the last. At a step of 1/64 this is 32
  // frames.
  const int half = FramesToAccumulate(0.5f, k64);
  Frames(half - 1, k64);
  EXPECT_EQ(session().IngameState(), Ingame_Playing);
  rt->Frame(k64);
  EXPECT_EQ(session().IngameState(), Ingame_CompletedLevel);
  EXPECT_GT(piece().PushForce(), 0) << "the session does not wait for the piece";
  // Nothing was stored beforehand, so level 1 was played and completing it stores 2.
  EXPECT_EQ(store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, -1), 2);
  // The piece stops dead where it is.
  EXPECT_EQ(piece().PlayerState(), Player_CompletedLevel);
  const Vector3 at = piece().transform().position();
  // The piece still had force left when the level completed, so ten more frames would move it
  // visibly if it kept sliding.
  Frames(10, k64);
  EXPECT_EQ(piece().transform().position(), at);
}

}  // namespace
}  // namespace gameplaytest
