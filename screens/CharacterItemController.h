#pragma once
// One cell of the character list: a round frame (white when chosen, green otherwise), the
// character's picture and a dark cover that lies over the cell while the character is locked.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Tarquel {

class CharacterItemController : public platform::ComponentT<CharacterItemController> {
 public:
  platform::Ref<platform::ui::Image> characterItemRoundImg;
  platform::Ref<platform::ui::Image> characterImg;
  /// The dark cover: first among its siblings it is drawn beneath them (hidden), last over them.
  platform::Ref<platform::ui::RectTransform> blackPanelTrans;
  platform::Ref<platform::ui::Text> charName;

  static void Describe(platform::Fields<CharacterItemController>& f) {
    f("characterItemRoundImg", &CharacterItemController::characterItemRoundImg)(
        "characterImg", &CharacterItemController::characterImg)("blackPanelTrans",
                                                                &CharacterItemController::blackPanelTrans)(
        "charName", &CharacterItemController::charName);
    f.Handler("OnClick", &CharacterItemController::OnClick);
  }

  /// Wires the cell's own button to OnClick (copies of a button carry no handlers).
  void Awake() override;
  /// Names the cell, whitens its frame, shows the picture named `characterName` (none when there
  /// is no such picture) and places the cover.
  void OnSetup(const std::string& characterName);
  /// Cover beneath the cell when the value stored under the name is not 0, over it otherwise.
  void HandleLockPanel();
  void OnSelect();
  void OnDeselect();
  /// The cell's button: shows this cell's character on the stand.
  void OnClick();

  const std::string& Name() const;
  /// True while the cover is drawn over the cell.
  bool IsCovered() const;
};

}  // namespace Tarquel
