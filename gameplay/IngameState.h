#pragma once
#include <cstdint>

namespace Tarquel {

/// State of the game session.
enum IngameState : int32_t {
  Ingame_Playing = 0,
  Ingame_Revive = 1,
  Ingame_GameOver = 2,
  Ingame_CompletedLevel = 3,
};

/// State of the player piece; the level objects' animators run at full pace only while Player_Living.
enum PlayerState : int32_t {
  Player_Prepare = 0,
  Player_Living = 1,
  Player_Died = 2,
  Player_CompletedLevel = 3,
};

/// Environment theme; the member's name is also the store key of its unlocked flag.
enum EnvironmentType : int32_t {
  GREEN = 0,
  BLUE = 1,
  GRAY = 2,
  YELLOW = 3,
  RED = 4,
};

/// "GREEN", "BLUE", "GRAY", "YELLOW", "RED"; empty for a value outside the enumeration.
const char* EnvironmentTypeName(EnvironmentType type);
const char* IngameStateName(IngameState state);
const char* PlayerStateName(PlayerState state);

}  // namespace Tarquel
