#pragma once
// The piece the player launches: aim by dragging, launch on release, slide with a falling speed,
// roll, bounce off walls, obstacles and tiles, push every tile it meets, and report coming to rest.
// The aim preview (a row of pooled markers along the folded path) belongs to it as well.
#include <vector>

#include "gameplay/IngameState.h"
#include "gameplay/StaticEvent.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class GameObject;
class MeshFilter;
class MeshRenderer;
}  // namespace platform

namespace Tarquel {

class PlayerController : public platform::ComponentT<PlayerController> {
 public:
  static PlayerController* Instance() { return instance_.get(); }
  static StaticEvent<Tarquel::PlayerState> PlayerStateChanged;

  // Authored.
  float forceFactor = 500;           ///< aim distance to launch speed
  float speedDecreaseFactor = -5;    ///< change of speed per second
  platform::Ref<platform::MeshRenderer> meshRenderer;
  platform::Ref<platform::MeshFilter> meshFilder;
  platform::LayerMask wallLayer;
  platform::LayerMask dominoLayer;
  platform::LayerMask obstacleLayer;

  Tarquel::PlayerState PlayerState() const { return playerState_; }
  /// Speed in units per second along the direction of travel; 0 at rest, above 0 while moving.
  float PushForce() const { return pushForce_; }
  platform::Vector3 ForceDir() const { return forceDir_; }
  /// Launched and not yet reset: a press does not aim.
  bool IsPushed() const { return isPushed_; }
  const std::vector<platform::Ref<platform::GameObject>>& ListMarker() const { return listMarker; }

  /// Makes ready, when a level starts, the markers of the longest preview (copies kept out of
  /// play, taken by the marker pool as it grows) and the frame of the reset task.
  /// Returns the markers reserved.
  int ReserveForLevel(platform::TaskFrameNeeds& tasks);
  /// Markers on screen at most: a preview of the greatest length, with a marker more per fold.
  static int MostMarkers(float markerSize);

  void PlayerDied();
  /// Hides the piece, brings it back to the start and makes it ready to aim (after 0.75 s).
  void ResetPosition();
  /// Puts the piece at the origin with a last bit of speed; the stop-bouncing button and leaving the field.
  void StopPlayer();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void WriteReport(nlohmann::json& state) const override;

  static void Describe(platform::Fields<PlayerController>& f);

  // The aim preview.
  void CreateTrajectories(float length);
  void CreateMarkers(const platform::Vector3& startPos, const platform::Vector3& endPos);
  platform::GameObject* GetExistingMarkerObject();

 private:
  void SetPlayerState(Tarquel::PlayerState state);
  void GameManager_GameStateChanged(Tarquel::IngameState state);
  void PlayerLiving();
  void PlayerCompletedLevel();
  void HideMarkers();
  float PieceWidth() const;
  platform::Task CRPlayParticleAndResetPosition();

  static platform::Ref<PlayerController> instance_;

  Tarquel::PlayerState playerState_ = Player_Prepare;
  float pushForce_ = 0;
  std::vector<platform::Ref<platform::GameObject>> listMarker;
  platform::Vector3 firstPos_{0.0f};
  platform::Vector3 currentPos_{0.0f};
  platform::Vector3 forceDir_{0.0f};
  float markerObjectSize_ = 0;
  bool isPushed_ = true;
  uint64_t subscription_ = 0;
  std::vector<platform::Vector3> points_;  // the preview's working list, kept to avoid allocating
  size_t markerCursor_ = 0;  // every marker before it has been shown since the last hiding
  size_t markersLaid_ = 0;   // markers shown since the last hiding, against the preview's bound
};

}  // namespace Tarquel
