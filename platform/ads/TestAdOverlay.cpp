/*
 * Draws the ad service's current ad over the game and freezes game time while it is up. The
 * service owns the state: its listener switches the views as soon as an ad starts or ends, and
 * Update feeds it real time and redraws the countdown. Close buttons call the service, whose
 * change comes back through the same listener. The factory builds the object inactive, binds the
 * views by name and only then activates it, which triggers the first presentation.
 */
#include "platform/ads/TestAdOverlay.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {

// The overlay's look, in the interface's layout format. Both views start hidden; the shades are
// full-screen hit targets, so nothing of the game beneath can be pressed while one shows.
constexpr const char* kLayout = R"json({
  "palette": {
    "ink": "#23264A", "paper": "#FFFFFF", "paperSoft": "#FFFFFFB3", "gold": "#FFC83D",
    "shade": "#070919EB", "shadow": "#00000073", "glass": "#FFFFFF2E"
  },
  "root": {
    "name": "testAdViews", "anchor": "stretch", "active": false,
    "children": [
      { "name": "testAdView", "anchor": "stretch", "active": false,
        "children": [
          { "name": "testAdShade", "anchor": "stretch", "fullScreen": true, "image": { "color": "$shade" } },
          { "name": "testAdPanel", "anchor": "center", "size": [600, 780],
            "image": { "gradient": ["#CF480A", "#B03A06"], "radius": 48,
                       "shadow": { "offset": [0, -12], "blur": 30, "color": "$shadow" } },
            "children": [
              { "name": "testAdBadge", "anchor": "topLeft", "pos": [32, -32], "size": [88, 50],
                "image": { "color": "$gold", "radius": 25 },
                "children": [ { "name": "testAdBadgeTxt", "anchor": "stretch",
                                "text": { "text": "AD", "size": 30, "bold": true, "color": "$ink" } } ] },
              { "name": "testAdStarIcon", "anchor": "center", "pos": [0, 160], "size": [150, 150],
                "image": { "sprite": "star", "color": "$gold" } },
              { "name": "testAdTitleTxt", "anchor": "center", "pos": [0, -20], "size": [540, 150],
                "text": { "text": "TEST AD", "size": 120, "bold": true, "color": "$paper", "shadow": { "offset": [0, -5] } } },
              { "name": "testAdSubtitleTxt", "anchor": "center", "pos": [0, -150], "size": [520, 90],
                "text": { "text": "An interstitial from the local test service", "size": 32, "wrap": true,
                          "color": "$paper" } },
              { "name": "testAdCloseBtn", "anchor": "topRight", "pos": [-28, -28], "size": [92, 92], "button": {},
                "image": { "color": "$paper", "radius": 46,
                           "shadow": { "offset": [0, -5], "blur": 12, "color": "$shadow" } },
                "children": [ { "name": "testAdCloseIcon", "anchor": "center", "size": [40, 40],
                                "image": { "sprite": "close", "color": "$ink", "raycast": false } } ] } ] } ] },
      { "name": "testVideoView", "anchor": "stretch", "active": false,
        "children": [
          { "name": "testVideoShade", "anchor": "stretch", "fullScreen": true, "image": { "color": "$shade" } },
          { "name": "testVideoPanel", "anchor": "center", "size": [620, 940],
            "image": { "gradient": ["#2B2F63", "#161838"], "radius": 48,
                       "shadow": { "offset": [0, -12], "blur": 30, "color": "$shadow" } },
            "children": [
              { "name": "testVideoTitleTxt", "anchor": "top", "pos": [0, -56], "size": [420, 60],
                "text": { "text": "TEST VIDEO", "size": 40, "bold": true, "color": "$paper" } },
              { "name": "testVideoScreen", "anchor": "center", "pos": [0, 150], "size": [540, 340],
                "image": { "gradient": ["#6C7BF7", "#3B2C91"], "radius": 32 },
                "children": [
                  { "name": "testVideoPlayDisc", "anchor": "center", "size": [180, 180],
                    "image": { "color": "$glass", "radius": 90 },
                    "children": [ { "name": "testVideoPlayIcon", "anchor": "center", "pos": [8, 0], "size": [100, 100],
                                    "image": { "sprite": "play", "color": "$paper" } } ] } ] },
              { "name": "testVideoCountdownRing", "anchor": "center", "pos": [0, -170], "size": [210, 210],
                "image": { "color": "$gold", "radius": 105, "ring": 14, "fillMethod": "radial", "fill": 1 },
                "children": [
                  { "name": "testVideoCountdownTxt", "anchor": "stretch",
                    "text": { "text": "5", "size": 130, "bold": true, "color": "$paper" } },
                  { "name": "testVideoDoneIcon", "anchor": "center", "size": [110, 110], "active": false,
                    "image": { "sprite": "check", "color": "$gold" } } ] },
              { "name": "testVideoStatusTxt", "anchor": "bottom", "pos": [0, 52], "size": [540, 56],
                "text": { "text": "Watch to the end for the reward", "size": 32, "color": "$paperSoft" } },
              { "name": "testVideoCloseBtn", "anchor": "topRight", "pos": [-26, -26], "size": [84, 84], "button": {},
                "image": { "color": "$glass", "radius": 42 },
                "children": [ { "name": "testVideoCloseIcon", "anchor": "center", "size": [36, 36],
                                "image": { "sprite": "close", "color": "$paper", "raycast": false } } ] } ] } ] }
    ]
  }
})json";

}  // namespace

