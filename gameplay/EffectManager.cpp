#include "gameplay/EffectManager.h"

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

void EffectManager::PlayCubeSmokeEffect(const platform::Vector3& pos) { Play(cubeSmokeEffectTemplate->gameObject(), listCubeSmokeEffect, pos); }

void EffectManager::PlayCollectCoinEffect(const platform::Vector3& pos) {
  Play(coinCollectEffectTemplate->gameObject(), listCollectCoinEffect, pos);
}

void EffectManager::Play(const platform::GameObject& tmpl, std::vector<platform::Ref<platform::ParticleSystem>>& list,
                         const platform::Vector3& pos) {
  platform::ParticleSystem* effect = nullptr;
  for (auto& candidate : list)
    if (candidate && !candidate->gameObject().activeInHierarchy()) {
      effect = candidate.get();
      break;
    }
  if (effect == nullptr) {
    platform::GameObject& copy = runtime().Instantiate(tmpl, pos, platform::Quaternion(1, 0, 0, 0));
    effect = copy.GetComponent<platform::ParticleSystem>();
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
  if (par) par->gameObject().SetActive(false);
}

}  // namespace Tarquel
