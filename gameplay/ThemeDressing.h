#pragma once
// Dressing that belongs to one environment theme (the props along the walls): the object stays
// active only when its theme is the current one, decided once as the scene is built.
#include "gameplay/IngameState.h"
#include "gameplay/LevelConfig.h"  // the theme names a field reads
#include "platform/core/ComponentRegistry.h"

namespace Tarquel {

class ThemeDressing : public platform::ComponentT<ThemeDressing> {
 public:
  Tarquel::EnvironmentType environmentType = GREEN;  ///< the theme this object dresses

  void Awake() override;
  static void Describe(platform::Fields<ThemeDressing>& f);
};

}  // namespace Tarquel
