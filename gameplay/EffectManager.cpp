/*
 * Plays smoke and coin particles from two pools of copies that grow on demand. A play request
 * takes an inactive copy or makes one, places and activates it, and a coroutine deactivates it two
 * seconds later, which is what frees it for reuse. ReserveForLevel prepares copies, list room and
 * task frames beforehand.
 */
#include "gameplay/EffectManager.h"

#include <algorithm>

#include "gameplay/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/ParticleSystem.h"

namespace Tarquel {

platform::Ref<EffectManager> EffectManager::instance_;

void EffectManager::Describe(platform::Fields<EffectManager>& f) {
  f("cubeSmokeEffectTemplate", &EffectManager::cubeSmokeEffectTemplate)("coinCollectEffectTemplate",
                                                                         &EffectManager::coinCollectEffectTemplate);
}

void EffectManager::Awake() {
  TakeSceneInstance(instance_, *this);
}

void EffectManager::OnDestroy() {
  ReleaseSceneInstance(instance_, *this);
}

void EffectManager::ReserveForLevel(int smoke, int coins, platform::TaskFrameNeeds& tasks) {
  const auto reserve = [this](const platform::Ref<platform::ParticleSystem>& tmpl,
                              std::vector<platform::Ref<platform::ParticleSystem>>& list, int count) {
    if (!tmpl || count <= 0) return;
    list.reserve(static_cast<size_t>(count));
    // Only the shortfall is requested: for a count of 10 with 4 in the list and 3 already
    // reserved, 3 more.
    runtime().ReserveCopies(tmpl->gameObject(), count - static_cast<int>(list.size()) -
                                                    runtime().ReservedCopies(tmpl->gameObject()));
  };
  reserve(cubeSmokeEffectTemplate, listCubeSmokeEffect, smoke);
  reserve(coinCollectEffectTemplate, listCollectCoinEffect, coins);
  // The null effect serves for sizing only; running this task would dereference it.
  tasks.AddLike(static_cast<size_t>(std::max(smoke, 0) + std::max(coins, 0)),
                [this] { return CRPlayParticle(nullptr); });
}

void EffectManager::PlayCubeSmokeEffect(const platform::Vector3& pos) { Play(cubeSmokeEffectTemplate->gameObject(), listCubeSmokeEffect, pos); }

void EffectManager::PlayCollectCoinEffect(const platform::Vector3& pos) {
  Play(coinCollectEffectTemplate->gameObject(), listCollectCoinEffect, pos);
}

void EffectManager::Play(const platform::GameObject& tmpl, std::vector<platform::Ref<platform::ParticleSystem>>& list,
                         const platform::Vector3& pos) {
  platform::ParticleSystem* effect = nullptr;
  // Destroyed copies read as null and are passed over.
  for (auto& candidate : list)
    if (candidate && !candidate->gameObject().activeInHierarchy()) {
      effect = candidate.get();
      break;
    }
  if (effect == nullptr) {
    platform::GameObject& copy = runtime().Instantiate(tmpl, pos, platform::Quaternion(1, 0, 0, 0));
    effect = copy.GetComponent<platform::ParticleSystem>();
    // A new copy is switched off so that it goes through the same placing and activation as a
    // reused one.
    copy.SetActive(false);
    list.push_back(effect);
  }
  effect->transform().SetPosition(pos);
  effect->gameObject().SetActive(true);
  StartCoroutine(CRPlayParticle(effect));
}

platform::Task EffectManager::CRPlayParticle(platform::Ref<platform::ParticleSystem> par) {
  par->Play();
  co_await platform::WaitForSeconds(2.0);
  // The copy may have been destroyed during the wait, so the reference is tested again.
  if (par) par->gameObject().SetActive(false);
}

}  // namespace Tarquel
