#include "app/Report.h"

#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace app {

nlohmann::json BuildReport(platform::Runtime& runtime, const platform::PreferenceStore& store) {
  nlohmann::json report;
  report["frame"] = runtime.time().frameCount();
  report["time"] = runtime.time().time();
  report["realTime"] = runtime.time().realtimeSinceStartup();
  report["scene"] = runtime.scenes().ActiveSceneName();
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : store.All()) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      prefs[key] = *i;
    } else {
      prefs[key] = std::get<std::string>(value);
    }
  }
  report["prefs"] = prefs;
  nlohmann::json state = nlohmann::json::object();
  runtime.ForEachComponent([&](platform::Component& c) {
    if (c.gameObject().activeInHierarchy()) c.WriteReport(state);
  });
  report["state"] = state;
  return report;
}

platform::Status WriteReport(const nlohmann::json& report, const std::string& file) {
  std::ofstream out(file);
  if (!out) return platform::Error{file + ": cannot be written"};
  out << report.dump(2) << '\n';
  if (!out) return platform::Error{file + ": writing failed"};
  return {};
}

}  // namespace app
