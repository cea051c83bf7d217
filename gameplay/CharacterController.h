#pragma once
// One character skin: its record (name, price, place in the list) and its ownership in the store.
// The piece, the home backdrop, the character screen and the hub's character container all read it,
// so it lives with gameplay's shared records.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Tarquel {

class CharacterController : public platform::ComponentT<CharacterController> {
 public:
  /// The character's name; also its key in the preference store and the name of its picture.
  std::string characterName;
  /// Coins needed to unlock it; 0 = free.
  int32_t characterPrice = 0;
  /// The character's mesh parts; element 0 is what the piece and the home backdrop show.
  std::vector<platform::Ref<platform::MeshFilter>> meshFilters;
  /// The matching renderers; element 0 gives the material.
  std::vector<platform::Ref<platform::MeshRenderer>> meshRenders;

  /// Element `index` of meshFilters, or none past its end.
  platform::MeshFilter* GetMeshFilter(int index) const {
    return index >= 0 && index < static_cast<int>(meshFilters.size()) ? meshFilters[static_cast<size_t>(index)].get()
                                                                       : nullptr;
  }
  platform::MeshRenderer* GetMeshRender(int index) const {
    return index >= 0 && index < static_cast<int>(meshRenders.size()) ? meshRenders[static_cast<size_t>(index)].get()
                                                                       : nullptr;
  }
  /// The shared material of meshRenders[0], or none.
  platform::MaterialPtr Material() const {
    platform::MeshRenderer* renderer = GetMeshRender(0);
    return renderer ? renderer->sharedMaterial() : nullptr;
  }

  const std::string& CharacterName() const { return characterName; }
  int32_t CharacterPrice() const { return characterPrice; }
  /// Position of the character in CharacterContainer::characterControls.
  int32_t SequenceNumber() const { return sequenceNumber_; }
  void SetSequenceNumber(int32_t number) { sequenceNumber_ = number; }

  static void Describe(platform::Fields<CharacterController>& f) {
    f("characterName", &CharacterController::characterName)("characterPrice", &CharacterController::characterPrice, {.min = 0})(
        "meshFilters", &CharacterController::meshFilters)("meshRenders", &CharacterController::meshRenders);
    f.Property("SequenceNumber", &CharacterController::SequenceNumber, &CharacterController::SetSequenceNumber);
  }

  /// True when the integer stored under characterName is 1 (a missing key counts as 0).
  bool IsUnlocked() const;
  /// First set-up: stores 1 (free) or 0 (priced) under characterName when the key is missing;
  /// a stored value is never touched.
  void OnSetup();
  /// Buys the character: the price leaves the balance as a count after 0.2 s, and the ownership is
  /// written to disk at once. The balance is not tested here (the screen offers the button only
  /// when it suffices).
  void Unlock();

 private:
  int32_t sequenceNumber_ = 0;
};

}  // namespace Tarquel
