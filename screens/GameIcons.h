#pragma once
// The game's pictures for its screens (coins, sound and music switches, sharing, ...), drawn from the
// engine's distance-field shapes and registered with the runtime's picture set at start.

namespace platform {
class Runtime;
}
namespace platform::ui {
class IconSet;
}

namespace Tarquel {

/// Adds "settings", "trophy", "gift", "share", "sound_on", "sound_off", "music_on", "music_off",
/// "lock", "coin", "back", "video", "facebook", "twitter", "home", "person", "leaderboard",
/// "replay", "dot" and the drag hint's "hand" to `icons`; before the interface renderer is made and
/// layouts are loaded.
void RegisterGameIcons(platform::ui::IconSet& icons);
/// The same into the picture set of `runtime`.
void RegisterGameIcons(platform::Runtime& runtime);

}  // namespace Tarquel
