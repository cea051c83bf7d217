/*
 * Runs one cell of the daily reward row on two store entries, a claimed flag and a start time,
 * whose keys are built from dayItem. SetValues therefore has to run before the other methods, or
 * they work on the entries of DAY_1. The claimed flag and the overlay change together, while
 * TimeRemains turns the stored time and the device clock into the seconds left and rewrites a time
 * it cannot parse.
 */
#include "services/DailyRewardItemController.h"

#include <cctype>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Clock.h"
#include "platform/ui/Text.h"
#include "services/Preferences.h"

namespace Tarquel {

namespace {
platform::Clock::Reading LocalNow(const platform::Component& c) {
  const platform::Clock* clock = c.runtime().Get<platform::Clock>();
  if (clock != nullptr) return clock->Read();
  // A runtime without a device clock (a bare test) reads the system's.
  return platform::Clock().Read();
}
}  // namespace

std::string DailyRewardItemController::IS_CLAIMED_PPK() const { return "CLAIMED_" + std::string(DayItemName(dayItem)); }

std::string DailyRewardItemController::SAVED_DAY_TIME_PPK() const { return "TIME_" + std::string(DayItemName(dayItem)); }

bool DailyRewardItemController::IsClaimed() const { return Preferences(*this).GetInt(IS_CLAIMED_PPK(), 0) == 1; }

void DailyRewardItemController::SetValues(Tarquel::DayItem day, int32_t rewardedCoins) {
  dayItem = day;
  const std::string_view name = DayItemName(day);
  const size_t underscore = name.find('_');
  // DAY_4 gives "4" after the underscore and so "DAY 4"; a name without an underscore is used
  // whole.
  std::string label = "DAY " + std::string(underscore == std::string_view::npos ? name : name.substr(underscore + 1));
  for (char& ch : label) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (rewardDayTxt) rewardDayTxt->SetText(std::move(label));
  if (rewardedCoinTxt) rewardedCoinTxt->SetText(std::to_string(rewardedCoins));
  if (claimedPanel) claimedPanel->SetActive(IsClaimed());
  // A time already stored is kept, so filling the cells again on a later scene entry does not move
  // it.
  if (day == DAY_1 && Preferences(*this).GetString(SAVED_DAY_TIME_PPK(), "").empty()) SetDayTimeValue();
}

void DailyRewardItemController::SetDayTimeValue() {
  Preferences(*this).SetString(SAVED_DAY_TIME_PPK(), platform::ToColonText(LocalNow(*this).time));
}

void DailyRewardItemController::SetClaimReward() {
  Preferences(*this).SetInt(IS_CLAIMED_PPK(), 1);
  if (claimedPanel) claimedPanel->SetActive(true);
}

void DailyRewardItemController::ResetValues() {
  Preferences(*this).SetInt(IS_CLAIMED_PPK(), 0);
  if (claimedPanel) claimedPanel->SetActive(false);
}

double DailyRewardItemController::TimeRemains() {
  platform::PreferenceStore& store = Preferences(*this);
  const std::string key = SAVED_DAY_TIME_PPK();
  const std::string stored = store.GetString(key, "");
  const platform::Clock::Reading now = LocalNow(*this);
  const std::optional<platform::DateTime> saved = platform::ParseColonText(stored);
  if (!saved) {
    // Once this time is stored, the next call parses it and finds the full wait elapsed, so the
    // warning does not repeat each frame.
    const platform::DateTime dayAgo = platform::AddSeconds(now.time, -static_cast<int64_t>(kWaitSeconds));
    platform::LogWarning("daily reward: '" + key + "' holds '" + stored +
                         "', not a stored time; the day counts as claimable and its time is set to " +
                         platform::ToColonText(dayAgo));
    store.SetString(key, platform::ToColonText(dayAgo));
    return 0;
  }
  // Tested after the parse, so an unreadable DAY_1 time is replaced as well.
  if (dayItem == DAY_1) return 0;
  const double elapsed = static_cast<double>(platform::SecondsBetween(*saved, now.time)) + now.fraction;
  // With a stored time 20 hours old, elapsed is 72000 and 14400 seconds remain.
  const double remaining = (24.0 - elapsed / 3600.0) * 60.0 * 60.0;
  return remaining > 0 ? remaining : 0;
}

}  // namespace Tarquel
