#pragma once
// The "Character" scene's controlling component: the turning stand. At the scene's start it makes
// a copy of every character under itself, shows the selected one and has the character screen make
// the list cells; the player's choice of cell changes which copy stands on it.
#include <string>
#include <vector>

#include "gameplay/CharacterController.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace Tarquel {

class CharacterManager : public platform::ComponentT<CharacterManager> {
 public:
  /// Degrees per scaled second the stand turns about the vertical axis.
  static constexpr float kTurnDegreesPerSecond = 10.0f;

  /// The newest stand; cleared when it is destroyed.
  static CharacterManager* Instance() { return instance_.get(); }

  /// The scene's character copies in sequence order (made at the scene's start, not authored).
  std::vector<platform::Ref<CharacterController>> listCharacterControl;

  static void Describe(platform::Fields<CharacterManager>& f) { (void)f; }

  /// A newer stand destroys the older one's object at once.
  void Awake() override;
  void OnDestroy() override;
  /// Reports the scene to the screen manager, copies the characters, shows the selected one
  /// (the stored index limited to the list) and makes the cells.
  void Start() override;
  /// Turns the stand.
  void Update() override;

  /// Activates every copy named `charName` (exact) and shows it on the screen; hides the others.
  void OnSelectedCharacter(const std::string& charName);

  /// Under "character": the copy on show, the stand's turn.
  void WriteReport(nlohmann::json& state) const override;

 private:
  static platform::Ref<CharacterManager> instance_;
};

}  // namespace Tarquel
