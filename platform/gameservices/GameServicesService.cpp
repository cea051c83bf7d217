/*
 * Loads and checks the service's configuration, then simulates sign-in and score posting on top of
 * a LeaderboardStore. The constructor fills empty boards with the configured rivals. SignIn only
 * sets a deadline, and IsSignedIn compares it with real time, so no update call is needed.
 * SubmitScore depends on that state, while the leaderboards screen is an independent open or
 * closed flag reported to one listener.
 */
#include "platform/gameservices/GameServicesService.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

Result<GameServicesDef> LoadGameServicesDef(const std::filesystem::path& file) {
  const std::string where = file.string();
  std::ifstream in(file);
  if (!in) return Error{where + ": cannot be read"};
  // With exceptions off, malformed JSON gives a discarded value, which the object test below
  // rejects.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return Error{where + ": expected a JSON object"};
  GameServicesDef def;
  auto fail = [&](const std::string& key, const char* what) { return Error{where + ": '" + key + "': " + what}; };
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "localPlayer") {
      if (!v.is_string() || v.get<std::string>().empty()) return fail(key, "expected a non-empty name");
      def.localPlayer = v.get<std::string>();
    } else if (key == "signInSeconds") {
      if (!v.is_number() || v.get<double>() < 0) return fail(key, "expected a number of seconds, 0 or more");
      def.signInSeconds = v.get<double>();
    } else if (key == "leaderboards") {
      if (!v.is_array()) return fail(key, "expected a list of {\"id\", \"title\"}");
      for (size_t i = 0; i < v.size(); ++i) {
        const auto& b = v[i];
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!b.is_object() || !b.contains("id") || !b["id"].is_string() || b["id"].get<std::string>().empty())
          return fail(at, "expected {\"id\": non-empty name, \"title\": text}");
        if (b.contains("title") && !b["title"].is_string()) return fail(at + ".title", "expected a text");
        // A board without a title is shown under its id.
        def.leaderboards.push_back({b["id"].get<std::string>(), b.value("title", b["id"].get<std::string>())});
      }
    } else if (key == "seededRivals") {
      if (!v.is_array()) return fail(key, "expected a list of {\"player\", \"score\"}");
      for (size_t i = 0; i < v.size(); ++i) {
        const auto& r = v[i];
        const std::string at = key + "[" + std::to_string(i) + "]";
        if (!r.is_object() || !r.contains("player") || !r["player"].is_string() || !r.contains("score") ||
            !r["score"].is_number_integer())
          return fail(at, "expected {\"player\": name, \"score\": whole number}");
        def.seededRivals.push_back({r["player"].get<std::string>(), r["score"].get<int64_t>()});
      }
    } else {
      // Refusing unknown keys makes a misspelled one an error instead of a silently kept default.
      return fail(key, "unknown key");
    }
  }
  // Checked after all keys are read, so the comparison uses the final name, default included. The
  // store keys scores by board and player, so a shared name would merge the two.
  for (const auto& rival : def.seededRivals)
    if (rival.player == def.localPlayer)
      return fail("seededRivals", "a rival may not carry the local player's name");
  return def;
}

// HasScores is asked once per board, before its first rival goes in, so all rivals are added; a
// board with any stored score is left alone. `time` is held by reference and must outlive the
// service.
GameServicesService::GameServicesService(LeaderboardStore store, const Time& time, GameServicesDef def)
    : store_(std::move(store)), time_(time), def_(std::move(def)) {
  for (const auto& board : def_.leaderboards) {
    if (store_.HasScores(board.id)) continue;
    for (const auto& rival : def_.seededRivals)
      if (Status s = store_.Submit(board.id, rival.player, rival.score); !s) LogWarning(s.error().message);
  }
}

// signedInAt_ starts at 0, so without signInAsked_ the player would count as signed in from the
// start.
bool GameServicesService::IsSignedIn() const { return signInAsked_ && time_.realtimeSinceStartup() >= signedInAt_; }

void GameServicesService::SignIn() {
  // A repeated call would otherwise push the deadline back.
  if (signInAsked_) return;
  signInAsked_ = true;
  signedInAt_ = time_.realtimeSinceStartup() + def_.signInSeconds;
}

void GameServicesService::SubmitScore(std::string_view board, int64_t score) {
  // Recorded as lost until the store accepts it. Accepted means Submit returned no error, which
  // includes a score below the stored best.
  Submission submission{std::string(board), score, false};
  bool known = false;
  for (const auto& b : def_.leaderboards) known = known || b.id == board;
  if (IsSignedIn() && known) {
    if (Status s = store_.Submit(board, def_.localPlayer, score); !s) LogWarning(s.error().message);
    else submission.kept = true;
  }
  submissions_.push_back(std::move(submission));
}

void GameServicesService::ShowLeaderboards() {
  if (showing_) return;
  // Set before the listener runs, so a listener that asks sees the new state and a nested call
  // returns at once.
  showing_ = true;
  if (onShowingChanged_) onShowingChanged_(true);
}

void GameServicesService::CloseLeaderboards() {
  if (!showing_) return;
  showing_ = false;
  if (onShowingChanged_) onShowingChanged_(false);
}

}  // namespace platform
