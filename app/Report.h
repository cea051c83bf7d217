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
platform::Status WriteReport(const nlohmann::json& report, const std::string& file);

}  // namespace app
