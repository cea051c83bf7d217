#pragma once
// Builds the service hub into a scene. Every scene of the game calls this, so whichever scene runs
// first provides the hub and the copies the later scenes build destroy themselves on creation.
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "services/AdManager.h"
#include "services/DailyRewardItem.h"
#include "services/SoundManager.h"

namespace Tarquel {

class CharacterController;

/// The authored sound table: a clip per SoundManager field name (a field without one plays nothing)
/// and the settings of the two sources.
struct HubSounds {
  std::map<std::string, platform::AudioClipPtr, std::less<>> clips;
  SoundManager::SourceSettings soundSource{1.0f, false};
  SoundManager::SourceSettings musicSource{0.0f, true};
};

/// What the hub is authored with; loaded once by the application and shared by every scene builder.
struct HubContent {
  /// The balance reported while none is stored.
  int32_t initialCoins = 0;
  /// Every playable character, in display order (templates kept out of play).
  std::vector<platform::Ref<CharacterController>> characterControls;
  HubSounds sounds;
  /// Interstitial pacing and rewarded payouts (LoadAdManagerSettings reads them from content/ads.json).
  AdManagerSettings ads;
  /// The daily reward table, one row per day (LoadDailyRewardItems reads content/dailyrewards.json).
  std::vector<DailyRewardItem> dailyRewardItems;
  /// The share service's settings (LoadShareSettings reads them from content/share.json); empty
  /// keeps its defaults.
  nlohmann::json shareSettings = nlohmann::json::object();
};

/// Reads the sound table (`{"clips": {field: wav file name in soundDir}, "sources": {"soundSource":
/// {"volume", "loop"}, "musicSource": {...}}}`) and loads every clip. Never fails as a whole: a
/// missing or damaged table, an unknown name, a sound without a file and a missing or damaged wav
/// file each log one message naming it, and the game plays on without what it names.
HubSounds LoadHubSounds(const std::filesystem::path& table, const std::filesystem::path& soundDir);

/// The hub object "ServicesManager" with its services (the ad service with its two wrappers too,
/// so the free-coins cool-down outlives scene loads), built inactive and then activated, so that
/// in a live scene it is awoken at once and in a scene being built when the scene goes live. The
/// hub component comes first on the object: a later copy destroys itself before any of its
/// services is awoken. Built into a live scene while a hub lives, the returned object is already
/// destroyed (a checked reference to it reads as none).
platform::GameObject& CreateServicesHub(platform::Scene& scene, const HubContent& content);

}  // namespace Tarquel
