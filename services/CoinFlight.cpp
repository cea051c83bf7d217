/*
 * Animates reward coins along staggered arcs into a counter. Fly converts both ends into this
 * element's frame and starts CRFly, which moves the coins each frame and plays a tick per landing;
 * OnDisable clears the same pictures and the shared count of flying coins.
 */
#include "services/CoinFlight.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "services/PlayerOptions.h"
#include "services/ServicesManager.h"

namespace Tarquel {

using platform::Vector2;

void CoinFlight::Describe(platform::Fields<CoinFlight>& f) { f("coins", &CoinFlight::coins); }

void CoinFlight::OnDisable() {
  for (auto& coin : coins)
    if (coin) coin->gameObject().SetActive(false);
  // CRFly loops only while this is above 0, so zeroing it also ends a flight that is resumed
  // later.
  flying_ = 0;
}

void CoinFlight::Fly(const platform::ui::RectTransform* from, const platform::ui::RectTransform* to, int amount) {
  auto* self = gameObject().GetComponent<platform::ui::RectTransform>();
  if (from == nullptr || to == nullptr || self == nullptr || amount <= 0 || coins.empty()) return;
  if (PlayerOptions::ReducedMotion(runtime())) return;
  // Both ends in this element's own frame, where the coins (anchored at its bottom-left) move.
  const Vector2 origin = self->worldRect().min();
  // With this element's corner at (100, 50), a target centred at (400, 650) becomes (300, 600).
  StartCoroutine(CRFly(from->worldRect().center() - origin, to->worldRect().center() - origin,
                       std::min(amount, static_cast<int>(coins.size()))));
}

platform::Task CoinFlight::CRFly(Vector2 start, Vector2 end, int count) {
  // Each coin rises on its own arc (alternately left and right of the straight line) and speeds up
  // into the counter, shrinking a little as it goes.
  const Vector2 line = end - start;
  // Unit vector perpendicular to the path; a path of almost no length gets no sideways arc, which
  // avoids dividing by zero.
  const Vector2 side = glm::length(line) > 1e-3f ? Vector2(-line.y, line.x) / glm::length(line) : Vector2(0, 0);
  std::vector<bool> landed(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    platform::ui::RectTransform* c = coins[static_cast<size_t>(i)].get();
    if (c == nullptr) continue;
    // Anchoring at the bottom-left makes anchoredPosition use the same origin as start and end.
    c->anchorMin = c->anchorMax = {0, 0};
    c->anchoredPosition = start;
    c->gameObject().SetActive(false);
  }
  flying_ = count;
  float t = 0;
  while (flying_ > 0) {
    t += time().deltaTime();
    for (int i = 0; i < count; ++i) {
      platform::ui::RectTransform* c = coins[static_cast<size_t>(i)].get();
      if (c == nullptr || landed[static_cast<size_t>(i)]) continue;
      // Coin i leaves i * 0.06 seconds late: coin 2 starts at 0.12 and lands at 0.57. It stays
      // hidden until its own departure.
      const float f = (t - static_cast<float>(i) * kStagger) / kFlightSeconds;
      if (f <= 0) continue;
      if (f >= 1) {
        landed[static_cast<size_t>(i)] = true;
        --flying_;
        c->gameObject().SetActive(false);
        SoundManager& sound = ServicesManager::Instance()->SoundManager();
        sound.PlayOneSound(sound.tick);
        continue;
      }
      const float e = f * f;  // eases in: leaves gently, lands fast
      // The factor 4e(1 - e) peaks at 1 when e is 0.5, so bow is the widest offset: 60, -72, 84,
      // then -60 for the first four coins.
      const float bow = (i % 2 == 0 ? 1.0f : -1.0f) * (60.0f + 12.0f * static_cast<float>(i % 3));
      c->anchoredPosition = start + line * e + side * (bow * 4.0f * e * (1.0f - e));
      const float s = 1.0f - 0.3f * e;
      c->SetLocalScale({s, s, 1});
      if (!c->gameObject().activeSelf()) c->gameObject().SetActive(true);
    }
    co_await platform::WaitForNextFrame();
  }
}

}  // namespace Tarquel
