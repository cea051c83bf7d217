#pragma once
// A particle effect on a scene object: emits from where the object is, advances with scaled time.
#include "platform/core/ComponentRegistry.h"
#include "platform/render/ParticleSimulation.h"

namespace platform {

class RenderWorld;

class ParticleSystem : public ComponentT<ParticleSystem> {
 public:
  /// Starts playing whenever the object is activated (pooled effects leave this off and call Play).
  bool playOnAwake = false;


  /// Starts emitting from the beginning of its duration, where the object is now.
  void Play();
  /// Stops emitting; the particles in the air live out their lives.
  void Stop() { simulation_.Stop(); }
  void Clear() { simulation_.Clear(); }
  bool isPlaying() const { return simulation_.isEmitting(); }
  /// Emitting, or particles still alive.
  bool IsAlive() const { return simulation_.IsAlive(); }

  const ParticleSystemDef& settings() const { return settings_; }
  /// Replaces the settings; takes effect at once for new particles.
  void SetSettings(ParticleSystemDef settings);
  const ParticleSimulation& simulation() const { return simulation_; }

  /// A copy has its settings whole: its simulation is set up now, not at its first play.
  void OnCopied() override;
  void OnEnable() override;
  /// Deactivation ends the effect: its particles vanish with the object.
  void OnDisable() override;
  void Update() override;
  static void Describe(Fields<ParticleSystem>& f);

 private:
  void SyncEmitter();

  ParticleSystemDef settings_;
  ParticleSimulation simulation_;
  RenderWorld* world_ = nullptr;
  uint32_t plays_ = 0;
  bool configured_ = false;
};

}  // namespace platform
