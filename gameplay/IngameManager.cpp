/*
 * Runs one play session, from choosing a level record to completion, revive or game over. Start
 * copies the record's packs, inactive and shuffled, into a queue, and BringInNextPack takes them
 * from its front. Pushed tiles count currentDominoTile_ down; zero schedules the next pack or,
 * with the queue empty, the level's end. A fall check started in between ends the run when that
 * count stops moving too early. State changes pass through SetIngameState, which tells the
 * listeners, and whatever has to wait runs as a task.
 */
#include "gameplay/IngameManager.h"

#include "gameplay/SceneSingleton.h"
#include <algorithm>
#include <nlohmann/json.hpp>

#include "gameplay/DominoPackController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFields.h"
// Calls back up to the screens, as the game's design has it: the scene's controlling component
// reports its start to the screen manager, the session shows its progress on the playing screen, and
// a completed level puts the stop-bouncing button away.
#include "screens/OnlyForThisButton.h"
#include "screens/PlayingViewController.h"
#include "screens/ViewManager.h"
#include "services/AdManager.h"
#include "platform/core/Saturate.h"
#include "services/PreferenceKey.h"
#include "services/SavedLevel.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

platform::Ref<IngameManager> IngameManager::instance_;
Tarquel::EnvironmentType IngameManager::environmentType_ = GREEN;
StaticEvent<Tarquel::IngameState> IngameManager::GameStateChanged;
StaticEvent<int> IngameManager::PackSolved;

// endlessLevels is not listed because it is a pointer set in code. BuildIngameWorld also replaces
// testingLevel, reviveWaitTime and listLevelConfig after the scene file is read, so values
// authored there for these three do not last.
void IngameManager::Describe(platform::Fields<IngameManager>& f) {
  f("testingLevel", &IngameManager::testingLevel, {.min = 0})("reviveWaitTime", &IngameManager::reviveWaitTime, {.min = 0})(
      "listLevelConfig", &IngameManager::listLevelConfig)("groundTopMeshFilter", &IngameManager::groundTopMeshFilter)(
      "groundTopMeshRenderer", &IngameManager::groundTopMeshRenderer)(
      "groundBottomMeshFilter", &IngameManager::groundBottomMeshFilter)(
      "groundBottomMeshRenderer", &IngameManager::groundBottomMeshRenderer)("wallMeshFilter", &IngameManager::wallMeshFilter)(
      "wallMeshRenderer", &IngameManager::wallMeshRenderer)("backgroundMaterial", &IngameManager::backgroundMaterial)(
      "completedLevelEffects", &IngameManager::completedLevelEffects);
}

void IngameManager::Awake() {
  TakeSceneInstance(instance_, *this);
}

void IngameManager::OnDestroy() {
  ReleaseSceneInstance(instance_, *this);
}

namespace {
SoundManager& Sound() { return ServicesManager::Instance()->SoundManager(); }
}  // namespace

// Tries an authored record with packs first, then a generated one, then the authored ones in
// rotation; null means no authored record has packs and none was generated. The result points into
// listLevelConfig or generatedLevel_, so it holds only while those stay unchanged.
const LevelConfig* IngameManager::ChooseLevel(int level) {
  int lastAuthored = 0;
  for (const LevelConfig& config : listLevelConfig) {
    if (config.levelNumber == level && !config.listDominoPackTemplate.empty()) return &config;
    // Records without packs do not count as authored. With packs in levels 1 to 10 and an empty
    // record 11, lastAuthored is 10, and level 11 is generated as the first one past the end.
    if (!config.listDominoPackTemplate.empty()) lastAuthored = std::max(lastAuthored, config.levelNumber);
  }
  // Past the last authored level (the saved level has no upper bound) the levels are generated
  // from proven pack variations, the same for a number on every machine.
  if (endlessLevels != nullptr && level > lastAuthored) {
    // Kept in a member because the caller receives a pointer to it; a local record would be gone
    // on return.
    generatedLevel_ = endlessLevels->Generate(runtime(), level, level - lastAuthored);
    if (!generatedLevel_.listDominoPackTemplate.empty()) return &generatedLevel_;
  }
  // Without proven variations the authored levels come round again, so a player still gets real levels.
  std::vector<const LevelConfig*> playable;
  for (const LevelConfig& config : listLevelConfig)
    if (!config.listDominoPackTemplate.empty()) playable.push_back(&config);
  if (playable.empty()) return nullptr;
  // Sorts pointers, so the authored list keeps its own order while the rotation follows the level
  // numbers.
  std::sort(playable.begin(), playable.end(),
            [](const LevelConfig* a, const LevelConfig* b) { return a->levelNumber < b->levelNumber; });
  const int count = static_cast<int>(playable.size());
  // With ten playable records, level 13 gives (13 - 1) % 10 = 2, the third record. Levels below 1
  // count as 1. A gap in the numbering lands here too: with 1, 2, 4 and 5 authored, level 3 gives
  // index 2, the record of level 4.
  const int index = ((std::max(level, 1) - 1) % count + count) % count;
  return playable[static_cast<size_t>(index)];
}