// Looked up on each use rather than cached, so a service that is replaced or gone is noticed;
// callers handle null.
AdMediationService* TestAdOverlay::Service() const { return runtime().Get<AdMediationService>(); }

// The listener is registered only here, so a service has to be provided before the overlay is
// enabled; one that appears later is not listened to until the next enable. The current state is
// presented straight away because an ad may already be showing, for example when the overlay was
// disabled during one.
void TestAdOverlay::OnEnable() {
  AdMediationService* service = Service();
  if (service == nullptr) return;
  // The listener holds a checked reference and never needs taking back: the service may end
  // before the runtime does, and a disabled or destroyed overlay simply ignores it.
  service->SetShowingChangedListener([self = Ref<TestAdOverlay>(this)](AdMediationService::Showing showing) {
    if (self && self->isActiveAndEnabled()) {
      self->Present(showing);
      // Refreshed in the same step, so a new video does not open with the text, ring and icon left
      // over from the previous one.
      self->RefreshVideo();
    }
  });
  Present(service->showing());
  RefreshVideo();
}

// Hides the views and gives the game its time scale back. The service is not told, so its ad still
// counts as showing, and OnEnable brings it up again.
void TestAdOverlay::OnDisable() { Present(AdMediationService::Showing::None); }

// Safe to repeat with the same value: view activity is simply set again, and the time scale
// changes only on the step between no ad and some ad. The parent view has to be active as well as
// the chosen child, since both start inactive in the layout.
void TestAdOverlay::Present(AdMediationService::Showing showing) {
  const bool any = showing != AdMediationService::Showing::None;
  if (views) views->SetActive(any);
  if (interstitialView) interstitialView->SetActive(showing == AdMediationService::Showing::Interstitial);
  if (videoView) videoView->SetActive(showing == AdMediationService::Showing::RewardedVideo);
  Time& clock = runtime().time();
  // Without the pausedGame_ test, a second call during an ad would save the scale 0 and leave the
  // game frozen after closing. With a scale of 1, the first call saves 1 and sets 0, repeats do
  // nothing, and hiding restores 1. A scale set by other code while the ad is up is overwritten by
  // that restore.
  if (any && !pausedGame_) {
    pausedTimeScale_ = clock.timeScale();
    clock.SetTimeScale(0);
    pausedGame_ = true;
  } else if (!any && pausedGame_) {
    clock.SetTimeScale(pausedTimeScale_);
    pausedGame_ = false;
  }
}

void TestAdOverlay::Update() {
  AdMediationService* service = Service();
  if (service == nullptr) return;
  // Unscaled time is needed because Present has set the time scale to 0; with scaled time the
  // video would never reach its end.
  service->Tick(time().unscaledDeltaTime());
  RefreshVideo();
}

