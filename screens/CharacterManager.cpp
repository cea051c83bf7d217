/*
 * Fills the character stand and keeps it turning. Start makes an inactive copy of each character
 * under this object and a cell for it on the character screen, then shows the stored choice. A
 * click on a cell comes back through OnSelectedCharacter, which picks by name the copy to activate
 * and tells the screen.
 */
#include "screens/CharacterManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "gameplay/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "screens/ViewManager.h"
#include "services/ServicesManager.h"

namespace Tarquel {

platform::Ref<CharacterManager> CharacterManager::instance_;

void CharacterManager::Awake() { TakeSceneInstance(instance_, *this); }

void CharacterManager::OnDestroy() { ReleaseSceneInstance(instance_, *this); }

// Needs ViewManager, ServicesManager and the character screen to exist already; none of them is
// checked.
void CharacterManager::Start() {
  ViewManager::Instance->OnLoadingSceneDone(runtime().scenes().ActiveSceneName());
  CharacterContainer& container = ServicesManager::Instance()->CharacterContainer();
  const auto& characters = container.CharacterControls();
  // Without characters last would be -1, below the clamp's lower bound, and there would be nothing
  // to show.
  if (characters.empty()) return;
  // With five characters last is 4: a stored index of 9 shows number 4, and -1 shows number 0.
  const int last = static_cast<int>(characters.size()) - 1;
  // Only for showing: the stored index stays as it is until the player selects.
  const int index = std::clamp(container.SelectedCharacterIndex(), 0, last);
  Tarquel::CharacterViewController& screen = *ViewManager::Instance->CharacterViewController();
  listCharacterControl.clear();
  listCharacterControl.reserve(characters.size());
  for (size_t i = 0; i < characters.size(); ++i) {
    const CharacterController& source = *characters[i];
    platform::GameObject& copy =
        runtime().Instantiate(source.gameObject(), platform::Vector3(0.0f), platform::Quaternion(1, 0, 0, 0));
    // Every character in the container must carry a CharacterController, since the result is used
    // unchecked.
    CharacterController& character = *copy.GetComponent<CharacterController>();
    character.SetSequenceNumber(static_cast<int32_t>(i));
    character.OnSetup();
    copy.SetActive(false);
    copy.transform().SetParent(&transform(), true);
    listCharacterControl.emplace_back(&character);
    screen.CreateCharacterItem(character.CharacterName());
  }
  // The loop adds exactly one copy per character, in order, so the container's index fits this
  // list too.
  CharacterController& shown = *listCharacterControl[static_cast<size_t>(index)];
  shown.gameObject().SetActive(true);
  screen.HandleOnSelectCharacterItem(shown);
}

void CharacterManager::Update() {
  // About the world's vertical axis: the same as growing the yaw, without the round trip through
  // Euler angles, which folds past 90 degrees.
  transform().Rotate({0, 1, 0}, kTurnDegreesPerSecond * time().deltaTime(), platform::Space::World);
}

// Goes through all the copies, so the one shown before is switched off in the same pass. A name
// that matches none leaves the stand empty and the screen as it was.
void CharacterManager::OnSelectedCharacter(const std::string& charName) {
  Tarquel::CharacterViewController& screen = *ViewManager::Instance->CharacterViewController();
  for (const auto& ref : listCharacterControl) {
    CharacterController* character = ref.get();
    // A copy destroyed meanwhile reads as null, but its entry stays in the list.
    if (character == nullptr) continue;
    if (character->CharacterName() == charName) {
      character->gameObject().SetActive(true);
      screen.HandleOnSelectCharacterItem(*character);
    } else {
      character->gameObject().SetActive(false);
    }
  }
}

void CharacterManager::WriteReport(nlohmann::json& state) const {
  nlohmann::json& out = state["character"];
  nlohmann::json shown = nlohmann::json::array();
  // activeSelf asks about the copy's own switch, so the chosen character is reported even while a
  // parent is inactive.
  for (const auto& ref : listCharacterControl)
    if (const CharacterController* c = ref.get(); c != nullptr && c->gameObject().activeSelf())
      shown.push_back({{"name", c->CharacterName()}, {"sequenceNumber", c->SequenceNumber()}});
  out["onStand"] = shown;
  out["standYaw"] = transform().eulerAngles().y;
  out["copies"] = listCharacterControl.size();
}

}  // namespace Tarquel
