#pragma once
// The game-services platform the game talks to (sign-in and leaderboards), and its local stand-in:
// one local player who is signed in a short, simulated while after the sign-in is asked for, and
// leaderboards kept on this device in a file of their own (LeaderboardStore). The screen that
// shows them is drawn by LeaderboardsOverlay.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/gameservices/LeaderboardStore.h"

namespace platform {

class Time;

/// The local service's configuration (content supplies it; see LoadGameServicesDef).
struct GameServicesDef {
  /// The name the local player's scores are kept under and shown with.
  std::string localPlayer = "You";
  /// Real seconds from SignIn to the player being signed in.
  double signInSeconds = 1.0;
  struct Board {
    std::string id;           ///< the name scores are submitted to
    std::string title;        ///< what the leaderboards screen calls it
  };
  /// The boards the service knows; a submission to any other is refused.
  std::vector<Board> leaderboards;
  struct Rival {
    std::string player;
    int64_t score = 0;
  };
  /// Written into every known board that has no score at all when the service starts, so that a
  /// first look at a board is not an empty list.
  std::vector<Rival> seededRivals;
};

/// Reads {"localPlayer", "signInSeconds", "leaderboards": [{"id", "title"}], "seededRivals":
/// [{"player", "score"}]}; a missing key keeps its default. The error names the file and the key.
Result<GameServicesDef> LoadGameServicesDef(const std::filesystem::path& file);

class GameServicesService {
 public:
  GameServicesService(LeaderboardStore store, const Time& time, GameServicesDef def);

  /// Signed in once the sign-in's simulated delay (real time) has passed.
  bool IsSignedIn() const;
  /// Starts signing in; nothing is reported back. A second call while signing in changes nothing.
  void SignIn();

  /// Keeps `score` as the local player's on `board` if it beats the stored one. Lost (recorded, not
  /// kept) while no player is signed in or when the board is unknown, as a real service drops it.
  void SubmitScore(std::string_view board, int64_t score);

  /// Opens the leaderboards screen (every known board).
  void ShowLeaderboards();
  /// The screen's close button.
  void CloseLeaderboards();
  bool IsShowingLeaderboards() const { return showing_; }
  /// Called inside ShowLeaderboards and CloseLeaderboards when the screen opens or closes; the
  /// overlay that draws it sets it. One listener; setting another replaces it.
  void SetShowingChangedListener(std::function<void(bool)> listener) { onShowingChanged_ = std::move(listener); }

  struct Submission {
    std::string board;
    int64_t score = 0;
    bool kept = false;  ///< false: lost (not signed in, unknown board, or the file refused it)
  };
  /// Every submission of this run, oldest first.
  const std::vector<Submission>& Submissions() const { return submissions_; }

  const GameServicesDef& def() const { return def_; }
  const LeaderboardStore& leaderboards() const { return store_; }

 private:
  LeaderboardStore store_;
  const Time& time_;
  GameServicesDef def_;
  bool signInAsked_ = false;
  double signedInAt_ = 0;  ///< real time from which the player counts as signed in
  bool showing_ = false;
  std::function<void(bool)> onShowingChanged_;
  std::vector<Submission> submissions_;
};

}  // namespace platform