void TestAdOverlay::RefreshVideo() {
  AdMediationService* service = Service();
  // Outside a video the widgets keep their last values, which are hidden along with the view.
  if (service == nullptr || service->showing() != AdMediationService::Showing::RewardedVideo) return;
  const double remaining = service->videoRemaining();
  const bool watched = service->videoFinished();
  // The small subtraction absorbs rounding left by summed frame steps: 4.0000005 seconds shows "4"
  // where a plain ceiling would show "5", while 3.2 still shows "4". Once watched, the text is
  // emptied to make room for the check icon, which sits in the same ring.
  if (videoCountdownText) {
    // Whole seconds left, rounded up: "5" from the first frame, "1" in the last second.
    const int seconds = static_cast<int>(std::ceil(remaining - 1e-6));
    videoCountdownText->SetText(watched ? std::string() : std::to_string(seconds));
  }
  if (videoDoneIcon) videoDoneIcon->SetActive(watched);
  if (videoCountdownRing) {
    const double total = service->videoSeconds();
    // The ring drains with the time left: 2 of 5 seconds gives 0.4. A video length of 0 skips the
    // division.
    videoCountdownRing->SetFillAmount(total > 0 ? static_cast<float>(remaining / total) : 0.0f);
    // At the end the remaining share is 0, which would empty the ring, so it is filled again to
    // frame the check icon.
    if (watched) videoCountdownRing->SetFillAmount(1);
  }
  if (videoStatusText)
    videoStatusText->SetText(watched ? "Reward earned - close to collect" : "Watch to the end for the reward");
}

// Returns the active root, or an error after destroying the half-built object, so a failure leaves
// no overlay behind in the scene.
Result<GameObject*> CreateTestAdOverlay(Scene& scene) {
  GameObject& root = scene.CreateObject("TestAdOverlay");
  // Built inactive: the canvas reads its order when it wakes, and the views bind before the
  // overlay first presents anything.
  root.SetActive(false);
  root.AddComponent<ui::Canvas>().sortingOrder = TestAdOverlay::kSortingOrder;
  auto& overlay = root.AddComponent<TestAdOverlay>();
  // The parse call throws on malformed JSON instead of returning an error, so a syntax slip in
  // kLayout does not reach the check below; that check covers what LoadLayout itself reports.
  auto layout = ui::LoadLayout(nlohmann::json::parse(kLayout), "test-ad overlay", root);
  if (!layout) {
    scene.runtime().Destroy(root);
    return layout.error();
  }
  // Failures are gathered across all bindings and checked once, after the click handlers. The last
  // argument of each Bind has to match a "name" in kLayout, so renaming a view means changing both
  // places.
  ui::BindingErrors errors;
  errors += layout->Bind(overlay.views, "views", "testAdViews");
  errors += layout->Bind(overlay.interstitialView, "interstitialView", "testAdView");
  errors += layout->Bind(overlay.videoView, "videoView", "testVideoView");
  errors += layout->Bind(overlay.videoDoneIcon, "videoDoneIcon", "testVideoDoneIcon");
  errors += layout->Bind(overlay.videoCountdownText, "videoCountdownText", "testVideoCountdownTxt");
  errors += layout->Bind(overlay.videoStatusText, "videoStatusText", "testVideoStatusTxt");
  errors += layout->Bind(overlay.videoCountdownRing, "videoCountdownRing", "testVideoCountdownRing");
  // The close buttons ask the service each time, so they follow whichever service is provided.
  auto close = [&runtime = scene.runtime()] {
    if (auto* service = runtime.Get<AdMediationService>()) service->Close();
  };
  errors += layout->OnClick("testAdCloseBtn", "Close", close);
  errors += layout->OnClick("testVideoCloseBtn", "Close", close);
  if (!errors.status()) {
    scene.runtime().Destroy(root);
    return errors.status().error();
  }
  // Activation comes last because it leads to OnEnable, which presents through the references
  // bound above and registers the listener.
  root.SetActive(true);
  return &root;
}

}  // namespace platform
