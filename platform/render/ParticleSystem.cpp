#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderFields.h"
#include "platform/render/RenderWorld.h"

namespace platform {

void ParticleSystem::SetSettings(ParticleSystemDef settings) {
  settings_ = std::move(settings);
  simulation_.SetDef(settings_);
  configured_ = true;
}

void ParticleSystem::SyncEmitter() {
  const Transform& t = gameObject().transform();
  simulation_.SetEmitter(t.position(), glm::mat3_cast(t.rotation()));
}

void ParticleSystem::Play() {
  // Settings are read at the first play, after content has filled them in.
  if (!configured_) {
    simulation_.SetDef(settings_);
    configured_ = true;
  }
  // Each play of a pooled effect gets its own scatter, the same in every run.
  simulation_.Reseed(settings_.seed + plays_++);
  SyncEmitter();
  simulation_.Play();
}

void ParticleSystem::OnCopied() {
  simulation_.SetDef(settings_);
  configured_ = true;
}

void ParticleSystem::OnEnable() {
  world_ = &RenderWorld::Of(runtime());
  world_->Add(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  simulation_.Clear();
  if (world_ != nullptr) world_->Remove(*this);
  world_ = nullptr;
}

void ParticleSystem::Update() {
  if (!simulation_.IsAlive()) return;
  SyncEmitter();
  simulation_.Step(time().deltaTime());
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
  f("playOnAwake", &ParticleSystem::playOnAwake)("settings", &ParticleSystem::settings_);
}

}  // namespace platform
