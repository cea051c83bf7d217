#pragma once
// The game session of the "Ingame" scene: picks and dresses the level, builds its packs in random
// order, brings them in one by one, counts pushed tiles, and decides completion, revive and game over.
// It never polls: its start-up, the calls of tiles, piece, revive screen and ad service, and its own
// timed tasks drive it.
#include <vector>

#include "gameplay/EndlessLevels.h"
#include "gameplay/IngameState.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/StaticEvent.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Material.h"
// Complete types: copying the session copies its checked references to them.
#include "gameplay/DominoPackController.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace Tarquel {

class IngameManager : public platform::ComponentT<IngameManager> {
 public:
  /// The live session, or none (the newest copy wins; cleared on destruction).
  static IngameManager* Instance() { return instance_.get(); }
  /// Raised inside the state setter, only when the state really changes.
  static StaticEvent<Tarquel::IngameState> GameStateChanged;
  /// Raised with the new solved count each time the last tile of the current pack has been pushed,
  /// right after the progress screen heard of it (the last pack's too).
  static StaticEvent<int> PackSolved;

  /// The process-wide theme: GREEN at start, kept across scene loads, never stored.
  static Tarquel::EnvironmentType EnvironmentType() { return environmentType_; }
  static void SetEnvironmentType(Tarquel::EnvironmentType environmentType) { environmentType_ = environmentType; }

  // Authored.
  int testingLevel = 0;         ///< 0: play the saved level; else always this level, never advancing it
  float reviveWaitTime = 5;     ///< seconds of the revive countdown
  std::vector<LevelConfig> listLevelConfig;
  /// Makes the levels past the last of listLevelConfig; owned by the content, which outlives scenes.
  const EndlessLevels* endlessLevels = nullptr;
  platform::Ref<platform::MeshFilter> groundTopMeshFilter;
  platform::Ref<platform::MeshRenderer> groundTopMeshRenderer;
  platform::Ref<platform::MeshFilter> groundBottomMeshFilter;
  platform::Ref<platform::MeshRenderer> groundBottomMeshRenderer;
  platform::Ref<platform::MeshFilter> wallMeshFilter;
  platform::Ref<platform::MeshRenderer> wallMeshRenderer;
  platform::MaterialPtr backgroundMaterial;  ///< with "_TopColor" and "_BottomColor"
  std::vector<platform::Ref<platform::ParticleSystem>> completedLevelEffects;

  Tarquel::IngameState IngameState() const { return ingameState_; }
  float ReviveWaitTime() const { return reviveWaitTime; }
  float DominoFallingForce() const { return dominoFallingForce_; }
  bool IsRevived() const { return isRevived_; }
  int CurrentSolvedDominoPack() const { return currentSolvedDominoPack_; }
  int TotalDominoPack() const { return totalDominoPack_; }
  int CurrentDominoTile() const { return currentDominoTile_; }
  /// The level being played (after the fallback for levels past the last authored one).
  int PlayedLevel() const { return playedLevel_; }

  void PlayingGame();
  void Revive();
  void GameOver();
  void CompletedLevel();
  /// The revive was granted (the ad service, after a watched video during Ingame_Revive).
  void SetContinueGame();
  /// One more tile of the current pack was pushed (each tile calls it once, at its first push).
  void CountingDominoTileFall();
  /// The piece has come to rest: starts the one-second fall check.
  void CheckNumberOfDominoTileFall();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void WriteReport(nlohmann::json& state) const override;

  static void Describe(platform::Fields<IngameManager>& f);

 private:
  void SetIngameState(Tarquel::IngameState state);
  void BringInNextPack();
  /// Before the first frame of play, makes ready what the level's play makes (IngameReserve.cpp).
  void ReserveForPlay();
  const LevelConfig* ChooseLevel(int level);

  platform::Task CRPlayBGMusic(float delay);
  platform::Task CRStopBGMusic(float delay);
  platform::Task CRPauseBGMusic(float delay);
  platform::Task CRResumeBGMusic(float delay);
  platform::Task CRCreateNextDominoPack();
  platform::Task CRCheckingDominoFallCount();
  platform::Task CRWaitAndCallCompleteLevel();

  static platform::Ref<IngameManager> instance_;
  static Tarquel::EnvironmentType environmentType_;

  float dominoFallingForce_ = 0;
  bool isRevived_ = false;
  // Construction value GameOver, so that the first change to Playing is announced.
  Tarquel::IngameState ingameState_ = Ingame_GameOver;
  std::vector<platform::Ref<DominoPackController>> listDominoPackControl;
  platform::Ref<DominoPackController> currentDominoPackControl;
  int currentSolvedDominoPack_ = 0;
  int totalDominoPack_ = 0;
  int currentDominoTile_ = 0;
  int playedLevel_ = 0;
  LevelConfig generatedLevel_;  // the record of a level past the authored ones
};

}  // namespace Tarquel
