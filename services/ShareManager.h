#pragma once
// Keeps a picture of the last moment a run ended and shares the reached level: through the share
// sheet (with that picture), a microblog's post composer or a social network's feed dialog, both
// opened in the browser. It also holds the game's store address, which the rate button opens.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Result.h"

namespace Tarquel {

class ShareManager : public platform::ComponentT<ShareManager> {
 public:
  std::string shareText = "Can you beat my score!!!";
  std::string shareSubject = "Share With";
  int32_t currentLevel = 0;  ///< the saved level read at the last native share
  std::string appUrl;        ///< the game's store address (configuration)
  /// The post composer's address: /intent/tweet on the microblog's web host (configuration).
  std::string titterAddress = "https://microblog.example/intent/tweet";
  std::string textToDisplay = "Hey Guys! Check out my score: ";
  std::string tweetLanguage = "en";
  std::string fbAppID;
  std::string caption = "Check out My New Score: ";
  std::string pictureUrl = "https://pictures.example/share.png";
  std::string description = "Enjoy Fun, free games! Challenge yourself or share with friends. Fun and easy to use games.";
  std::string screenshotName = "screenshot.png";
  /// The feed dialog's address: /dialog/feed on the social network's web host (configuration).
  std::string feedDialogAddress = "https://social.example/dialog/feed";

  const std::string& AppUrl() const { return appUrl; }
  /// The full path of the last picture written in this run; empty until then.
  const std::string& ScreenshotPath() const { return screenshotPath_; }

  /// Captures the finished frame at its end and writes it as PNG into the data folder.
  void CreateScreenshot();
  /// The frame of that capture's task, for a level's reserve (a run's end takes the picture).
  void AddTaskNeeds(platform::TaskFrameNeeds& tasks);
  void NativeShare();
  void TwitterShare();
  void FacebookShare();

  static void Describe(platform::Fields<ShareManager>& f);

 private:
  platform::Task CRTakeScreenshot();
  std::string screenshotPath_;
};

/// Reads the share service's authored settings: a JSON object with any of ShareManager's fields
/// (a missing one keeps its default) and "placeholders", the list of the fields whose values stand
/// in for real ones not yet known (each must name a field of the file). The error names the file
/// and the field. The result goes to ApplyShareSettings.
platform::Result<nlohmann::json> LoadShareSettings(const std::filesystem::path& file);

/// Sets `share`'s fields from settings read by LoadShareSettings.
void ApplyShareSettings(ShareManager& share, const nlohmann::json& settings);

}  // namespace Tarquel
