/*
 * Captures the finished frame to a PNG and shares the saved level and the configured texts.
 * CreateScreenshot starts a coroutine that records the picture's path only once the file is
 * written; NativeShare attaches whatever path is recorded at that moment, so the capture has to
 * finish first. TwitterShare and FacebookShare instead build a query address from the fields and
 * hand it to the browser. Device services are looked up at each use, and a missing one turns that
 * step into a no-op. The field table in Describe drives both the check in LoadShareSettings and
 * the assignment in ApplyShareSettings.
 */
#include "services/ShareManager.h"

#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Browser.h"
#include "platform/device/DataFolder.h"
#include "platform/device/ShareSheet.h"
#include "platform/device/UrlEscape.h"
#include "platform/render/GlContext.h"
#include "platform/render/Image.h"
#include "platform/render/Window.h"
#include "services/PreferenceKey.h"
#include "services/Preferences.h"

namespace Tarquel {

// Only fields in this table can be set from the settings file. currentLevel and screenshotPath_
// are state of the run and stay out of it; a new setting has to be added here as well as in the
// class.
void ShareManager::Describe(platform::Fields<ShareManager>& f) {
  f("shareText", &ShareManager::shareText)("shareSubject", &ShareManager::shareSubject)("appUrl", &ShareManager::appUrl)(
      "titterAddress", &ShareManager::titterAddress)("textToDisplay", &ShareManager::textToDisplay)(
      "tweetLanguage", &ShareManager::tweetLanguage)("fbAppID", &ShareManager::fbAppID)("caption", &ShareManager::caption)(
      "pictureUrl", &ShareManager::pictureUrl)("description", &ShareManager::description)(
      "screenshotName", &ShareManager::screenshotName)("feedDialogAddress", &ShareManager::feedDialogAddress);
}

platform::Result<nlohmann::json> LoadShareSettings(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) return platform::Error{where + ": cannot be read"};
  nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a syntax error yields a discarded value, which is not an object either,
  // so broken JSON and a wrong top-level type both end here.
  if (!json.is_object()) return platform::Error{where + ": expected a JSON object of share settings"};
  if (auto it = json.find("placeholders"); it != json.end()) {
    if (!it->is_array()) return platform::Error{where + ": placeholders: expected a list of field names"};
    for (const auto& name : *it)
      if (!name.is_string() || !json.contains(name.get<std::string>()))
        return platform::Error{where + ": placeholders: '" + name.dump() + "' is not a field set in this file"};
    // The list is not a field of ShareManager, so it is taken out before the field loader and the
    // caller see the object.
    json.erase(it);
  }
  // Checked once here, on a component of its own, so that applying the settings cannot fail.
  ShareManager probe;
  platform::LoadContext ctx;
  ctx.file = where;
  if (platform::Status s = platform::FieldsOf<ShareManager>().Load(probe, json, ctx, "ShareManager"); !s) return s.error();
  return json;
}

// The same field table has already accepted these settings on a probe in LoadShareSettings, so an
// error is not expected here and is logged rather than returned.
void ApplyShareSettings(ShareManager& share, const nlohmann::json& settings) {
  platform::LoadContext ctx;
  if (platform::Status s = platform::FieldsOf<ShareManager>().Load(share, settings, ctx, "ShareManager"); !s)
    platform::LogError(s.error().message);
}

void ShareManager::CreateScreenshot() { StartCoroutine(CRTakeScreenshot()); }

void ShareManager::AddTaskNeeds(platform::TaskFrameNeeds& tasks) {
  // This has to name the same coroutine that CreateScreenshot starts, or the reserve would be
  // sized for a different task.
  tasks.AddLike(1, [this] { return CRTakeScreenshot(); });
}

platform::Task ShareManager::CRTakeScreenshot() {
  // Reading the framebuffer earlier in the frame could catch a picture that is only partly drawn.
  co_await platform::WaitForEndOfFrame();
  const platform::Window* window = runtime().Get<platform::Window>();
  const platform::DataFolder* folder = runtime().Get<platform::DataFolder>();
  // Headless there is no finished frame to read: no picture is kept.
  if (window == nullptr || folder == nullptr || !platform::HasGlContext()) co_return;
  const platform::Image image = platform::CaptureFramebuffer(0, window->drawableSize());
  const std::string path = folder->Path(screenshotName).string();
  if (platform::Status s = platform::WritePng(image, path); !s) {
    platform::LogWarning(s.error().message);
    co_return;
  }
  // Set only after a successful write: a failed capture leaves the path of the previous picture,
  // or the empty string if there was none.
  screenshotPath_ = path;
}

void ShareManager::NativeShare() {
  // The level is read afresh at each share and is 0 when none has been saved. currentLevel is
  // updated even if there is no share sheet to show.
  currentLevel = Preferences(*this).GetInt(PreferenceKey::SAVED_LEVEL_PPK, 0);
  platform::ShareRequest request;
  request.AddFile(screenshotPath_);
  request.SetSubject(shareSubject);
  request.SetText("I reached Level [" + std::to_string(currentLevel) + "]" + shareText + " " + appUrl);
  if (platform::ShareSheet* sheet = runtime().Get<platform::ShareSheet>()) sheet->Share(request);
}

void ShareManager::TwitterShare() {
  const std::string url = titterAddress + "?text=" + platform::UrlEscape(textToDisplay) +
                          "&amp;lang=" + platform::UrlEscape(tweetLanguage);
  if (platform::Browser* browser = runtime().Get<platform::Browser>()) (void)browser->OpenUrl(url);
}

void ShareManager::FacebookShare() {
  // Every value is escaped: a caption or an address with '&', '#' or a space would otherwise cut
  // the query short or smuggle in keys of its own.
  using platform::UrlEscape;
  std::string url = feedDialogAddress + "?app_id=" + UrlEscape(fbAppID) + "&link=" + UrlEscape(appUrl);
  // An empty picture address drops the whole key, so the dialog is not sent a picture parameter
  // without a value.
  if (!pictureUrl.empty()) url += "&picture=" + UrlEscape(pictureUrl);
  url += "&caption=" + UrlEscape(caption) + "&description=" + UrlEscape(description);
  if (platform::Browser* browser = runtime().Get<platform::Browser>()) (void)browser->OpenUrl(url);
}

}  // namespace Tarquel
