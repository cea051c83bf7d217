#include "app/Report.h"

#include <fstream>

#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/device/ShareSheet.h"
#include "platform/core/TextBytes.h"
#include "platform/store/PreferenceStore.h"

namespace app {

nlohmann::json PrefsReport(const platform::PreferenceStore& store) {
  // Keys and values are whatever bytes the store holds; JSON carries only UTF-8.
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : store.All()) {
    nlohmann::json& entry = prefs[platform::EscapeInvalidUtf8(key)];
    if (const auto* i = std::get_if<int32_t>(&value)) {
      entry = *i;
    } else {
      entry = platform::EscapeInvalidUtf8(std::get<std::string>(value));
    }
  }
  return prefs;
}

std::string ReportText(const nlohmann::json& report) {
  // Components add strings of their own; one that is not UTF-8 is replaced, never thrown over.
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json BuildReport(platform::Runtime& runtime, const platform::PreferenceStore& store) {
  nlohmann::json report;
  report["frame"] = runtime.time().frameCount();
  report["time"] = runtime.time().time();
  report["realTime"] = runtime.time().realtimeSinceStartup();
  report["scene"] = runtime.scenes().ActiveSceneName();
  report["prefs"] = PrefsReport(store);
  nlohmann::json state = nlohmann::json::object();
  runtime.ForEachComponent([&](platform::Component& c) {
    if (c.gameObject().activeInHierarchy()) c.WriteReport(state);
  });
  // What the device was asked to do outside the game: headless, recorded and never carried out.
  if (const auto* browser = runtime.Get<platform::Browser>()) state["openedUrls"] = browser->OpenedUrls();
  if (const auto* sheet = runtime.Get<platform::ShareSheet>()) {
    nlohmann::json shares = nlohmann::json::array();
    for (const auto& r : sheet->Shared())
      shares.push_back({{"subject", r.subject}, {"text", r.text}, {"file", r.filePath}});
    state["shareRequests"] = shares;
  }
  report["state"] = state;
  return report;
}

platform::Status WriteReport(const nlohmann::json& report, const std::string& file) {
  std::ofstream out(file);
  if (!out) return platform::Error{file + ": cannot be written"};
  out << ReportText(report) << '\n';
  if (!out) return platform::Error{file + ": writing failed"};
  return {};
}

}  // namespace app
