#pragma once
// A headless runtime with a store, a silent audio device and the service hub, for the service tests.
#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/store/PreferenceStore.h"
#include "services/ServicesHub.h"
#include "services/ServicesManager.h"

namespace servicestest {

inline constexpr double kFrame = 1.0 / 60.0;

/// A short clip that really has sound, so that a source counts it as started.
inline platform::AudioClipPtr TestClip(const std::string& name) {
  const std::vector<int16_t> samples(441, 1000);
  auto clip = platform::AudioClip::FromSamples(name, samples, 1, 44100);
  return clip ? *clip : platform::AudioClip::Empty(name);
}

using testsupport::TempDir;

class ServicesTest : public ::testing::Test {
 protected:
  // Declared in this order so that the runtime ends first and the device last.
  platform::AudioDevice device{platform::AudioDeviceDef{.silent = true}};
  platform::PreferenceStore store = platform::PreferenceStore::InMemory();
  std::optional<platform::Runtime> rt;
  Tarquel::HubContent content;

  void SetUp() override {
    for (const auto& field : Tarquel::SoundManager::ClipFields())
      content.sounds.clips.emplace(std::string(field.name), TestClip(std::string(field.name)));
  }

  /// Starts scene "Home", which builds the hub, and runs its first frame.
  void StartHub() {
    rt.emplace();
    rt->Provide(&store);
    rt->Provide(&device);
    for (const char* name : {"Home", "Ingame"})
      rt->scenes().Register(name, [this](platform::Scene& s) { Tarquel::CreateServicesHub(s, content); });
    rt->StartScene("Home");
    rt->Frame(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Frame(kFrame);
  }

  Tarquel::ServicesManager& hub() { return *Tarquel::ServicesManager::Instance(); }
  Tarquel::CoinManager& coins() { return hub().CoinManager(); }
  Tarquel::SoundManager& sound() { return hub().SoundManager(); }
  Tarquel::RewardCoinManager& rewards() { return hub().RewardCoinManager(); }
};

}  // namespace servicestest
