#pragma once
// The pictures of the interface, drawn from geometric shapes as distance fields: no image files.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class GlyphAtlas;

namespace Icons {

/// Every picture name: "play", "settings", "trophy", "gift", "share", "sound_on", "sound_off",
/// "music_on", "music_off", "lock", "coin", "star", "close", "back", "video", "facebook", "twitter",
/// "home", "person", "leaderboard", "check", "replay", "dot".
const std::vector<std::string>& Names();
bool Exists(std::string_view name);

/// Signed distance from `p` to the named shape, in icon units: the shape fits in [-1, 1] on both
/// axes, negative inside. Unknown names give a large positive distance (nothing drawn).
float Distance(std::string_view name, Vector2 p);

/// Renders every picture into the atlas; `where` receives each one's texels.
Status Bake(GlyphAtlas& atlas, std::unordered_map<std::string, Rect>& where);

/// Side of a picture's tile in texels, and the part of it the [-1, 1] square covers.
inline constexpr int kTileSize = 96;
inline constexpr float kShapeFraction = 80.0f / 96.0f;

}  // namespace Icons
}  // namespace platform::ui
