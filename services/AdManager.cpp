/*
 * Turns the session's state changes into interstitial requests and a closed rewarded video into a
 * payout. Settings come from JSON and are range-checked before they are returned; at run time a
 * matching state change lowers its config's count, and a count that runs out asks the listed
 * wrappers in order. A closed video only sets two flags, which Update consumes, so payouts run
 * from the frame loop and not inside the closing call.
 */
#include "services/AdManager.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

// Calls back up, as the game's design has it: a watched video grants the session its revive, and a
// showing ad hides the playing screen's stop-bouncing button.
#include "gameplay/IngameManager.h"
#include "screens/OnlyForThisButton.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

namespace Tarquel {

// The strings are the keys of the pacing file, so changing one changes the file format.
void AdManagerSettings::Describe(platform::Fields<AdManagerSettings>& f) {
  f("listShowInterstitialAdConfig", &AdManagerSettings::listShowInterstitialAdConfig)(
      "showingRewardedVideoAdDelay", &AdManagerSettings::showingRewardedVideoAdDelay)(
      "listRewardedAdType", &AdManagerSettings::listRewardedAdType)("minRewardedCoins", &AdManagerSettings::minRewardedCoins)(
      "maxRewardedCoins", &AdManagerSettings::maxRewardedCoins)("rewardDelay", &AdManagerSettings::rewardDelay);
}

namespace {

// Prefix of the field paths in errors, as in "AdManager.rewardDelay".
constexpr const char* kOwner = "AdManager";

// Relies on the names table being indexed by enumerator value from 0: with two names, 0 and 1 pass
// while -1 and 2 fail.
template <class E>
bool NamedMember(E value) {
  const auto i = static_cast<int32_t>(value);
  return i >= 0 && i < static_cast<int32_t>(std::size(platform::EnumNames<E>::names));
}

// The checks the field readers cannot make: ranges, and enumeration values given as numbers.
platform::Status CheckRanges(const AdManagerSettings& s, platform::LoadContext& ctx) {
  // The path must be set before Fail is called, so that the error names the exact element, such as
  // "AdManager.listRewardedAdType[1]".
  auto fail = [&ctx](const std::string& field, const char* what) {
    ctx.field = std::string(kOwner) + "." + field;
    return platform::Status(ctx.Fail(what));
  };
  for (size_t i = 0; i < s.listShowInterstitialAdConfig.size(); ++i) {
    const InterstitialAdConfig& c = s.listShowInterstitialAdConfig[i];
    const std::string at = "listShowInterstitialAdConfig[" + std::to_string(i) + "].";
    if (!NamedMember(c.GameStateForShowingAd)) return fail(at + "GameStateForShowingAd", "not a state of the session");
    // A count of 0 would behave like 1 in the countdown, since lowering it gives -1, which is not
    // above 0 and triggers a request at once.
    if (c.GameStateCountForShowingAd < 1) return fail(at + "GameStateCountForShowingAd", "must be 1 or more");
    if (c.ShowAdDelay < 0) return fail(at + "ShowAdDelay", "must not be negative");
    for (size_t k = 0; k < c.ListInterstitialAdType.size(); ++k)
      if (!NamedMember(c.ListInterstitialAdType[k]))
        return fail(at + "ListInterstitialAdType[" + std::to_string(k) + "]", "expected MEDIATION or ADMOB");
  }
  for (size_t k = 0; k < s.listRewardedAdType.size(); ++k)
    if (!NamedMember(s.listRewardedAdType[k]))
      return fail("listRewardedAdType[" + std::to_string(k) + "]", "expected MEDIATION or ADMOB");
  if (s.showingRewardedVideoAdDelay < 0) return fail("showingRewardedVideoAdDelay", "must not be negative");
  if (s.rewardDelay < 0) return fail("rewardDelay", "must not be negative");
  if (s.minRewardedCoins < 0) return fail("minRewardedCoins", "must not be negative");
  // Keeps the half-open draw in Update from being empty: 100 and 101 pass with one possible value,
  // 100 and 100 fail.
  if (s.maxRewardedCoins <= s.minRewardedCoins)
    return fail("maxRewardedCoins", "must be above minRewardedCoins (the upper end is never paid)");
  return {};
}

}  // namespace

platform::Result<AdManagerSettings> LoadAdManagerSettings(const std::filesystem::path& file) {
  platform::LoadContext ctx;
  ctx.file = file.string();
  std::ifstream in(file);
  if (!in) return ctx.Fail("cannot be read");
  // With exceptions off, a syntax error yields a discarded value, which the next check turns into
  // an ordinary error result.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return ctx.Fail("is not valid JSON");
  AdManagerSettings settings;
  if (platform::Status s = platform::FieldsOf<AdManagerSettings>().Load(settings, json, ctx, kOwner); !s) return s.error();
  // Runs after Load because it needs the filled values. The settings are local until both steps
  // succeed, so a caller gets either a complete set or an error.
  if (platform::Status s = CheckRanges(settings, ctx); !s) return s.error();
  return settings;
}

namespace {
// States the precondition that the reference is wired. It is checked at the point of use, so the
// AdMob wrapper is needed only when a walk of a list reaches ADMOB.
template <class T>
T& Required(const platform::Ref<T>& reference) {
  PLATFORM_ASSERT(reference != nullptr);
  return *reference;
}

void HideStopBouncingButton() {
  if (OnlyForThisButton* button = OnlyForThisButton::instance()) button->SetBouncingBtnEnabled(false);
}
}  // namespace

// The handler captures this component, so the token must be kept for OnDisable to remove the
// subscription.
void AdManager::OnEnable() {
  subscription_ =
      IngameManager::GameStateChanged.Subscribe([this](Tarquel::IngameState state) { IngameManager_GameStateChanged(state); });
}

void AdManager::OnDisable() {
  IngameManager::GameStateChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

// The flag prevents a second fill, which would undo a step already counted by a state change that
// came before Start.
void AdManager::Start() {
  if (!countsFilled_) FillCounts();
}

// Clears first so that entry i of the counts belongs to entry i of the configs; the countdown
// relies on this pairing.
void AdManager::FillCounts() {
  listShowAdCount.clear();
  for (const InterstitialAdConfig& config : listShowInterstitialAdConfig)
    listShowAdCount.push_back(config.GameStateCountForShowingAd);
  countsFilled_ = true;
}

void AdManager::IngameManager_GameStateChanged(Tarquel::IngameState state) {
  // A session that starts in the hub's own first frame announces its state before this Start;
  // that entry counts against the configured values all the same.
  if (!countsFilled_) FillCounts();
  // Both lists are public and can differ in length; the shorter one bounds the walk, so a config
  // added after the fill has no count and is passed over.
  const size_t n = std::min(listShowInterstitialAdConfig.size(), listShowAdCount.size());
  for (size_t i = 0; i < n; ++i) {
    const InterstitialAdConfig& config = listShowInterstitialAdConfig[i];
    if (config.GameStateForShowingAd != state) continue;
    // With a configured count of 3, the first two matches leave 2 and 1 and stop here; the third
    // leaves 0, resets the count to 3 and makes a request. Other states do not touch the count.
    if (--listShowAdCount[i] > 0) continue;
    // Reset before asking: a request that finds no interstitial is lost, not retried.
    listShowAdCount[i] = config.GameStateCountForShowingAd;
    RequestInterstitial(config);
  }
}

// The list order is the priority, and the return after the first ready wrapper limits a call to
// one interstitial. An empty list, or one with no ready wrapper, shows nothing.
void AdManager::RequestInterstitial(const InterstitialAdConfig& config) {
  for (InterstitialAdType type : config.ListInterstitialAdType) {
    bool ready = false;
    if (type == InterstitialAdType::MEDIATION) {
      ready = Required(mediationAdController).IsInterstitialReady();
    } else if (type == InterstitialAdType::ADMOB) {
      ready = Required(admobController).IsInterstitialReady();
    } else {
      continue;
    }
    if (ready) {
      // Whichever wrapper answered, the interstitial goes through the mediation layer.
      Required(mediationAdController).ShowInterstitial(config.ShowAdDelay);
      return;
    }
  }
}

// Only reports readiness and starts nothing. When no wrapper is ready, readyAdType keeps its
// earlier value, so it is meaningful only after a true result.
bool AdManager::IsRewardedVideoAdReady() {
  for (RewardedAdType type : listRewardedAdType) {
    bool ready = false;
    if (type == RewardedAdType::MEDIATION) {
      ready = Required(mediationAdController).IsRewardedVideoReady();
    } else if (type == RewardedAdType::ADMOB) {
      ready = Required(admobController).IsRewardedVideoReady();
    }
    if (ready) {
      readyAdType = type;
      return true;
    }
  }
  return false;
}

void AdManager::ShowRewardedVideoAd() {
  MediationAdController& controller = Required(mediationAdController);
  // Started on the controller, so the wait belongs to the hub's object like the video's outcome.
  controller.StartCoroutine(controller.CRShowRewardedVideo(showingRewardedVideoAdDelay));
}

// Pays nothing itself. The button is hidden for an unfinished video too, and without waiting for
// Update.
void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
  isRewarded = isFinishedVideo;
  isCalledback = true;
  HideStopBouncingButton();
}

void AdManager::Update() {
  if (!isCalledback) return;
  // Cleared before any of the exits below, so one recorded outcome is handled at most once.
  isCalledback = false;
  const std::string& scene = runtime().scenes().ActiveSceneName();
  // An unfinished video ends here: its outcome is consumed without a payout.
  if (!isRewarded) return;
  ServicesManager& hub = *ServicesManager::Instance();
  if (scene == "Home") {
    // The daily reward's free coins: a multiple of 5 from the range.
    const int32_t drawn = runtime().Get<platform::Random>()->Range(minRewardedCoins, maxRewardedCoins);
    // Integer division drops the remainder: with the default range, a draw of 149 gives 29 * 5 =
    // 145, the highest payout, and 100 to 104 all give 100.
    hub.RewardCoinManager().RewardTotalCoins(drawn / 5 * 5, rewardDelay);
    return;
  }
  IngameManager* session = IngameManager::Instance();
  if (session != nullptr && session->IngameState() == Ingame_Revive) {
    session->SetContinueGame();
  } else {
    // The end-of-level offer: the run's coins once more.
    hub.RewardCoinManager().RewardCollectedCoins(hub.CoinManager().CollectedCoins(), rewardDelay);
  }
}

// The counts reported are what is left, not the configured values. The name lookup is guarded
// because readyAdType indexes the table directly; a value outside it reads "?".
void AdManager::WriteReport(nlohmann::json& state) const {
  state["ads"] = {{"listShowAdCount", listShowAdCount},
                  {"readyAdType", NamedMember(readyAdType) ? platform::EnumNames<RewardedAdType>::names[static_cast<int>(readyAdType)] : "?"},
                  {"showAds", MediationAdController::showAds},
                  {"showVR", MediationAdController::showVR},
                  {"vrValue", MediationAdController::vrValue}};
}

}  // namespace Tarquel
