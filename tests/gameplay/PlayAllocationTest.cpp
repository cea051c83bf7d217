// Frames of play take nothing from the heap: the heaviest authored level played headless in the
// real scene, the piece launched straight up the field whenever it is ready, and every operator new
// counted from the frame after the level's start. Pools still grow in those frames (the count
// shows it), from what the level made ready when it started. An executable of its own, since it
// replaces the global allocation functions.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/Host.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "services/MediationAdController.h"
#include "../support/TestHost.h"

namespace {
std::atomic<long long> gNews{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gNews;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  ++gNews;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Tarquel;

int HeaviestLevel(const app::GameAssets& assets) {
  int best = 0;
  size_t most = 0;
  for (const LevelConfig& level : assets.ingame.levels) {
    size_t n = 0;
    for (const auto& pack : level.listDominoPackTemplate) {
      std::vector<DominoTileController*> found;
      pack->GetComponentsInChildren(found, true);
      n += found.size();
    }
    if (n > most) {
      most = n;
      best = level.levelNumber;
    }
  }
  return best;
}

// A press on the ready piece, a pull of 130 pixels towards the player, a release.
void Finger(platform::Runtime& rt, int& step, int& idle, int& launches) {
  PlayerController* piece = PlayerController::Instance();
  IngameManager* session = IngameManager::Instance();
  if (step == 0) {
    const bool ready = session && session->IngameState() == Ingame_Playing && piece &&
                       piece->PlayerState() == Player_Living && piece->PushForce() == 0 &&
                       piece->transform().position() == platform::Vector3(0.0f) && piece->meshRenderer->enabled() &&
                       ++idle > 30;
    if (!ready) return;
    const platform::Vector3 s = platform::Camera::main(rt)->WorldToScreenPoint(piece->transform().position());
    rt.input().Press({s.x, s.y});
    step = 1;
    ++launches;
  } else if (step == 1) {
    const platform::Vector3 s = platform::Camera::main(rt)->WorldToScreenPoint(piece->transform().position());
    rt.input().Move(glm::vec2(s.x, s.y) + glm::vec2(0, -130));
    step = 2;
  } else {
    rt.input().Release();
    step = 0;
    idle = 0;
  }
}

TEST(PlayAllocation, FramesOfTheHeaviestLevelAllocateNothingWhilePoolsGrowAndPacksArrive) {
  MediationAdController::ResetStaticsForNewRun();
  app::HostDef def;
  def.contentDir = DOMINOES_SOURCE_DIR "/content";
  def.inMemoryStore = true;
  def.seed = 1;
  std::unique_ptr<app::Host> host = testsupport::CreateHost(def);
  ASSERT_TRUE(host);
  platform::Runtime& rt = host->runtime();
  const int level = HeaviestLevel(host->assets());
  ASSERT_GT(level, 0);
  rt.StartScene("Ingame");
  IngameManager::Instance()->testingLevel = level;
  rt.Frame(1.0 / 60);  // the level's start: its packs are copied and its reserve made

  int step = 0, idle = 0, launches = 0;
  rt.eventSource = [&](platform::Runtime& r) { Finger(r, step, idle, launches); };
  const size_t poolsBefore = EffectManager::Instance()->smokePoolSize() + PoolManager::Instance()->markerPoolSize();
  long long worst = 0;
  int worstFrame = 0;
  for (int frame = 1; frame <= 600; ++frame) {
    const long long before = gNews;
    rt.Frame(1.0 / 60);
    if (gNews - before > worst) {
      worst = gNews - before;
      worstFrame = frame;
    }
  }
  rt.eventSource = nullptr;
  // The play was real: two launches, the first pack cleared, the pools grown in play.
  EXPECT_EQ(launches, 2);
  EXPECT_GE(IngameManager::Instance()->CurrentSolvedDominoPack(), 1);
  EXPECT_GT(EffectManager::Instance()->smokePoolSize() + PoolManager::Instance()->markerPoolSize(), poolsBefore);
  EXPECT_EQ(worst, 0) << "frame " << worstFrame << " of play allocated " << worst << " times";
}

}  // namespace
