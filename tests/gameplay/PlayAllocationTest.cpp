// Frames of play take nothing from the heap: the heaviest authored level played headless in the
// real scene, the piece launched straight up the field whenever it is ready, and every operator new
// counted from the frame after the level's start. Pools still grow in those frames (the count
// shows it), from what the level made ready when it started. An executable of its own, since it
// replaces the global allocation functions.
#include <gtest/gtest.h>

#include <memory>

#include "app/Host.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "services/MediationAdController.h"
#include "../support/TestHost.h"
#include "bench/core/AllocationCounter.h"
#include "bench/core/AllocationHook.cpp.inc"
#include "bench/core/HeaviestLevel.h"

namespace {

using namespace Tarquel;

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
  const int level = bench::HeaviestLevel(host->assets()).level;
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
    const long long before = bench::gAllocations;
    rt.Frame(1.0 / 60);
    if (bench::gAllocations - before > worst) {
      worst = bench::gAllocations - before;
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
