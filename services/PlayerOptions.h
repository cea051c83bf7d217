#pragma once
// The player's options beyond the sound switches: how the game moves and looks, never how it plays.
// Each lives in the preference store under its own key (integer, 1 on, 0 off; off when absent),
// read on every use, so a change from the settings column or the command line applies at once.
#include <string_view>

#include "platform/core/Math.h"

namespace platform {
class Runtime;
}

namespace Tarquel {

class PlayerOptions {
 public:
  PlayerOptions() = delete;

  /// Interface slides and scales land at once; pulsing stops. Gameplay is unchanged.
  static constexpr const char* REDUCED_MOTION_PPK = "TARQUEL_REDUCED_MOTION";
  /// Pushed tiles turn a violet blue that stays apart from every tile colour and every floor under
  /// the common colour-vision deficiencies: darker than the tiles and lighter than the floors, as a
  /// second cue beside the hue.
  static constexpr const char* COLOUR_SAFE_TILES_PPK = "TARQUEL_COLOUR_SAFE_TILES";
  /// The window fills the screen (the desktop's F11 or Alt+Enter).
  static constexpr const char* FULLSCREEN_PPK = "TARQUEL_FULLSCREEN";

  /// The colour-safe push colour.
  static constexpr platform::Color kColourSafePushColor{0.5f, 0.35f, 0.75f, 1.0f};

  /// False without a provided store (some unit tests).
  static bool IsOn(const platform::Runtime& runtime, std::string_view key);
  static bool ReducedMotion(const platform::Runtime& runtime) { return IsOn(runtime, REDUCED_MOTION_PPK); }
  static bool ColourSafeTiles(const platform::Runtime& runtime) { return IsOn(runtime, COLOUR_SAFE_TILES_PPK); }
  /// Flips a switch in the store.
  static void Toggle(platform::Runtime& runtime, std::string_view key);

  /// The colour a pushed tile turns: the authored one, or the colour-safe one when that option is on.
  static platform::Color TilePushColor(const platform::Runtime& runtime, const platform::Color& authored);
};

}  // namespace Tarquel
