/*
 * Takes a tile from standing, through one push, to rest, and back again on reset. A hit by the
 * player or contact with an object tagged "Domino" sets a pushed flag, frees the body and starts
 * two coroutines, one for the colour and one that raises the rest flag. The pushed flags block a
 * second push until OnSetup or OnReset clears them. OnSetup must come before OnReset, which
 * restores what it stored.
 */
#include "gameplay/DominoTileController.h"

#include "gameplay/EasyType.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "services/PlayerOptions.h"
#include "services/ServicesManager.h"

namespace Tarquel {

void DominoTileController::Describe(platform::Fields<DominoTileController>& f) {
  f("collisionColor", &DominoTileController::collisionColor)("rigid", &DominoTileController::rigid)(
      "meshRenderer", &DominoTileController::meshRenderer)("boxCollider", &DominoTileController::boxCollider);
}

void DominoTileController::Awake() {
  // The result is dropped on purpose: the call is made for the copy it creates.
  if (meshRenderer) meshRenderer->material();
}

// Stores the current pose and colour as the state to return to, so call it while the tile stands
// in place. Called after a fall, it would store the fallen pose.
void DominoTileController::OnSetup() {
  isRigidbodySleep_ = false;
  localPos_ = transform().localPosition();
  localAngles_ = transform().localEulerAngles();
  originalColor_ = meshRenderer->material()->color();
  isHitByPlayer_ = false;
  isHitByOtherDomino_ = false;
  rigid->SetIsKinematic(true);
  boxCollider->SetIsTrigger(true);
}

// The height is that of the drawn bounds. A tile 1.5 high at y = 0.75 is pushed at y = 3.75; the
// long lever arm tips it over rather than sliding it.
platform::Vector3 DominoTileController::ForcePos() const {
  const float h = meshRenderer->bounds().size().y;
  return transform().position() + platform::Vector3(0, 2 * h, 0);
}

void DominoTileController::Push(const platform::Vector3& direction) {
  // The body must stop being kinematic before the force is applied, as a kinematic body does not
  // answer to forces.
  rigid->SetIsKinematic(false);
  boxCollider->SetIsTrigger(false);
  rigid->AddForceAtPosition(direction * IngameManager::Instance()->DominoFallingForce(), ForcePos());
  StartCoroutine(CRChangingColor());
}

void DominoTileController::OnHitByPlayer(const platform::Vector3& force) {
  // Each fall is sounded and counted once, however many hits follow.
  if (IsPushed()) return;
  SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayChainSound(sound.dominoFall);
  isHitByPlayer_ = true;
  Push(platform::Normalize(force));
  IngameManager::Instance()->CountingDominoTileFall();
  StartCoroutine(CRCheckingRigidbody());
}

void DominoTileController::OnTriggerEnter(platform::Collider& other) {
  if (!other.gameObject().CompareTag("Domino") || IsPushed()) return;
  SoundManager& sound = ServicesManager::Instance()->SoundManager();
  sound.PlayChainSound(sound.dominoFall);
  isHitByOtherDomino_ = true;
  const platform::Vector3 mine = transform().position();
  const platform::Vector3 theirs = other.gameObject().transform().position();
  // Points from the other tile to this one, kept level by the zero y. An offset of (0.3, 0.4) in x
  // and z becomes the direction (0.6, 0, 0.8).
  Push(platform::Normalize(platform::Vector3(mine.x - theirs.x, 0, mine.z - theirs.z)));
  IngameManager::Instance()->CountingDominoTileFall();
  StartCoroutine(CRCheckingRigidbody());
}

void DominoTileController::AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count) {
  tasks.AddLike(count, [this] { return CRChangingColor(); });
  tasks.AddLike(count, [this] { return CRCheckingRigidbody(); });
}

platform::Task DominoTileController::CRChangingColor() {
  float t = 0;
  const float duration = 0.3f;
  const platform::Color start = meshRenderer->material()->color();
  const platform::Color end = PlayerOptions::TilePushColor(runtime(), collisionColor);
  while (t < duration) {
    t += time().deltaTime();
    // The curve rushes early: at t = 0.15 the progress is 0.5 and the blend 1 - 0.5^4 = 0.9375.
    const platform::Color c = platform::LerpColor(start, end, EasyType::EaseOutQuart(t / duration));
    meshRenderer->material()->SetColor(c);
    co_await platform::WaitForNextFrame();
  }
}

platform::Task DominoTileController::CRCheckingRigidbody() {
  float counter = 0;
  // Two frames pass before the first look, giving the push time to act before the body's sleep
  // state is read.
  co_await platform::WaitForNextFrame();
  co_await platform::WaitForNextFrame();
  for (;;) {
    if (rigid->IsSleeping()) {
      isRigidbodySleep_ = true;
      co_return;
    }
    co_await platform::WaitForNextFrame();
    counter += time().deltaTime();
    // A body that keeps jittering counts as at rest after two seconds, so the pack's rest check
    // cannot wait on it forever.
    if (counter >= 2.0f) {
      isRigidbodySleep_ = true;
      co_return;
    }
  }
}

void DominoTileController::OnReset() {
  // Comes before the flag and the position are reset: smoke marks where a rested tile lay, and
  // tiles not yet at rest give none.
  if (isRigidbodySleep_) EffectManager::Instance()->PlayCubeSmokeEffect(transform().position());
  isHitByPlayer_ = false;
  isRigidbodySleep_ = false;
  isHitByOtherDomino_ = false;
  rigid->SetIsKinematic(true);
  boxCollider->SetIsTrigger(true);
  transform().SetLocalPosition(localPos_);
  transform().SetLocalEulerAngles(localAngles_);
  meshRenderer->material()->SetColor(originalColor_);
}

void DominoTileController::DisableObject() {
  EffectManager::Instance()->PlayCubeSmokeEffect(transform().position());
  gameObject().SetActive(false);
}

}  // namespace Tarquel
