#pragma once
// The game as the application composes it, over a store of the test's own (which outlives the host,
// so a test can look at it across runs).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "app/Host.h"
#include "platform/ads/AdMediationService.h"
#include "platform/store/PreferenceStore.h"

namespace testsupport {

/// The host `def` describes; none, and a test failure naming why, when it cannot be made.
inline std::unique_ptr<app::Host> CreateHost(const app::HostDef& def) {
  auto made = app::Host::Create(def);
  if (auto* error = std::get_if<app::HostError>(&made)) {
    ADD_FAILURE() << error->message;
    return nullptr;
  }
  return std::move(std::get<std::unique_ptr<app::Host>>(made));
}

/// A headless 540x960 host with the local test ads filling as `ads` says, for a player who has
/// answered the consent question in an earlier start (the home screen is free).
inline std::unique_ptr<app::Host> MakeTestHost(platform::PreferenceStore& store, const std::string& ads = "never") {
  store.SetInt(platform::AdMediationService::kConsentAnsweredKey, 1);
  app::HostDef def;
  def.store = &store;
  def.ads = ads;
  return CreateHost(def);
}

}  // namespace testsupport
