#pragma once
// What the local game-services platform puts on the screen: its leaderboards screen, full-screen on
// a canvas of its own over the game's interface (and under the test ads), showing while the service
// shows it. Every known board gets its title and its best rows; the local player's row is marked,
// and when the player is not among the best it takes the last row with its own rank.
//
// Element names, for scripts: `leaderboardsView` (the screen), `leaderboardsCloseBtn`,
// `leaderboardsTitleTxt`, and per row n (1 to kRows) `leaderboardRow<n>` with `leaderboardRank<n>Txt`,
// `leaderboardName<n>Txt` and `leaderboardScore<n>Txt`; `leaderboardsEmptyTxt` when a board has
// no score yet.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"

namespace platform {

class GameObject;
class GameServicesService;
class Scene;

namespace ui {
class Image;
class Text;
}  // namespace ui

class LeaderboardsOverlay : public ComponentT<LeaderboardsOverlay> {
 public:
  /// Over the game's canvases (order 0), under the test ads (1000).
  static constexpr int kSortingOrder = 900;
  static constexpr int kRows = 8;

  Ref<GameObject> view;
  Ref<ui::Text> titleText;
  Ref<ui::Text> emptyText;
  struct Row {
    Ref<GameObject> object;
    Ref<ui::Image> back;
    Ref<ui::Text> rank, name, score;
  };
  Row rows[kRows];

  void OnEnable() override;
  /// Hides the screen; never touches the service, which may end before the runtime does.
  void OnDisable() override;
  /// "gameServices": {"signedIn", "leaderboardsOpen", "submissions": [{"board", "score", "kept"}],
  /// "lastSubmittedScore", "rows": [{"rank", "player", "score", "own"}] (the rows shown)}.
  void WriteReport(nlohmann::json& state) const override;

 private:
  GameServicesService* Service() const;
  void Present(bool showing);
};

/// Builds the overlay object "LeaderboardsOverlay" at the root of `scene`: once, in the runtime's
/// persistent scene, after the interface system and the service are provided.
Result<GameObject*> CreateLeaderboardsOverlay(Scene& scene);

}  // namespace platform
