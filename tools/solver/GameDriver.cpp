#include "tools/solver/GameDriver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/GameScenes.h"
#include "app/Host.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PackVariant.h"
#include "gameplay/PlayerController.h"
#include "platform/ads/AdMediationService.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSystem.h"
#include "services/ServicesManager.h"

namespace solver {

namespace {

constexpr double kStep = 1.0 / 60;
// A scene that runs longer than this has a piece or tiles that never settle; it counts as failed.
constexpr int kFrameLimit = 60 * 60;

// The screen point whose depth-10 world point has the given x and z.
glm::vec2 ScreenPointFor(const platform::Camera& camera, float x, float z) {
  const platform::Vector3 eye = camera.transform().position();
  const platform::Vector3 f = camera.transform().forward();
  const float y = eye.y + (10.0f - f.x * (x - eye.x) - f.z * (z - eye.z)) / f.y;
  const platform::Vector3 s = camera.WorldToScreenPoint({x, y, z});
  return {s.x, s.y};
}

}  // namespace

struct GameDriver::Impl {
  // Every failed run is offered its revive, as when a rewarded video is ready.
  std::unique_ptr<app::Host> host;
  platform::Runtime* runtime = nullptr;
  platform::Random* random = nullptr;
  app::GameAssets* assets = nullptr;
  std::vector<Tarquel::LevelConfig> authored;
  std::string error;
};

GameDriver::GameDriver(const std::string& contentDir) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  app::HostDef def;
  def.contentDir = contentDir;
  def.inMemoryStore = true;
  def.seed = 1;
  def.ads = "always";
  auto made = app::Host::Create(def);
  if (auto* error = std::get_if<app::HostError>(&made)) {
    m.error = error->message;
    return;
  }
  m.host = std::move(std::get<std::unique_ptr<app::Host>>(made));
  m.runtime = &m.host->runtime();
  m.random = m.runtime->Get<platform::Random>();
  m.assets = &m.host->assets();
  m.authored = m.assets->ingame.levels;
  // No interstitials: one shown between runs would cover the next run's first launches.
  m.assets->hub.ads.listShowInterstitialAdConfig.clear();
  m.host->Start("Home");
}

GameDriver::~GameDriver() = default;

const std::string& GameDriver::error() const { return impl_->error; }

const std::vector<Tarquel::LevelConfig>& GameDriver::levels() const { return impl_->authored; }

std::vector<platform::GameObject*> GameDriver::packTemplates() const {
  std::vector<platform::GameObject*> out;
  for (const auto& root : impl_->runtime->templates().roots())
    if (root->GetComponent<Tarquel::DominoPackController>() && root->name().find('~') == std::string::npos)
      out.push_back(root.get());
  return out;
}

platform::GameObject* GameDriver::FindTemplate(const std::string& name) const {
  return platform::FindTemplate(*impl_->runtime, name);
}

platform::GameObject* GameDriver::MakeVariant(const Tarquel::PackVariantDef& def) {
  return Tarquel::FindOrMakePackVariant(*impl_->runtime, def);
}

Tarquel::LevelConfig GameDriver::LevelFor(int levelNumber) {
  for (const Tarquel::LevelConfig& l : impl_->authored)
    if (l.levelNumber == levelNumber) return l;
  int last = 0;
  for (const Tarquel::LevelConfig& l : impl_->authored) last = std::max(last, l.levelNumber);
  return impl_->assets->ingame.endless.Generate(*impl_->runtime, levelNumber, levelNumber - last);
}

Outcome GameDriver::PlayPack(platform::GameObject* pack, float force, const std::vector<Launch>& launches) {
  Tarquel::LevelConfig level;
  level.minDominoFallingForce = level.maxDominoFallingForce = force;
  level.listDominoPackTemplate = {pack};
  impl_->assets->ingame.levels = {level};
  impl_->assets->ingame.testingLevel = 1;
  impl_->random->Seed(1);
  return Play(launches);
}

