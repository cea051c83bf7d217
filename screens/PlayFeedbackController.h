#pragma once
// What the playing screen adds to the session's own progress: a coin counter that pulses at each
// pickup with a "+1" rising from the coin, a banner when a pack has been cleared, the progress bar
// split into one part per pack, and on level 1 a hand that shows the drag until the player's first
// launch ever (remembered in the store under HINT_DONE_PPK, so it stays gone). All its animations
// run on its own clock in Update; reduced motion keeps them still.
#include <cstdint>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::ui {
class IconSet;
}

namespace Tarquel {

class PlayFeedbackController : public platform::ComponentT<PlayFeedbackController> {
 public:
  /// Integer 1 once the player has launched the piece for the first time.
  static constexpr const char* HINT_DONE_PPK = "TARQUEL_HINT_DONE";
  /// Canvas units a "+1" rises over its life.
  static constexpr float kPlusOneRise = 90;
  static constexpr float kPlusOneSeconds = 0.8f;
  static constexpr float kBannerSeconds = 1.4f;

  platform::Ref<platform::ui::RectTransform> coinCounterTrans;
  platform::Ref<platform::ui::Text> coinCountTxt;
  /// Reused in turn; a pickup while all are rising takes the oldest.
  std::vector<platform::Ref<platform::ui::Text>> listPlusOneTxt;
  platform::Ref<platform::ui::RectTransform> packBannerTrans;
  /// The progress bar's back: the dividers are placed along its width.
  platform::Ref<platform::ui::RectTransform> progressBackTrans;
  /// One fewer than the most packs a level may have; the first total - 1 are shown.
  std::vector<platform::Ref<platform::ui::RectTransform>> listPackDivider;
  platform::Ref<platform::ui::RectTransform> hintTrans;

  /// The banner is showing (from a pack's clearing for kBannerSeconds).
  bool BannerShown() const;
  /// The drag hint is showing.
  bool HintShown() const;
  /// "+1" texts rising now.
  int PlusOnesShown() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static void Describe(platform::Fields<PlayFeedbackController>& f);

 private:
  void CoinCollected(const platform::Vector3& world);
  void ShowCoins();
  void PackSolved(int solved);
  void PlaceDividers(int total);
  void UpdateHint(float dt);
  platform::Vector2 CanvasPointOf(const platform::Vector3& world) const;

  uint64_t coinSubscription_ = 0, packSubscription_ = 0;
  std::vector<float> plusOneAge_;  // per text; below 0 when idle
  size_t nextPlusOne_ = 0;
  float pulse_ = -1;   // seconds into the counter's pulse; below 0 when still
  float banner_ = -1;  // seconds into the banner
  float hint_ = 0;     // seconds into the hint's loop
  bool hintDone_ = false;
  int dividersFor_ = -1;
  int shownCoins_ = -1;
};

/// Adds the hint's "hand" picture to `icons`.
void RegisterFeedbackIcons(platform::ui::IconSet& icons);

}  // namespace Tarquel
