#include "gameplay/ThemeDressing.h"

#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"

namespace Tarquel {

void ThemeDressing::Describe(platform::Fields<ThemeDressing>& f) { f("environmentType", &ThemeDressing::environmentType); }

void ThemeDressing::Awake() {
  // The theme is chosen before the scene loads and never changes within it.
  if (IngameManager::EnvironmentType() != environmentType) gameObject().SetActive(false);
}

}  // namespace Tarquel