void IngameManager::Start() {
  runtime().time().SetTargetFrameRate(60);
  ViewManager::Instance->OnLoadingSceneDone(runtime().scenes().ActiveSceneName());
  ServicesManager::Instance()->CoinManager().ResetCollectedCoins();
  // Cleared before PlayingGame, which reads it to tell a fresh start from a revive.
  isRevived_ = false;

  platform::PreferenceStore& store = Preferences(*this);
  if (!store.HasKey(PreferenceKey::SAVED_LEVEL_PPK)) store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, 1);
  const int level = testingLevel != 0 ? testingLevel : SavedLevel(store);
  const LevelConfig* config = ChooseLevel(level);
  // Keeps the number asked for, not the record's: level 13 played from the third record still
  // reports 13.
  playedLevel_ = level;

  if (config != nullptr) {
    PoolManager& pools = *PoolManager::Instance();
    if (groundTopMeshFilter) groundTopMeshFilter->SetSharedMesh(pools.GetGroundTopMesh());
    if (groundTopMeshRenderer) groundTopMeshRenderer->SetSharedMaterial(pools.GetGroundTopMaterial());
    if (groundBottomMeshFilter) groundBottomMeshFilter->SetSharedMesh(pools.GetGroundBottomMesh());
    if (groundBottomMeshRenderer) groundBottomMeshRenderer->SetSharedMaterial(pools.GetGroundBottomMaterial());
    if (wallMeshFilter) wallMeshFilter->SetSharedMesh(pools.GetWallMesh());
    if (wallMeshRenderer) wallMeshRenderer->SetSharedMaterial(pools.GetWallMaterial());

    platform::Random& random = *runtime().Get<platform::Random>();
    // Drawn once and kept for the whole level. It comes from the same generator as the pack order
    // below, so swapping the two changes what a given random sequence produces.
    dominoFallingForce_ = random.Range(config->minDominoFallingForce, config->maxDominoFallingForce);

    if (backgroundMaterial) {
      backgroundMaterial->SetColor("_TopColor", config->backgroundTopColor);
      backgroundMaterial->SetColor("_BottomColor", config->backgroundBottomColor);
    }

    // Shuffles by drawing indexes and skipping those already taken: for three packs, draws of 2,
    // 2, 0, 1 give the order 2, 0, 1. Repeats are judged by index, so a template listed twice is
    // played twice. The draw's upper bound has to be exclusive, since i indexes the list directly.
    std::vector<int> used;
    const int n = static_cast<int>(config->listDominoPackTemplate.size());
    while (static_cast<int>(listDominoPackControl.size()) < n) {
      const int i = random.Range(0, n);
      if (std::find(used.begin(), used.end(), i) != used.end()) continue;
      used.push_back(i);
      const platform::GameObject* tmpl = config->listDominoPackTemplate[static_cast<size_t>(i)].get();
      platform::GameObject& copy =
          runtime().Instantiate(*tmpl, platform::Vector3(0.0f), platform::Quaternion(1, 0, 0, 0));
      // Stays hidden until BringInNextPack activates it, so that one pack is in play at a time.
      copy.SetActive(false);
      listDominoPackControl.push_back(copy.GetComponent<DominoPackController>());
    }
    // Taken while the queue is still full; BringInNextPack shortens it, and the progress display
    // needs the original total.
    totalDominoPack_ = static_cast<int>(listDominoPackControl.size());
    // Sizes the reserve from the queued packs, so it has to run after the loop and before
    // PlayingGame removes the first one.
    ReserveForPlay();
  } else {
    // Play is still entered below: the queue is empty, so no pack appears and the progress shows 0
    // of 0.
    platform::LogError("level " + std::to_string(level) + ": no level record with packs is authored");
  }
  PlayingGame();
}

