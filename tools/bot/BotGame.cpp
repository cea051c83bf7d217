#include "tools/bot/BotGame.h"

#include <algorithm>
#include <vector>

#include "app/Host.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "services/ServicesManager.h"

namespace bot {

struct BotGame::Parts {
  std::unique_ptr<app::Host> host;
};

BotGame::BotGame(BotOptions options) : options_(std::move(options)), rng_(options_.seed * 0x9E3779B97F4A7C15ull + 1) {}

BotGame::~BotGame() = default;

platform::Status BotGame::Boot() {
  app::HostDef def;
  def.dataDir = options_.dataDir.string();
  def.seed = options_.seed;
  def.ads = options_.fill;
  auto made = app::Host::Create(def);
  if (auto* error = std::get_if<app::HostError>(&made)) return platform::Error{error->message};
  parts_ = std::make_unique<Parts>();
  parts_->host = std::move(std::get<std::unique_ptr<app::Host>>(made));
  // The bot's input arrives where a player's would: at the start of each frame.
  runtime().eventSource = [this](platform::Runtime&) { Act(); };
  parts_->host->Start("Home");
  return {};
}

platform::PreferenceStore& BotGame::store() { return parts_->host->store(); }
platform::Runtime& BotGame::runtime() { return parts_->host->runtime(); }
platform::AdMediationService& BotGame::ads() { return parts_->host->ads(); }
platform::ui::UiSystem& BotGame::ui() { return parts_->host->ui(); }
void BotGame::SetFill(const platform::AdFill& fill) { ads().SetFill(fill); }
const std::string& BotGame::scene() { return runtime().scenes().ActiveSceneName(); }

std::string BotGame::Situation() {
  std::string text = scene();
  if (const Tarquel::IngameManager* session = Tarquel::IngameManager::Instance())
    text += std::string(" ") + Tarquel::IngameStateName(session->IngameState());
  if (const Tarquel::PlayerController* piece = Tarquel::PlayerController::Instance())
    text += std::string(" ") + Tarquel::PlayerStateName(piece->PlayerState()) + " push " + std::to_string(piece->PushForce());
  const char* shown[] = {"none", "interstitial", "video"};
  return text + " ad:" + shown[static_cast<int>(ads().showing())];
}

void BotGame::Frame() {
  parts_->host->Step();
  ++stats_.frames;
  Observe();
}

void BotGame::Observe() {
  if (scene() != lastScene_) {
    lastScene_ = scene();
    ++stats_.sceneChanges;
  }
  const Tarquel::IngameManager* session = Tarquel::IngameManager::Instance();
  const int state = session != nullptr ? static_cast<int>(session->IngameState()) : -1;
  if (state != lastState_) {
    if (state == Tarquel::Ingame_CompletedLevel) ++stats_.levelsCompleted;
    if (state == Tarquel::Ingame_GameOver) ++stats_.gameOvers;
    lastState_ = state;
  }
}

bool BotGame::ClickAny(std::initializer_list<const char*> names) {
  std::vector<const char*> shown;
  for (const char* name : names)
    if (ui().FindActive(name) != nullptr) shown.push_back(name);
  if (shown.empty()) return false;
  const char* name = shown[std::uniform_int_distribution<size_t>(0, shown.size() - 1)(rng_)];
  if (ui().TryClick(name) != platform::ui::UiSystem::ClickResult::Clicked) return false;
  ++stats_.clicks;
  return true;
}

void BotGame::Act() {
  platform::Input& input = runtime().input();
  if (dragFrames_ > 0) {
    // A drag in progress: move towards its end, release on its last frame.
    if (--dragFrames_ == 0) {
      input.Release();
      ++stats_.launches;
    } else {
      input.Move({dragX_, dragY_});
    }
    return;
  }
  if (ads().IsShowingAd()) {
    ActOnAd();
    return;
  }
  std::uniform_real_distribution<double> chance(0, 1);
  if (chance(rng_) > 0.04) return;  // a player pauses between actions
  const Tarquel::IngameManager* session = Tarquel::IngameManager::Instance();
  if (scene() == "Ingame" && session != nullptr && session->IngameState() == Tarquel::Ingame_Playing) {
    ActInPlay();
    return;
  }
  // The consent question first when it shows, and a theme when the panel is open: a player answers
  // and picks before anything else on those screens reacts.
  if (ClickAny({"gdprYesBtn", "gdprNoBtn"}) || ClickAny({"environmentSelectBtn_GREEN"})) return;
  ClickAny({"playButtonTrans", "characterBtnTrans", "selectBtn", "backBtn", "reviveBtnTrans",
            "closeReviveViewBtnTrans", "claimBtn", "claimBtn", "doubleCoinsBtn", "playBtnTrans", "playBtnTrans",
            "shareBtnTrans", "homeBtnTrans"});
}

void BotGame::ActOnAd() {
  std::uniform_real_distribution<double> chance(0, 1);
  const platform::AdMediationService& service = ads();
  const bool close = service.showing() == platform::AdMediationService::Showing::Interstitial
                         ? chance(rng_) < 0.05
                         : (service.videoFinished() ? chance(rng_) < 0.2 : chance(rng_) < 0.002);
  if (!close) return;
  const bool watched = service.videoFinished();
  const char* button =
      service.showing() == platform::AdMediationService::Showing::Interstitial ? "testAdCloseBtn" : "testVideoCloseBtn";
  if (ui().TryClick(button) == platform::ui::UiSystem::ClickResult::Clicked && watched) ++stats_.videosWatched;
}

void BotGame::ActInPlay() {
  std::uniform_real_distribution<double> chance(0, 1);
  const double pick = chance(rng_);
  Tarquel::PlayerController* piece = Tarquel::PlayerController::Instance();
  if (pick < 0.25) {
    // The perfect shot: every standing tile of the pack in play is hit, as the piece hits them.
    for (const auto& root : runtime().activeScene().roots()) {
      auto* pack = root->GetComponent<Tarquel::DominoPackController>();
      if (pack == nullptr || !root->activeInHierarchy()) continue;
      for (const auto& tile : pack->ListDominoTileControl())
        if (tile && !tile->IsPushed()) tile->OnHitByPlayer({0, 0, 1});
      ++stats_.perfectShots;
    }
  } else if (pick < 0.45) {
    // Coins picked up on the way, as a coin adds itself.
    Tarquel::ServicesManager::Instance()->CoinManager().AddCollectedCoins(
        std::uniform_int_distribution<int>(1, 4)(rng_));
  } else if (pick < 0.9 && piece != nullptr && piece->PlayerState() == Tarquel::Player_Living) {
    // Aim from the piece and let go a few frames later: a real launch through the pointer. The
    // piece takes it only when it is ready (a stopped piece keeps a little speed and is ready).
    platform::Camera* camera = platform::Camera::main(runtime());
    if (camera == nullptr) return;
    const platform::Vector3 at = camera->WorldToScreenPoint(piece->transform().position());
    runtime().input().Press({at.x, at.y});
    std::uniform_real_distribution<float> offset(-120, 120);
    dragX_ = at.x + offset(rng_);
    dragY_ = at.y - std::uniform_real_distribution<float>(20, 220)(rng_);
    dragFrames_ = std::uniform_int_distribution<int>(3, 12)(rng_);
  } else {
    ClickAny({"stopBouncingBTN"});
  }
}

}  // namespace bot
