#pragma once
// Pools of short particle effects (smoke puffs and coin sparkles), each played for 2 seconds and
// then handed back by deactivation. Nothing is created once a kind's pool has grown to its peak.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace platform {
class ParticleSystem;
}

namespace Tarquel {

class EffectManager : public platform::ComponentT<EffectManager> {
 public:
  static EffectManager* Instance() { return instance_.get(); }

  /// The effect templates, named by the particle system on their root: content that names a
  /// template without one is refused when it loads, not when a coin is first collected.
  platform::Ref<platform::ParticleSystem> cubeSmokeEffectTemplate;
  platform::Ref<platform::ParticleSystem> coinCollectEffectTemplate;

  /// Makes ready, when a level starts, what `smoke` puffs and `coins` sparkles playing at once
  /// need: copies of the templates kept out of play (the pools still grow by one copy per request
  /// that finds none free, from these), room in the lists and the frames of their tasks.
  void ReserveForLevel(int smoke, int coins, platform::TaskFrameNeeds& tasks);
  void PlayCubeSmokeEffect(const platform::Vector3& pos);
  void PlayCollectCoinEffect(const platform::Vector3& pos);
  size_t smokePoolSize() const { return listCubeSmokeEffect.size(); }
  size_t coinPoolSize() const { return listCollectCoinEffect.size(); }
  const std::vector<platform::Ref<platform::ParticleSystem>>& SmokePool() const { return listCubeSmokeEffect; }

  void Awake() override;
  void OnDestroy() override;
  static void Describe(platform::Fields<EffectManager>& f);

 private:
  void Play(const platform::GameObject& tmpl, std::vector<platform::Ref<platform::ParticleSystem>>& list,
            const platform::Vector3& pos);
  platform::Task CRPlayParticle(platform::Ref<platform::ParticleSystem> par);

  static platform::Ref<EffectManager> instance_;
  std::vector<platform::Ref<platform::ParticleSystem>> listCubeSmokeEffect;
  std::vector<platform::Ref<platform::ParticleSystem>> listCollectCoinEffect;
};

}  // namespace Tarquel