// The field is set before the event is raised, so a listener that asks IngameState() already gets
// the new state.
void IngameManager::SetIngameState(Tarquel::IngameState state) {
  if (ingameState_ == state) return;
  ingameState_ = state;
  GameStateChanged.Raise(state);
}

// The front pack is stored as current before it is erased from the queue, and its tiles are
// counted after OnSetup. With an empty queue the current pack and its count stay as they were.
void IngameManager::BringInNextPack() {
  if (listDominoPackControl.empty()) return;
  currentDominoPackControl = listDominoPackControl.front();
  DominoPackController& pack = *currentDominoPackControl;
  pack.transform().SetPosition(platform::Vector3(0, -0.5f, 0));
  pack.gameObject().SetActive(true);
  pack.OnSetup();
  listDominoPackControl.erase(listDominoPackControl.begin());
  currentDominoTile_ = pack.GetNumberOfDominoTile();
}

namespace {
// Progress is display only: without a screen manager or playing screen the session goes on
// counting.
void UpdateLevelProgressUI(int solved, int total) {
  if (!ViewManager::Instance || !ViewManager::Instance->IngameViewController()) return;
  if (PlayingViewController* playing = ViewManager::Instance->IngameViewController()->PlayingViewControl())
    playing->UpdateLevelProgressUI(solved, total);
}
}  // namespace

// Start arrives here with isRevived_ false, SetContinueGame with it true. A revive replays the
// current pack from its beginning with a full tile count, while the solved count and the queue
// stay untouched.
void IngameManager::PlayingGame() {
  SetIngameState(Ingame_Playing);
  if (!isRevived_) {
    StartCoroutine(CRPlayBGMusic(0.5f));
    BringInNextPack();
    UpdateLevelProgressUI(currentSolvedDominoPack_, totalDominoPack_);
  } else {
    StartCoroutine(CRResumeBGMusic(0.5f));
    if (currentDominoPackControl) {
      currentDominoPackControl->ResetAllDominoTiles();
      currentDominoTile_ = currentDominoPackControl->GetNumberOfDominoTile();
    }
  }
}

// The flag has to be set before PlayingGame, which branches on it. It stays set for the rest of
// the session, so the next failed fall check ends in game over: one revive per run.
void IngameManager::SetContinueGame() {
  isRevived_ = true;
  PlayingGame();
}

void IngameManager::CountingDominoTileFall() {
  currentDominoTile_ -= 1;
  // Only the step to exactly zero counts as solved. The current pack has already left the queue,
  // so with three packs the queue holds 2, 1 and 0 at this point, and the third one leads to the
  // level's end.
  if (currentDominoTile_ == 0) {
    if (!listDominoPackControl.empty()) {
      StartCoroutine(CRCreateNextDominoPack());
    } else {
      StartCoroutine(CRWaitAndCallCompleteLevel());
    }
    currentSolvedDominoPack_ += 1;
    UpdateLevelProgressUI(currentSolvedDominoPack_, totalDominoPack_);
    PackSolved.Raise(currentSolvedDominoPack_);
  }
}

// Each call starts its own task; checks that overlap end by themselves once the state leaves
// Ingame_Playing.
void IngameManager::CheckNumberOfDominoTileFall() { StartCoroutine(CRCheckingDominoFallCount()); }

// Pauses the music rather than stopping it, because PlayingGame resumes it if the revive is
// granted.
void IngameManager::Revive() {
  SetIngameState(Ingame_Revive);
  StartCoroutine(CRPauseBGMusic(0.5f));
}

void IngameManager::GameOver() {
  SetIngameState(Ingame_GameOver);
  StartCoroutine(CRStopBGMusic(0));
  // The run's end is a moment the player may close the game at: what changed goes to disk now
  // (the saved level created at the start, among others).
  platform::PreferenceStore& store = Preferences(*this);
  if (store.HasUnsavedChanges()) SaveNow(store, "the preferences at game over");
}

void IngameManager::CompletedLevel() {
  SetIngameState(Ingame_CompletedLevel);
  StartCoroutine(CRStopBGMusic(0));
  Sound().PlayOneSound(Sound().completedLevel);
  for (auto& effect : completedLevelEffects)
    if (effect) effect->Play();
  // The celebration has nothing left to stop: the stop-bouncing button would only stand over it.
  if (OnlyForThisButton* stop = OnlyForThisButton::instance()) stop->SetBouncingBtnEnabled(false);
  if (testingLevel == 0) {
    platform::PreferenceStore& store = Preferences(*this);
    // Read as at the start, so the level advances from the one that was played; it stops at the
    // largest level instead of wrapping. It reaches the disk now: a level pays no coins, so no
    // coin save would carry it, and a kill before the exit must not take it back.
    store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, platform::SaturatingAdd(SavedLevel(store), 1));
    SaveNow(store, "the completed level");
  }
}