Outcome GameDriver::PlayLevel(int levelNumber, uint64_t seed, const std::vector<Launch>& launches) {
  impl_->assets->ingame.levels = impl_->authored;
  impl_->assets->ingame.testingLevel = levelNumber;
  impl_->random->Seed(seed);
  return Play(launches);
}

Outcome GameDriver::Play(const std::vector<Launch>& launches) {
  platform::Runtime& runtime = *impl_->runtime;
  runtime.scenes().LoadScene("Ingame");
  runtime.eventSource = nullptr;
  runtime.Frame(kStep);  // the load takes effect at the end of this frame
  Outcome out;
  auto* camera = platform::Camera::main(runtime);
  if (camera == nullptr) return out;
  const platform::Vector3 s = camera->WorldToScreenPoint({0, 0, 0});
  const platform::Vector3 anchor = camera->ScreenToWorldPoint({s.x, s.y, 10});
  const glm::vec2 from{s.x, s.y};

  size_t next = 0;
  int gesture = -1;  // frame within the current drag, -1 when none
  glm::vec2 to{0, 0};
  runtime.eventSource = [&](platform::Runtime& rt) {
    if (gesture < 0) return;
    ++gesture;
    if (gesture == 1) rt.input().Press(from);
    if (gesture > 1 && gesture < 7) rt.input().Move(from + (to - from) * (static_cast<float>(gesture - 1) / 5.0f));
    if (gesture == 7) {
      rt.input().Release();
      gesture = -1;
    }
  };
  int readyFrames = 0;
  int settle = 2;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    runtime.Frame(kStep);
    Tarquel::IngameManager* session = Tarquel::IngameManager::Instance();
    Tarquel::PlayerController* piece = Tarquel::PlayerController::Instance();
    if (session == nullptr || piece == nullptr) break;
    if (std::getenv("SOLVER_TRACE") && frame % 10 == 0)
      std::printf("frame %d state %d piece %.2f %.2f push %.2f pushed %d standing %d\n", frame,
                  static_cast<int>(session->IngameState()), piece->transform().position().x,
                  piece->transform().position().z, piece->PushForce(), piece->IsPushed(), session->CurrentDominoTile());
    out.force = session->DominoFallingForce();
    out.packsCleared = session->CurrentSolvedDominoPack();
    out.standing = session->CurrentDominoTile();
    out.coins = Tarquel::ServicesManager::Instance()->CoinManager().CollectedCoins();
    const Tarquel::IngameState state = session->IngameState();
    if (state == Tarquel::Ingame_CompletedLevel) {
      out.completed = true;
      out.standing = 0;
      break;
    }
    if (state == Tarquel::Ingame_GameOver) break;
    if (state == Tarquel::Ingame_Revive) {
      // What a watched rewarded video does: the pack's tiles stand again and the piece comes back.
      if (next >= launches.size()) {
        out.outOfLaunches = true;
        break;
      }
      session->SetContinueGame();
      // The piece is put back at its start 0.75 s later; a launch made before is cut short.
      settle = 50;
      readyFrames = 0;
      continue;
    }
    // Ready to aim: living, not launched, at its start, and a few frames settled after a reset.
    const bool ready = piece->PlayerState() == Tarquel::Player_Living && !piece->IsPushed() && gesture < 0 &&
                       session->CurrentDominoTile() > 0;
    readyFrames = ready ? readyFrames + 1 : 0;
    if (readyFrames == settle) {
      settle = 2;
      if (next >= launches.size()) {
        out.outOfLaunches = true;
        break;
      }
      const Launch& l = launches[next++];
      out.launchesUsed = static_cast<int>(next);
      const float a = glm::radians(l.angle);
      // The piece flies away from the finger: the finger goes behind the anchor.
      to = ScreenPointFor(*camera, anchor.x - std::sin(a) * l.distance, anchor.z - std::cos(a) * l.distance);
      gesture = 0;
    }
  }
  runtime.eventSource = nullptr;
  return out;
}

}  // namespace solver
