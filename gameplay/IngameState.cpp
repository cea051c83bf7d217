/*
 * Gives the text name of each theme, session state and piece state by plain switches;
 * IngameManager::WriteReport uses the first two for its report.
 */
#include "gameplay/IngameState.h"

namespace Tarquel {

const char* EnvironmentTypeName(EnvironmentType type) {
  switch (type) {
    case GREEN: return "GREEN";
    case BLUE: return "BLUE";
    case GRAY: return "GRAY";
    case YELLOW: return "YELLOW";
    case RED: return "RED";
  }
  // Reached only by a number outside the enumeration, such as 7; callers then get empty text, not
  // a null pointer.
  return "";
}

const char* IngameStateName(IngameState state) {
  switch (state) {
    case Ingame_Playing: return "Ingame_Playing";
    case Ingame_Revive: return "Ingame_Revive";
    case Ingame_GameOver: return "Ingame_GameOver";
    case Ingame_CompletedLevel: return "Ingame_CompletedLevel";
  }
  return "";
}

const char* PlayerStateName(PlayerState state) {
  switch (state) {
    case Player_Prepare: return "Player_Prepare";
    case Player_Living: return "Player_Living";
    case Player_Died: return "Player_Died";
    case Player_CompletedLevel: return "Player_CompletedLevel";
  }
  return "";
}

}  // namespace Tarquel
