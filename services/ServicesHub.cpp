/*
 * Reads the sound table into clips and source settings, and assembles the hub object from these
 * and the other authored content. LoadHubSounds checks the table's outer shape, then lets
 * LoadClips and LoadSource fill one result, in which an absent or malformed entry leaves the
 * defaults in place. CreateServicesHub copies the content into components on an inactive object,
 * links them together and activates the object last, so that their Awake calls find the fields
 * already set.
 */
#include "services/ServicesHub.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "services/ServicesManager.h"

namespace Tarquel {
namespace {

void LoadClips(const nlohmann::json& clips, const std::string& where, const std::filesystem::path& soundDir,
               HubSounds& out) {
  // Walks the fields the game knows rather than the table's entries, so a sound the table leaves
  // out is noticed too. Each failure skips just its own field.
  for (const SoundManager::ClipField& field : SoundManager::ClipFields()) {
    const std::string name(field.name);
    const auto entry = clips.find(name);
    if (entry == clips.end()) {
      platform::LogWarning(where + ": no file for sound '" + name + "'; it plays nothing");
      continue;
    }
    if (!entry->is_string()) {
      platform::LogError(where + ": sound '" + name + "': expected a file name; it plays nothing");
      continue;
    }
    auto clip = platform::AudioClip::Load(soundDir / entry->get<std::string>());
    if (!clip) {
      // The clip's error names the wav file; one line, and the game plays on without it.
      platform::LogError(where + ": sound '" + name + "': " + clip.error().message + "; it plays nothing");
      continue;
    }
    out.clips.emplace(name, std::move(*clip));
  }
  // A second pass from the table's side finds names that match no field. A misspelled name
  // therefore logs twice: its real field is reported above as having no file, and the misspelling
  // is reported here.
  for (auto it = clips.begin(); it != clips.end(); ++it) {
    bool known = false;
    for (const SoundManager::ClipField& field : SoundManager::ClipFields()) known = known || field.name == it.key();
    if (!known) platform::LogWarning(where + ": '" + it.key() + "' is not a sound of the game; ignored");
  }
}

void LoadSource(const nlohmann::json& sources, const char* name, const std::string& where,
                SoundManager::SourceSettings& out) {
  const auto entry = sources.find(name);
  if (entry == sources.end()) return;  // the defaults stand
  const auto volume = entry->find("volume");
  const auto loop = entry->find("loop");
  // Both values are checked before either is stored, so one bad value rejects the whole entry:
  // {"volume": 0.5, "loop": 1} leaves the volume at its default as well, because 1 is a number and
  // not a boolean. Either key may be missing, and its default then stays.
  if (!entry->is_object() || (volume != entry->end() && !volume->is_number()) ||
      (loop != entry->end() && !loop->is_boolean())) {
    platform::LogError(where + ": source '" + name + "': expected {\"volume\": number, \"loop\": true or false}");
    return;
  }
  if (volume != entry->end()) out.volume = volume->get<float>();
  if (loop != entry->end()) out.loop = loop->get<bool>();
}

}  // namespace

HubSounds LoadHubSounds(const std::filesystem::path& table, const std::filesystem::path& soundDir) {
  HubSounds sounds;
  const std::string where = "sound table '" + table.string() + "'";
  std::ifstream in(table);
  if (!in) {
    platform::LogError(where + ": cannot be read; the game plays without sounds");
    return sounds;
  }
  // With exceptions off, malformed text gives a discarded value instead of throwing. That value is
  // not an object, so the shape check below catches it together with valid JSON of the wrong kind.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  const auto clips = json.is_object() ? json.find("clips") : json.end();
  if (!json.is_object() || clips == json.end() || !clips->is_object()) {
    platform::LogError(where + ": expected an object with \"clips\" (sound name -> file); the game plays without sounds");
    return sounds;
  }
  LoadClips(*clips, where, soundDir, sounds);
  if (const auto sources = json.find("sources"); sources != json.end() && sources->is_object()) {
    LoadSource(*sources, "soundSource", where, sounds.soundSource);
    LoadSource(*sources, "musicSource", where, sounds.musicSource);
  }
  return sounds;
}

platform::GameObject& CreateServicesHub(platform::Scene& scene, const HubContent& content) {
  platform::GameObject& object = scene.CreateObject("ServicesManager");
  // Inactive while it is built: components added to an active object could be awoken before the
  // assignments below reach them.
  object.SetActive(false);
  // The hub first: its Awake decides whether this copy lives at all.
  auto& hub = object.AddComponent<ServicesManager>();
  auto& coins = object.AddComponent<CoinManager>();
  coins.initialCoins = content.initialCoins;
  auto& sound = object.AddComponent<SoundManager>();
  for (const SoundManager::ClipField& field : SoundManager::ClipFields()) {
    auto it = content.sounds.clips.find(field.name);
    if (it != content.sounds.clips.end()) (sound.*field.member).audioClip = it->second;
  }
  sound.soundSourceSettings = content.sounds.soundSource;
  sound.musicSourceSettings = content.sounds.musicSource;
  auto& share = object.AddComponent<ShareManager>();
  ApplyShareSettings(share, content.shareSettings);
  // The wrappers before the ad service: the mediation layer initialises the platform service in
  // its Start, before the ad service is first asked anything.
  auto& mediation = object.AddComponent<MediationAdController>();
  auto& admob = object.AddComponent<AdmobController>();
  auto& ads = object.AddComponent<AdManager>();
  // The cast assigns only the settings base of the ad service; its links to the two wrappers are
  // set separately below.
  static_cast<AdManagerSettings&>(ads) = content.ads;
  ads.mediationAdController = &mediation;
  ads.admobController = &admob;
  auto& characters = object.AddComponent<CharacterContainer>();
  characters.characterControls = content.characterControls;
  auto& daily = object.AddComponent<DailyRewardManager>();
  daily.dailyRewardItems = content.dailyRewardItems;
  auto& rewards = object.AddComponent<RewardCoinManager>();

  hub.coinManager = &coins;
  hub.soundManager = &sound;
  hub.shareManager = &share;
  hub.adManager = &ads;
  hub.characterContainer = &characters;
  hub.dailyRewardManager = &daily;
  hub.rewardCoinManager = &rewards;
  // In a live scene this runs the hub's Awake, which may destroy the object, so no component may
  // be touched after this line.
  object.SetActive(true);
  return object;
}

}  // namespace Tarquel
