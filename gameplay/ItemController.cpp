/*
 * Spins a coin, tests each frame whether the piece or a tile overlaps it, and switches it off once
 * collected; coins and obstacles can also be cleared away in smoke. Start draws the random speed
 * that Update turns by, and Awake makes room in the hit list that Update refills. A collection
 * completes within one Update: count, effect, sound, deactivation, event. DisableObject removes a
 * coin without counting it or raising CoinCollected.
 */
#include "gameplay/ItemController.h"

#include "gameplay/EffectManager.h"
#include "gameplay/GameContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/MeshRenderer.h"
#include "services/ServicesManager.h"

namespace Tarquel {

StaticEvent<platform::Vector3> ItemController::CoinCollected;

void ItemController::Describe(platform::Fields<ItemController>& f) {
  f("minRotatingSpeed", &ItemController::minRotatingSpeed)("maxRotatingSpeed", &ItemController::maxRotatingSpeed)(
      "meshRender", &ItemController::meshRender)("playerLayer", &ItemController::playerLayer)(
      "dominoLayer", &ItemController::dominoLayer);
}

void ItemController::Awake() { overlaps_.reserve(16); }

void ItemController::Start() {
  rotatingSpeed_ = runtime().Get<platform::Random>()->Range(minRotatingSpeed, maxRotatingSpeed);
}

void ItemController::Update() {
  // Scaling by the frame time keeps the pace independent of the frame rate: 150 degrees per second
  // over a 0.02 s frame turns the coin 3 degrees.
  transform().SetEulerAngles(transform().eulerAngles() + platform::Vector3(0, rotatingSpeed_ * time().deltaTime(), 0));
  const platform::Bounds bounds = meshRender->bounds();
  overlaps_.clear();
  if (scene().Extension<platform::PhysicsScene>().OverlapBox(transform().position(), bounds.extents,
                                                            transform().localRotation(), playerLayer | dominoLayer,
                                                            overlaps_) == 0)
    return;
  ServicesManager& hub = *ServicesManager::Instance();
  hub.CoinManager().AddCollectedCoins(1);
  EffectManager::Instance()->PlayCollectCoinEffect(transform().position());
  hub.SoundManager().PlayOneSound(hub.SoundManager().collectCoin);
  // Deactivation comes before the event, so a listener already finds the coin inactive.
  gameObject().SetActive(false);
  CoinCollected.Raise(transform().position());
}

void ItemController::DisableObject() {
  EffectManager::Instance()->PlayCubeSmokeEffect(transform().position());
  gameObject().SetActive(false);
}

void ObstacleController::Describe(platform::Fields<ObstacleController>& f) {
  f("meshRenderer", &ObstacleController::meshRenderer);
}

void ObstacleController::Start() {
  if (!meshRenderer) meshRenderer = gameObject().GetComponent<platform::MeshRenderer>();
}

void ObstacleController::DisableObject() {
  EffectManager::Instance()->PlayCubeSmokeEffect(transform().position());
  gameObject().SetActive(false);
}

}  // namespace Tarquel
