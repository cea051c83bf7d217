#pragma once
// The JSON snapshot the headless runner writes at exit.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Result.h"

namespace platform {
class Runtime;
class PreferenceStore;
}  // namespace platform

namespace app {

/// frame, time (scaled seconds), realTime, scene, prefs (every key) and state (what components add,
/// then "openedUrls" and "shareRequests": what the URL opener and the share sheet were asked for).
nlohmann::json BuildReport(platform::Runtime& runtime, const platform::PreferenceStore& store);
/// Every key of the store and its value; bytes that are not UTF-8 are written as "\xNN".
nlohmann::json PrefsReport(const platform::PreferenceStore& store);
/// The report as text; never throws, whatever bytes its strings hold.
std::string ReportText(const nlohmann::json& report);
platform::Status WriteReport(const nlohmann::json& report, const std::string& file);

}  // namespace app
