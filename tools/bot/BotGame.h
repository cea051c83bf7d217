#pragma once
// The game as the headless runner composes it (app::Host: the real scenes, content, store in a data
// folder, test ads and their overlay), played by a seeded bot: it aims and launches the piece, sometimes
// lands the perfect shot that topples the whole pack, picks up coins, and presses whatever buttons
// the screens offer (claim, double, revive, play, home, characters, share, the ads' close button).
// The kill test and the soak tool drive it frame by frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/ads/AdMediationService.h"
#include "platform/core/Result.h"
#include "platform/store/PreferenceStore.h"

namespace platform {
class Runtime;
namespace ui {
class UiSystem;
}
}  // namespace platform

namespace bot {

struct BotOptions {
  std::filesystem::path dataDir;  ///< the store lives here as prefs.db
  uint64_t seed = 1;              ///< the game's random numbers and the bot's choices
  std::string fill = "always";    ///< of the test ads: always, never, delay:SECONDS
};

/// What the bot has seen and done so far.
struct BotStats {
  uint64_t frames = 0;
  int levelsCompleted = 0;
  int gameOvers = 0;
  int launches = 0;
  int perfectShots = 0;
  int clicks = 0;
  int videosWatched = 0;
  int sceneChanges = 0;
};

class BotGame {
 public:
  explicit BotGame(BotOptions options);
  ~BotGame();
  BotGame(const BotGame&) = delete;
  BotGame& operator=(const BotGame&) = delete;

  /// Loads the content and starts the "Home" scene; an error names what could not be loaded.
  platform::Status Boot();
  /// One frame of 1/60 s with the bot's input for it.
  void Frame();

  platform::PreferenceStore& store();
  platform::Runtime& runtime();
  /// Changes the test ads' fill from the next load on.
  void SetFill(const platform::AdFill& fill);
  const BotStats& stats() const { return stats_; }
  /// The active scene's name.
  const std::string& scene();
  /// Where the bot stands: scene, session and piece states, and the ad showing, e.g.
  /// "Ingame Ingame_Playing Player_Living ad:none".
  std::string Situation();

 private:
  struct Parts;
  platform::AdMediationService& ads();
  platform::ui::UiSystem& ui();
  void Act();
  void ActOnAd();
  void ActInPlay();
  bool ClickAny(std::initializer_list<const char*> names);
  void Observe();

  BotOptions options_;
  std::unique_ptr<Parts> parts_;
  std::mt19937_64 rng_;
  BotStats stats_;
  // The gesture in progress: frames left of a drag, and where it goes.
  int dragFrames_ = 0;
  float dragX_ = 0, dragY_ = 0;
  int lastState_ = -1;
  std::string lastScene_;
};

}  // namespace bot
