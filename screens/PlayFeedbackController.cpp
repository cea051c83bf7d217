/*
 * Animates the playing screen's coin counter, "+1" texts, pack banner, progress dividers and drag
 * hint. Pickup and pack events only start an animation by setting its timer to 0; Update then
 * advances the timers, writes scale, position and alpha, and sets a finished timer back to -1.
 * OnEnable subscribes and resets the timers, and OnDisable unsubscribes. Under reduced motion the
 * timers still run, so texts and banner appear and vanish on schedule without moving or scaling.
 */
#include "screens/PlayFeedbackController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IconShapes.h"
#include "platform/ui/Icons.h"
#include "services/PlayerOptions.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

namespace {

constexpr float kPulseSeconds = 0.25f;
constexpr float kHintLoop = 1.8f;
// Canvas units the hand travels down the screen, as a finger pulling the piece back would.
constexpr float kHintPull = 170;

// Runs from 0 at t = 0 to 1 at t = 1, passing 1 at about t = 0.37 and peaking near 1.1 at about t
// = 0.58 before it settles.
float EaseOutBack(float t) {
  const float c = 1.7f, u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

void SetAlpha(platform::ui::Graphic* g, float a) {
  if (g != nullptr) g->color.a = a;
}

}  // namespace

void PlayFeedbackController::Describe(platform::Fields<PlayFeedbackController>& f) {
  f("coinCounterTrans", &PlayFeedbackController::coinCounterTrans)("coinCountTxt", &PlayFeedbackController::coinCountTxt)(
      "listPlusOneTxt", &PlayFeedbackController::listPlusOneTxt)("packBannerTrans", &PlayFeedbackController::packBannerTrans)(
      "progressBackTrans", &PlayFeedbackController::progressBackTrans)(
      "listPackDivider", &PlayFeedbackController::listPackDivider)("hintTrans", &PlayFeedbackController::hintTrans);
}

void PlayFeedbackController::OnEnable() {
  coinSubscription_ = ItemController::CoinCollected.Subscribe([this](platform::Vector3 p) { CoinCollected(p); });
  packSubscription_ = IngameManager::PackSolved.Subscribe([this](int solved) { PackSolved(solved); });
  // Keeps one age per text, since CoinCollected and Update index both lists with the same number.
  // A list that changes size later needs this again.
  plusOneAge_.assign(listPlusOneTxt.size(), -1.0f);
  for (auto& t : listPlusOneTxt)
    if (t) t->gameObject().SetActive(false);
  if (packBannerTrans) packBannerTrans->gameObject().SetActive(false);
  banner_ = -1;
  pulse_ = -1;
  // With -1 matching no real count, the next Update places the dividers and writes the coin text
  // afresh.
  dividersFor_ = -1;
  shownCoins_ = -1;
}

void PlayFeedbackController::OnDisable() {
  ItemController::CoinCollected.Unsubscribe(coinSubscription_);
  IngameManager::PackSolved.Unsubscribe(packSubscription_);
  coinSubscription_ = packSubscription_ = 0;
}

bool PlayFeedbackController::BannerShown() const { return packBannerTrans && packBannerTrans->gameObject().activeInHierarchy(); }

bool PlayFeedbackController::HintShown() const { return hintTrans && hintTrans->gameObject().activeInHierarchy(); }

int PlayFeedbackController::PlusOnesShown() const {
  return static_cast<int>(std::count_if(listPlusOneTxt.begin(), listPlusOneTxt.end(),
                                        [](const auto& t) { return t && t->gameObject().activeSelf(); }));
}

// Goes from world to screen to canvas coordinates, and gives the canvas point (0, 0) when there is
// no camera, counter or canvas to convert with.
platform::Vector2 PlayFeedbackController::CanvasPointOf(const platform::Vector3& world) const {
  platform::Camera* camera = platform::Camera::main(const_cast<platform::Runtime&>(runtime()));
  if (camera == nullptr || !coinCounterTrans || coinCounterTrans->canvas() == nullptr) return {0, 0};
  const platform::Vector3 s = camera->WorldToScreenPoint(world);
  return coinCounterTrans->canvas()->ScreenToCanvas({s.x, s.y});
}

void PlayFeedbackController::ShowCoins() {
  const int coins = ServicesManager::Instance()->CoinManager().CollectedCoins();
  // Update calls this each frame, so the text is rebuilt only when the count has changed.
  if (coins == shownCoins_ || !coinCountTxt) return;
  shownCoins_ = coins;
  coinCountTxt->SetText(std::to_string(coins));
}

void PlayFeedbackController::CoinCollected(const platform::Vector3& world) {
  // The count goes up with the pickup itself, not a frame later.
  ShowCoins();
  // Restarts the pulse even if one is running, and also when there is no text to show a "+1".
  pulse_ = 0;
  if (listPlusOneTxt.empty()) return;
  // The free text, or the oldest when every one is rising.
  size_t pick = nextPlusOne_ % listPlusOneTxt.size();
  for (size_t i = 0; i < listPlusOneTxt.size(); ++i)
    if (plusOneAge_[i] < 0) {
      pick = i;
      break;
    }
  // The next pickup falls back to the following text if none is free. With three idle texts,
  // pickups take 0, 1 and 2; a fourth while they still rise takes 3 % 3 = 0.
  nextPlusOne_ = pick + 1;
  platform::ui::Text* text = listPlusOneTxt[pick].get();
  if (text == nullptr) return;
  plusOneAge_[pick] = 0;
  // Starts 0.6 world units above the coin. The position is converted once, so the text does not
  // follow the camera afterwards.
  text->rectTransform()->anchoredPosition = CanvasPointOf(world + platform::Vector3(0, 0.6f, 0));
  text->gameObject().SetActive(true);
}

void PlayFeedbackController::PackSolved(int solved) {
  const IngameManager* session = IngameManager::Instance();
  // The last pack ends the level, whose own screen follows: no banner over it.
  if (session == nullptr || solved >= session->TotalDominoPack() || !packBannerTrans) return;
  // A pack cleared while the banner is up starts its time over.
  banner_ = 0;
  packBannerTrans->gameObject().SetActive(true);
}

void PlayFeedbackController::PlaceDividers(int total) {
  // Remembered so that Update calls this again only when the total changes.
  dividersFor_ = total;
  const float width = progressBackTrans ? progressBackTrans->rect().width : 0.0f;
  for (size_t i = 0; i < listPackDivider.size(); ++i) {
    platform::ui::RectTransform* d = listPackDivider[i].get();
    if (d == nullptr) continue;
    // A bar of n parts needs n - 1 dividers. With total 4 and width 400, dividers 0 to 2 stand at
    // 100, 200 and 300, and the rest are hidden; a total of 0 or 1 hides them all.
    const bool shown = total > 1 && static_cast<int>(i) + 1 < total && width > 0.0f;
    d->gameObject().SetActive(shown);
    if (shown) d->anchoredPosition = {width * static_cast<float>(i + 1) / static_cast<float>(total), 0};
  }
}

void PlayFeedbackController::UpdateHint(float dt) {
  if (!hintTrans) return;
  const IngameManager* session = IngameManager::Instance();
  const PlayerController* piece = PlayerController::Instance();
  platform::PreferenceStore& store = Preferences(*this);
  // The flag caches the stored value, so the store is no longer asked once the hint is done.
  if (!hintDone_ && store.GetInt(HINT_DONE_PPK, 0) == 1) hintDone_ = true;
  // A pushed, living piece on level 1 during play counts as the launch. It is looked for before
  // the visibility test below, so the hand goes in the same frame.
  if (!hintDone_ && piece != nullptr && piece->IsPushed() && session != nullptr &&
      session->IngameState() == Ingame_Playing && piece->PlayerState() == Player_Living && session->PlayedLevel() == 1) {
    // The first launch: the player knows the drag now, in this run and every later one.
    hintDone_ = true;
    store.SetInt(HINT_DONE_PPK, 1);
    SaveNow(store, "the drag hint seen");
  }
  // A finger already on the screen is aiming: the hand steps aside until it lets go.
  const bool show = !hintDone_ && session != nullptr && session->PlayedLevel() == 1 &&
                    session->IngameState() == Ingame_Playing && piece != nullptr && !piece->IsPushed() &&
                    piece->PlayerState() == Player_Living && !input().GetPointer();
  if (hintTrans->gameObject().activeSelf() != show) hintTrans->gameObject().SetActive(show);
  if (!show) {
    // Rewinds the loop, so the hand begins with the press whenever it comes back.
    hint_ = 0;
    return;
  }
  // Wraps the loop time: 1.75 s plus a 0.1 s frame gives 0.05 s.
  hint_ = std::fmod(hint_ + dt, kHintLoop);
  const platform::Vector2 at = CanvasPointOf(piece->transform().position());
  // Press on the piece, pull down and a little aside, let go and fade; reduced motion holds it mid-pull.
  float t = PlayerOptions::ReducedMotion(runtime()) ? 0.5f : std::clamp((hint_ - 0.25f) / 0.9f, 0.0f, 1.0f);
  // Smooths the start and end of the pull. At 0.7 s t is 0.5 and stays 0.5, which puts the hand 14
  // units aside and 85 + 40 = 125 below the piece.
  t = t * t * (3.0f - 2.0f * t);
  hintTrans->anchoredPosition = at + platform::Vector2(28.0f * t, -kHintPull * t - 40.0f);
  // Fades in over 0.2 s, stays opaque until 1.4 s and is gone at 1.7 s, with 0.5 at 1.55 s. The
  // lower bound keeps alpha from going negative in the loop's last 0.1 s.
  const float fade = PlayerOptions::ReducedMotion(runtime()) ? 1.0f
                     : hint_ < 0.2f                          ? hint_ / 0.2f
                     : hint_ > 1.4f                          ? std::max(0.0f, 1.0f - (hint_ - 1.4f) / 0.3f)
                                                             : 1.0f;
  SetAlpha(hintTrans->graphic(), fade);
}

void PlayFeedbackController::Update() {
  const float dt = time().deltaTime();
  const bool still = PlayerOptions::ReducedMotion(runtime());
  const IngameManager* session = IngameManager::Instance();
  if (session != nullptr && session->TotalDominoPack() != dividersFor_) PlaceDividers(session->TotalDominoPack());

  ShowCoins();
  if (coinCounterTrans) {
    float s = 1.0f;
    // The pulse is half a sine wave: scale 1 at the start, 1.3 at 0.125 s and 1 again at 0.25 s.
    if (pulse_ >= 0) {
      pulse_ += dt;
      if (pulse_ >= kPulseSeconds) pulse_ = -1;
      else if (!still) s = 1.0f + 0.3f * std::sin(3.14159265f * pulse_ / kPulseSeconds);
    }
    // Written each frame, pulse or not, so the counter returns to exactly 1 when the pulse ends.
    coinCounterTrans->SetLocalScale({s, s, 1});
  }

  for (size_t i = 0; i < listPlusOneTxt.size(); ++i) {
    platform::ui::Text* text = listPlusOneTxt[i].get();
    if (text == nullptr || plusOneAge_[i] < 0) continue;
    plusOneAge_[i] += dt;
    const float t = plusOneAge_[i] / kPlusOneSeconds;
    if (t >= 1.0f) {
      // A negative age marks the text as free for the next pickup.
      plusOneAge_[i] = -1;
      text->gameObject().SetActive(false);
      continue;
    }
    // The rise is 90 / 0.8 = 112.5 canvas units per second, added frame by frame to the starting
    // position.
    if (!still) text->rectTransform()->anchoredPosition.y += kPlusOneRise / kPlusOneSeconds * dt;
    // Opaque for the first 60 % of its life, then fading evenly: at t = 0.8 alpha is 0.5.
    SetAlpha(text, t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f);
    // The cap at 1 cuts off the curve's overshoot, so the text grows to full size in about 0.06 s
    // and stays there.
    const float pop = still ? 1.0f : std::min(1.0f, EaseOutBack(std::min(1.0f, t * 5.0f)));
    text->rectTransform()->SetLocalScale({pop, pop, 1});
  }

  if (banner_ >= 0 && packBannerTrans) {
    banner_ += dt;
    if (banner_ >= kBannerSeconds) {
      banner_ = -1;
      packBannerTrans->gameObject().SetActive(false);
    } else {
      // The banner keeps the overshoot and swells to about 1.1 before settling at 0.3 s.
      const float in = still ? 1.0f : EaseOutBack(std::min(1.0f, banner_ / 0.3f));
      // Shrinks over the last 0.3 s: at 1.25 s the factor is (1.4 - 1.25) / 0.3 = 0.5.
      const float out = banner_ > kBannerSeconds - 0.3f ? (kBannerSeconds - banner_) / 0.3f : 1.0f;
      const float s = std::max(0.0f, in * (still ? 1.0f : out));
      packBannerTrans->SetLocalScale({s, s, 1});
    }
  }

  UpdateHint(dt);
}

void RegisterFeedbackIcons(platform::ui::IconSet& icons) {
  using namespace platform::ui::sdf;
  // A hand pointing up with its index finger, the other fingers folded and the thumb aside.
  icons.Add("hand", [](V p) {
    // The palm comes first, and each Union joins one more part to the shape built so far.
    float d = RoundBox(p, {0.08f, -0.42f}, {0.42f, 0.4f}, 0.2f);
    d = Union(d, Segment(p, {-0.18f, -0.2f}, {-0.18f, 0.72f}, 0.15f));
    d = Union(d, Circle(p, {0.1f, -0.02f}, 0.15f));
    d = Union(d, Circle(p, {0.34f, -0.06f}, 0.14f));
    d = Union(d, Segment(p, {-0.3f, -0.5f}, {-0.66f, -0.14f}, 0.13f));
    return d;
  });
}

}  // namespace Tarquel
