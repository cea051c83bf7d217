#pragma once
// What the local test-ad service puts on the screen: a full-screen overlay on its own canvas,
// drawn over every other interface, showing the test interstitial or the rewarded test video
// while the service shows one. It is also the service's clock: it ticks the video countdown with
// the frame's real time.
//
// A phone stops the game while a full-screen ad covers it; the overlay does the same by setting
// the game's time scale to 0 while an ad shows and putting the previous scale back when it closes.
// Without that, the revive countdown (scaled seconds) would run out behind a five-second video.
//
// Element names, for scripts:
// - interstitial: `testAdView`, closed with `testAdCloseBtn`;
// - rewarded video: `testVideoView`, countdown `testVideoCountdownTxt` ("5", "4", ... "1", then
//   empty once watched, when `testVideoDoneIcon` appears), closed with `testVideoCloseBtn`. The
//   one close button serves both ways: before the countdown ends it closes the video unfinished,
//   after it the video counts as watched to the end. At 60 frames a second the countdown ends in
//   the 300th frame after the video appears; a script that clicks `testVideoCloseBtn` later than
//   that watches to the end.
#include "platform/ads/AdMediationService.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"

namespace platform {

class Scene;
class GameObject;

namespace ui {
class Image;
class Text;
}  // namespace ui

class TestAdOverlay : public ComponentT<TestAdOverlay> {
 public:
  /// Above every canvas of the game (which keep the default order 0).
  static constexpr int kSortingOrder = 1000;

  /// The root of both views, inactive while nothing shows (the runner's report then lists none).
  Ref<GameObject> views;
  Ref<GameObject> interstitialView;
  Ref<GameObject> videoView;
  Ref<GameObject> videoDoneIcon;
  Ref<ui::Text> videoCountdownText;
  Ref<ui::Text> videoStatusText;
  Ref<ui::Image> videoCountdownRing;

  void OnEnable() override;
  /// Hides the views and gives the game its clock back; never touches the service, which may
  /// already have ended when the runtime ends.
  void OnDisable() override;
  /// Ticks the service by this frame's real seconds and shows what is left of the video.
  void Update() override;

 private:
  AdMediationService* Service() const;
  void Present(AdMediationService::Showing showing);
  void RefreshVideo();

  bool pausedGame_ = false;
  float pausedTimeScale_ = 1;
};

/// Builds the overlay object "TestAdOverlay" at the root of `scene`; build it once, in the
/// runtime's persistent scene, after the interface system and the ad service are provided (its
/// canvas joins the interface system when it wakes, and it listens to the service it finds when
/// enabled). Without a provided AdMediationService it shows nothing.
Result<GameObject*> CreateTestAdOverlay(Scene& scene);

}  // namespace platform
