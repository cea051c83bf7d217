#pragma once
// Names of the preference-store keys that more than one class reads or writes. The coin balance key
// lives with CoinManager, and characters and environment themes use their own names as keys.

namespace Tarquel {

class PreferenceKey {
 public:
  PreferenceKey() = delete;

  /// Integer, 1 and up: the level the player plays next.
  static constexpr const char* SAVED_LEVEL_PPK = "TARQUEL_SAVED_LEVEL";
  /// Integer: sequence number of the selected character; 0 when absent.
  static constexpr const char* SELECTED_CHARACTER_PPK = "TARQUEL_CURRENT_CHARACTER";
  /// Integer, 1 on and 0 off: the sound effects switch; 1 when absent.
  static constexpr const char* SOUND_PPK = "SOUND_KEY";
  /// Integer, 1 on and 0 off: the music switch; 1 when absent.
  static constexpr const char* MUSIC_PPK = "MUSIC_KEY";
};

}  // namespace Tarquel
