#pragma once
// Holds the playable characters in display order and the stored choice among them.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
// Complete type for the checked references; only the header is used, nothing of the screens library.
#include "gameplay/CharacterController.h"

namespace Tarquel {

class CharacterContainer : public platform::ComponentT<CharacterContainer> {
 public:
  /// Every playable character, authored, in display order: a character's index is its sequence number.
  std::vector<platform::Ref<CharacterController>> characterControls;

  const std::vector<platform::Ref<CharacterController>>& CharacterControls() const { return characterControls; }

  /// The stored sequence number of the selected character (0 when absent), as stored: not clamped,
  /// so only valid sequence numbers may be given to SetSelectedCharacterIndex.
  int32_t SelectedCharacterIndex() const;
  /// Stores `index` as the selection and writes the store to disk at once.
  void SetSelectedCharacterIndex(int32_t index);
};

}  // namespace Tarquel