platform::Task IngameManager::CRPlayBGMusic(float delay) {
  co_await platform::WaitForSeconds(delay);
  SoundManager& sound = Sound();
  const SoundClip* clips[] = {&sound.background_green, &sound.background_blue, &sound.background_gray,
                              &sound.background_yellow, &sound.background_red};
  // The clip order above must follow the EnvironmentType values, GREEN 0 to RED 4. The theme is
  // read after the delay, so a change made during it still counts; an index out of range or a
  // missing clip plays nothing.
  const int index = static_cast<int>(environmentType_);
  if (index >= 0 && index < 5 && clips[index]->AudioClip()) sound.PlayMusic(*clips[index], 0.5f);
}

platform::Task IngameManager::CRStopBGMusic(float delay) {
  co_await platform::WaitForSeconds(delay);
  Sound().StopMusic(0.5f);
}

platform::Task IngameManager::CRPauseBGMusic(float delay) {
  co_await platform::WaitForSeconds(delay);
  Sound().PauseMusic();
}

platform::Task IngameManager::CRResumeBGMusic(float delay) {
  co_await platform::WaitForSeconds(delay);
  Sound().ResumeMusic();
}

// Waits until the tiles are at rest and the piece has no push force left, then clears the old pack
// and puts the piece back. currentDominoPackControl remains the old pack until BringInNextPack
// replaces it.
platform::Task IngameManager::CRCreateNextDominoPack() {
  while (!currentDominoPackControl->IsAllDominoTileStop() || PlayerController::Instance()->PushForce() > 0)
    co_await platform::WaitForNextFrame();
  Sound().PlayOneSound(Sound().passedOnePack);
  currentDominoPackControl->DisableAllObjects();
  PlayerController::Instance()->ResetPosition();
  co_await platform::WaitForSeconds(0.55);
  BringInNextPack();
}

platform::Task IngameManager::CRWaitAndCallCompleteLevel() {
  co_await platform::WaitForSeconds(0.5);
  CompletedLevel();
}

platform::Task IngameManager::CRCheckingDominoFallCount() {
  // Differs from a real count, so the first pass records the current one and starts the timing.
  int dominoTileAlive = -1;
  float timeCount = 0;
  for (;;) {
    // Also ends this task on the frame after it has called GameOver or Revive itself, which is why
    // nothing returns there.
    if (ingameState_ != Ingame_Playing) co_return;
    timeCount += time().deltaTime();
    if (dominoTileAlive == currentDominoTile_) {
      // All tiles are down, and CountingDominoTileFall has already scheduled what follows.
      if (dominoTileAlive == 0) co_return;
      // The second is measured from the last change: if the count drops from 5 to 4 after 0.8
      // seconds, the timer restarts and a full second must pass again.
      if (timeCount >= 1.0f) {
        if (isRevived_ || !ServicesManager::Instance()->AdManager().IsRewardedVideoAdReady()) {
          GameOver();
        } else {
          Revive();
        }
        // Comes after the state change in both cases, so the piece is told once the session is
        // already in Ingame_Revive or Ingame_GameOver.
        PlayerController::Instance()->PlayerDied();
      }
    } else {
      dominoTileAlive = currentDominoTile_;
      timeCount = 0;
    }
    co_await platform::WaitForNextFrame();
  }
}

void IngameManager::WriteReport(nlohmann::json& state) const {
  state["ingameState"] = IngameStateName(ingameState_);
  state["level"] = playedLevel_;
  state["currentSolvedDominoPack"] = currentSolvedDominoPack_;
  state["totalDominoPack"] = totalDominoPack_;
  state["currentDominoTile"] = currentDominoTile_;
  state["currentDominoPack"] = currentDominoPackControl ? currentDominoPackControl->gameObject().name() : "";
  state["isRevived"] = isRevived_;
  state["dominoFallingForce"] = dominoFallingForce_;
  state["environment"] = EnvironmentTypeName(environmentType_);
}

}  // namespace Tarquel
