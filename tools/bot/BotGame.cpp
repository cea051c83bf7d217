#include "tools/bot/BotGame.h"

#include <algorithm>
#include <vector>

#include "app/GameScenes.h"
#include "gameplay/DominoPackController.h"
#include "gameplay/DominoTileController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/ads/TestAdOverlay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/device/Clock.h"
#include "platform/device/DataFolder.h"
#include "platform/device/Random.h"
#include "platform/device/ShareSheet.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "services/ServicesManager.h"

namespace bot {

// Declared in the application's order, so that they end in its reverse order.
struct BotGame::Parts {
  platform::DataFolder folder;
  platform::PreferenceStore store;
  platform::Random random;
  platform::Clock clock;
  platform::Browser browser{platform::DeviceMode::Recording};
  platform::ShareSheet share{platform::DeviceMode::Recording};
  platform::AudioDevice audio{platform::AudioDeviceDef{.silent = true}};
  app::GameAssets assets;
  platform::Runtime runtime;
  platform::AdMediationService ads;
  platform::ui::UiSystem ui{runtime};

  Parts(platform::DataFolder f, uint64_t seed, platform::AdFill fill)
      : folder(std::move(f)),
        store(platform::PreferenceStore::Open(folder.Path("prefs.db"))),
        random(seed),
        ads(store, runtime.time(), fill) {}
};

BotGame::BotGame(BotOptions options) : options_(std::move(options)), rng_(options_.seed * 0x9E3779B97F4A7C15ull + 1) {}

BotGame::~BotGame() = default;

platform::Status BotGame::Boot() {
  auto folder = platform::DataFolder::At(options_.dataDir);
  if (!folder) return folder.error();
  auto fill = platform::AdFill::Parse(options_.fill);
  if (!fill) return fill.error();
  parts_ = std::make_unique<Parts>(*folder, options_.seed, *fill);
  platform::Runtime& rt = parts_->runtime;
  rt.Provide(&parts_->audio);
  rt.Provide(&parts_->ads);
  rt.Provide(&parts_->ui);
  rt.Provide(&parts_->folder);
  rt.Provide(&parts_->store);
  rt.Provide(&parts_->random);
  rt.Provide(&parts_->clock);
  rt.Provide(&parts_->browser);
  rt.Provide(&parts_->share);
  rt.input().SetScreenSize({540, 960});
  if (auto overlay = platform::CreateTestAdOverlay(rt.persistentScene()); !overlay) return overlay.error();
  if (platform::Status s = app::LoadGameAssets(rt, parts_->assets, app::ContentDir(), app::SoundDir()); !s) return s;
  app::RegisterGameScenes(rt, parts_->assets);
  rt.StartScene("Home");
  return {};
}

platform::PreferenceStore& BotGame::store() { return parts_->store; }
platform::Runtime& BotGame::runtime() { return parts_->runtime; }
void BotGame::SetFill(const platform::AdFill& fill) { parts_->ads.SetFill(fill); }
const std::string& BotGame::scene() { return parts_->runtime.scenes().ActiveSceneName(); }

void BotGame::Frame() {
  Act();
  parts_->runtime.Frame(1.0 / 60.0);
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
    if (parts_->ui.FindActive(name) != nullptr) shown.push_back(name);
  if (shown.empty()) return false;
  const char* name = shown[std::uniform_int_distribution<size_t>(0, shown.size() - 1)(rng_)];
  if (parts_->ui.TryClick(name) != platform::ui::UiSystem::ClickResult::Clicked) return false;
  ++stats_.clicks;
  return true;
}

void BotGame::Act() {
  platform::Input& input = parts_->runtime.input();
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
  if (parts_->ads.IsShowingAd()) {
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
  ClickAny({"playButtonTrans", "characterBtnTrans", "selectBtn", "backBtn", "reviveBtnTrans",
            "closeReviveViewBtnTrans", "claimBtn", "claimBtn", "doubleCoinsBtn", "playBtnTrans", "playBtnTrans",
            "shareBtnTrans", "homeBtnTrans"});
}

void BotGame::ActOnAd() {
  std::uniform_real_distribution<double> chance(0, 1);
  const platform::AdMediationService& ads = parts_->ads;
  const bool close = ads.showing() == platform::AdMediationService::Showing::Interstitial
                         ? chance(rng_) < 0.05
                         : (ads.videoFinished() ? chance(rng_) < 0.2 : chance(rng_) < 0.002);
  if (!close) return;
  const bool watched = ads.videoFinished();
  const char* button =
      ads.showing() == platform::AdMediationService::Showing::Interstitial ? "testAdCloseBtn" : "testVideoCloseBtn";
  if (parts_->ui.TryClick(button) == platform::ui::UiSystem::ClickResult::Clicked && watched) ++stats_.videosWatched;
}

void BotGame::ActInPlay() {
  std::uniform_real_distribution<double> chance(0, 1);
  const double pick = chance(rng_);
  Tarquel::PlayerController* piece = Tarquel::PlayerController::Instance();
  if (pick < 0.25) {
    // The perfect shot: every standing tile of the pack in play is hit, as the piece hits them.
    for (const auto& root : parts_->runtime.activeScene().roots()) {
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
  } else if (pick < 0.9 && piece != nullptr && piece->PlayerState() == Tarquel::Player_Living &&
             piece->PushForce() == 0) {
    // Aim from the piece and let go a few frames later: a real launch through the pointer.
    platform::Camera* camera = platform::Camera::main(parts_->runtime);
    if (camera == nullptr) return;
    const platform::Vector3 at = camera->WorldToScreenPoint(piece->transform().position());
    parts_->runtime.input().Press({at.x, at.y});
    std::uniform_real_distribution<float> offset(-120, 120);
    dragX_ = at.x + offset(rng_);
    dragY_ = at.y - std::uniform_real_distribution<float>(20, 220)(rng_);
    dragFrames_ = std::uniform_int_distribution<int>(3, 12)(rng_);
  } else {
    ClickAny({"stopBouncingBTN"});
  }
}

}  // namespace bot
