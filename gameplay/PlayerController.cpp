/*
 * Carries the piece from aiming to rest: a drag sets direction and force, the release launches,
 * and Update then moves, slows and bounces the piece. While aiming, CreateTrajectories folds a ray
 * at each surface it meets and CreateMarkers lays reusable markers along the folds. isPushed_
 * tells aiming from flight, and pushForce_ is the current speed. IngameManager's state events
 * switch the player state, and Update launches and moves the piece only while it is living. When
 * the speed has run out, Update asks IngameManager to count the fallen tiles.
 */
#include "gameplay/PlayerController.h"

#include "gameplay/SceneSingleton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "gameplay/DominoTileController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/FieldCamera.h"
#include "gameplay/GameContent.h"
#include "gameplay/IngameManager.h"
// A call back up, as the game's design has it: a launch shows the playing screen's stop-bouncing button.
#include "screens/OnlyForThisButton.h"
#include "gameplay/PoolManager.h"
#include "platform/ads/AdMediationService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "gameplay/CharacterController.h"
#include "services/ServicesManager.h"

namespace Tarquel {

platform::Ref<PlayerController> PlayerController::instance_;
StaticEvent<Tarquel::PlayerState> PlayerController::PlayerStateChanged;

namespace {
constexpr size_t kMaxFolds = 64;  // a ray that keeps hitting at distance 0 would never use up its length
// The work of one preview is bounded whatever the pointer says: a drag across a whole phone screen
// gives a path of about 100 units, so the path is cut at 150 and never shows more than 512 markers.
constexpr float kMaxPreviewLength = 150;
constexpr size_t kMaxMarkers = 512;
SoundManager& Sound() { return ServicesManager::Instance()->SoundManager(); }
void ShowStopButton(bool shown) {
  if (OnlyForThisButton* button = OnlyForThisButton::instance()) button->SetBouncingBtnEnabled(shown);
}
}  // namespace

void PlayerController::Describe(platform::Fields<PlayerController>& f) {
  f("forceFactor", &PlayerController::forceFactor)("speedDecreaseFactor", &PlayerController::speedDecreaseFactor)(
      "meshRenderer", &PlayerController::meshRenderer)("meshFilder", &PlayerController::meshFilder)(
      "wallLayer", &PlayerController::wallLayer)("dominoLayer", &PlayerController::dominoLayer)(
      "obstacleLayer", &PlayerController::obstacleLayer);
}

void PlayerController::Awake() {
  TakeSceneInstance(instance_, *this);
  // The longest path holds the start, 64 folds and the final end point, 66 in all.
  points_.reserve(kMaxFolds + 2);
  listMarker.reserve(128);
}

// Upper bound on the markers of one preview. A size of 0.4 gives a spacing of 0.5, so 150 / 0.5 =
// 300 plus 65, one spare for each possible segment, makes 365; a size of 0 would give over 1500
// and is capped at 512. A negative size counts as 0, which keeps the divisor above zero.
int PlayerController::MostMarkers(float markerSize) {
  const float spacing = std::max(markerSize, 0.0f) + 0.1f;
  const float laid = std::floor(kMaxPreviewLength / spacing) + static_cast<float>(kMaxFolds + 1);
  return static_cast<int>(std::min(laid, static_cast<float>(kMaxMarkers)));
}

int PlayerController::ReserveForLevel(platform::TaskFrameNeeds& tasks) {
  const int markers = MostMarkers(PoolManager::Instance()->GetMakerObjectSize());
  listMarker.reserve(static_cast<size_t>(markers));
  PoolManager::Instance()->ReserveMarkers(markers);
  tasks.AddLike(1, [this] { return CRPlayParticleAndResetPosition(); });
  return markers;
}

void PlayerController::OnDestroy() {
  ReleaseSceneInstance(instance_, *this);
}

void PlayerController::OnEnable() {
  // The handler captures this, so OnDisable has to unsubscribe it; otherwise a later event could
  // call into a destroyed piece.
  subscription_ = IngameManager::GameStateChanged.Subscribe([this](Tarquel::IngameState s) { GameManager_GameStateChanged(s); });
}

void PlayerController::OnDisable() {
  IngameManager::GameStateChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

void PlayerController::Start() {
  SetPlayerState(Player_Prepare);
  CharacterContainer& characters = ServicesManager::Instance()->CharacterContainer();
  const auto& list = characters.CharacterControls();
  const int index = characters.SelectedCharacterIndex();
  // A stored index past the list (a character removed by an update) falls back to the first.
  const CharacterController* selected =
      (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)])
          ? list[static_cast<size_t>(index)].get()
          : (list.empty() ? nullptr : list.front().get());
  if (selected != nullptr) {
    // Mesh and material are copied independently, so a character lacking one of them still
    // supplies the other, and the piece keeps its own for the rest.
    if (platform::MeshFilter* filter = selected->GetMeshFilter(0); filter && meshFilder)
      meshFilder->SetSharedMesh(filter->sharedMesh());
    if (platform::MeshRenderer* renderer = selected->GetMeshRender(0); renderer && meshRenderer)
      meshRenderer->SetSharedMaterial(renderer->sharedMaterial());
  }
  markerObjectSize_ = PoolManager::Instance()->GetMakerObjectSize();
  // Set although nothing was launched: taking the drag's start and releasing both need it false,
  // so neither works until PlayerLiving clears it.
  isPushed_ = true;
}

void PlayerController::SetPlayerState(Tarquel::PlayerState state) {
  // Setting the current state again is silent. The new state is stored before the event, so a
  // listener that reads it back sees the new value.
  if (playerState_ == state) return;
  playerState_ = state;
  PlayerStateChanged.Raise(state);
}

void PlayerController::GameManager_GameStateChanged(Tarquel::IngameState state) {
  if (state == Ingame_Playing) PlayerLiving();
  if (state == Ingame_CompletedLevel) PlayerCompletedLevel();
}

void PlayerController::HideMarkers() {
  for (auto& marker : listMarker)
    if (marker) marker->SetActive(false);
  // With the whole list hidden again, the search for a reusable marker can restart at the front.
  markerCursor_ = 0;
  markersLaid_ = 0;
}

void PlayerController::PlayerLiving() {
  SetPlayerState(Player_Living);
  // A first start leaves the piece where it stands; a revival has to bring it back and take down
  // the old preview.
  if (IngameManager::Instance()->IsRevived()) {
    ResetPosition();
    HideMarkers();
  }
  isPushed_ = false;
}

void PlayerController::PlayerCompletedLevel() {
  SetPlayerState(Player_CompletedLevel);
  Sound().PlayOneSound(Sound().completedLevel);
  ServicesManager::Instance()->ShareManager().CreateScreenshot();
}

void PlayerController::PlayerDied() {
  SetPlayerState(Player_Died);
  Sound().PlayOneSound(Sound().levelFailed);
  ServicesManager::Instance()->ShareManager().CreateScreenshot();
}

float PlayerController::PieceWidth() const { return meshRenderer->bounds().size().x; }

void PlayerController::Update() {
  const float dt = time().deltaTime();
  const platform::Vector3 position = transform().position();
  // Tested before the state check, so a piece that leaves the field is brought back in any state.
  if (position.x > 7 || position.x < -7 || position.z > 23 || position.z < -7) StopPlayer();
  if (playerState_ != Player_Living) return;

  // While a full-screen ad shows, the game behind it gets no touches, as on a phone; nor while the
  // game's clock stands still (the pause).
  const platform::AdMediationService* ads = runtime().Get<platform::AdMediationService>();
  const bool blocked = (ads != nullptr && ads->showing() != platform::AdMediationService::Showing::None) ||
                       time().timeScale() == 0.0f;
  const platform::Input& in = input();
  const bool down = !blocked && in.GetPointerDown();
  const bool held = !blocked && in.GetPointer();
  const bool up = !blocked && in.GetPointerUp();

  // The authored view, not the moving camera's: a drag maps to the same aim whatever the view does.
  const platform::CameraView camera = FieldCamera::AimView(*platform::Camera::main(runtime()));
  if (down && !isPushed_) {
    const platform::Vector3 screen = camera.WorldToScreenPoint(transform().position());
    // The drag is measured from the piece, not from where the finger landed. Both this point and
    // the pointer's are taken at depth 10, so they can be compared.
    firstPos_ = camera.ScreenToWorldPoint(platform::Vector3(screen.x, screen.y, 10.0f));
  } else if (held) {
    const glm::vec2 pointer = in.pointerPosition();
    const platform::Vector3 w = camera.ScreenToWorldPoint(platform::Vector3(pointer.x, pointer.y, 10.0f));
    const platform::Vector3 aimed(w.x, firstPos_.y, w.z);
    // A pointer so far off the screen that the aim is no longer a number keeps the last aim.
    if (std::isfinite(glm::distance(firstPos_, aimed))) {
      currentPos_ = aimed;
      // The aim works like a slingshot: it points from the pointer back through the piece, so
      // pulling towards -z launches towards +z.
      forceDir_ = platform::Normalize(firstPos_ - currentPos_);
    }
    CreateTrajectories(glm::distance(firstPos_, currentPos_) * forceFactor * dt);
  }

  // The release uses the aim stored last and falls through to the movement below, so the piece
  // already moves in this frame.
  if (up && !isPushed_) {
    HideMarkers();
    transform().SetForward(forceDir_);
    isPushed_ = true;
    pushForce_ = glm::distance(firstPos_, currentPos_) * forceFactor * dt;
    // Any finite speed leaves the field in one frame and is stopped there; an infinite one would
    // turn the piece's rotation into NaN.
    if (!std::isfinite(pushForce_)) pushForce_ = std::numeric_limits<float>::max();
    ShowStopButton(true);
  } else if (!up && !isPushed_) {
    return;
  }
  if (!isPushed_) return;

  // Distance under constant deceleration, v * t + a * t * t / 2: speed 10, factor -2 and a step of
  // 0.5 give 5 - 0.25 = 4.75, after which the speed drops to 9.
  platform::Vector3 p = transform().position() + forceDir_ * (dt * pushForce_ + 0.5f * speedDecreaseFactor * dt * dt);
  p.y = 0;
  transform().SetPosition(p);

  // Stopping takes two frames: one takes the speed below zero, the next sets it to exactly zero
  // and asks for the count. Zero matches neither branch, so the count is requested once for each
  // stop.
  if (pushForce_ > 0) {
    pushForce_ += speedDecreaseFactor * dt;
    meshRenderer->transform().Rotate(platform::Vector3(1, 0, 0), pushForce_, platform::Space::Self);
  } else if (pushForce_ != 0) {
    pushForce_ = 0;
    IngameManager::Instance()->CheckNumberOfDominoTileFall();
  }

  const float s = PieceWidth();
  platform::PhysicsScene& physics = scene().Extension<platform::PhysicsScene>();
  // This radius is two thirds of the width while the sweeps below use half, so for a width of 0.6
  // it looks 0.4 around the piece against 0.3. It spares the sweeps when nothing is near.
  if (!physics.CheckSphere(p, s / 1.5f, wallLayer | dominoLayer | obstacleLayer)) return;
  const platform::Vector3 dir = platform::Normalize(forceDir_);
  // The sweep starts one unit behind the piece and runs 1.2, so it ends 0.2 ahead; a surface the
  // piece already touches can still be met from outside.
  const platform::Vector3 origin = p - dir * 1.0f;
  platform::RaycastHit hit;
  // Walls and obstacles come first and tiles are tried only when neither is met, so a frame has at
  // most one bounce.
  if (physics.SphereCast(origin, s * 0.5f, dir, hit, 1.2f, wallLayer | obstacleLayer)) {
    Sound().PlayOneSound(Sound().bounce);
    // Only the direction changes, the speed being held in pushForce_: (0.6, 0, 0.8) against a
    // normal of (-1, 0, 0) becomes (-0.6, 0, 0.8).
    forceDir_ = platform::Reflect(forceDir_, hit.normal);
  } else if (physics.SphereCast(origin, s * 0.5f, forceDir_, hit, 1.2f, dominoLayer)) {
    Sound().PlayOneSound(Sound().bounce);
    // The tile is pushed along the incoming direction, so this has to precede the reflection.
    if (hit.collider) {
      if (auto* tile = hit.collider->gameObject().GetComponent<DominoTileController>())
        tile->OnHitByPlayer(forceDir_ * pushForce_);
    }
    forceDir_ = platform::Reflect(forceDir_, hit.normal);
  } else {
    // The wider check can find something beside the path that neither sweep meets; the piece then
    // keeps its course.
    return;
  }
  transform().SetForward(forceDir_);
}

void PlayerController::StopPlayer() {
  // A length of 0 leaves a single path point and thus no segment, so this call just hides the
  // markers.
  CreateTrajectories(0);
  transform().SetPosition(platform::Vector3(0.0f));
  EffectManager::Instance()->PlayCubeSmokeEffect(transform().position());
  // A small positive rest instead of zero, so that Update still passes through its stopping
  // branches and requests the tile count. With a factor of -10 and a 0.02 s frame, 0.1 falls to
  // -0.1, and the next frame sets zero and asks for it.
  pushForce_ = 0.1f;
  ShowStopButton(false);
}

void PlayerController::ResetPosition() {
  // Zero at once, unlike in StopPlayer, so a reset does not trigger the tile count.
  pushForce_ = 0;
  StartCoroutine(CRPlayParticleAndResetPosition());
  ShowStopButton(false);
}

// The renderer is off during the wait and the move, so the jump to the origin is not seen. The
// smoke marks the place being left, and clearing isPushed_ at the end allows a new aim.
platform::Task PlayerController::CRPlayParticleAndResetPosition() {
  meshRenderer->SetEnabled(false);
  EffectManager::Instance()->PlayCubeSmokeEffect(transform().position());
  co_await platform::WaitForSeconds(0.75);
  transform().SetPosition(platform::Vector3(0.0f));
  meshRenderer->SetEnabled(true);
  isPushed_ = false;
}

// ---- The aim preview ----------------------------------------------------------------------------

void PlayerController::CreateTrajectories(float length) {
  HideMarkers();
  if (!(length > 0)) length = 0;  // NaN as well
  length = std::min(length, kMaxPreviewLength);
  points_.clear();
  points_.push_back(transform().position());
  platform::Vector3 d = forceDir_;
  const platform::LayerMask mask = wallLayer | dominoLayer | obstacleLayer;
  platform::PhysicsScene& physics = scene().Extension<platform::PhysicsScene>();
  // The length is a budget spent segment by segment: with 10 to spend and a wall at 4, the first
  // segment takes 4 and the reflected ray goes on with 6.
  while (length > 0) {
    const platform::Vector3 origin = points_.back();
    platform::RaycastHit hit;
    // At the fold limit no further ray is cast; as with a free path, the remaining length is laid
    // out straight and the loop ends.
    if (points_.size() > kMaxFolds ||
        !physics.Raycast(origin, platform::Normalize(d), hit, length, mask)) {
      points_.push_back(origin + d * length);
      break;
    }
    d = platform::Reflect(d, hit.normal);
    points_.push_back(hit.point);
    length -= glm::distance(origin, hit.point);
  }
  for (size_t i = 0; i + 1 < points_.size(); ++i) CreateMarkers(points_[i], points_[i + 1]);
}

void PlayerController::CreateMarkers(const platform::Vector3& startPos, const platform::Vector3& endPos) {
  const float distance = glm::distance(startPos, endPos);
  if (!(distance > 0.1f)) return;
  const float spacing = markerObjectSize_ + 0.1f;
  // Markers start at the segment's beginning and leave its end bare, where the next segment may
  // place its own first: length 2 at spacing 0.5 gives four, at 0, 0.5, 1 and 1.5.
  const int n = static_cast<int>(std::floor(distance / spacing));
  if (n < 1) return;
  const platform::Vector3 u = platform::Normalize(endPos - startPos);
  for (int i = 0; i < n && markersLaid_ < kMaxMarkers; ++i, ++markersLaid_) {
    const platform::Vector3 position = startPos + (u * spacing) * static_cast<float>(i);
    platform::GameObject* marker = GetExistingMarkerObject();
    // The pool is asked only when the list has no hidden marker left; the new one joins the list
    // and is reused by later previews.
    if (marker == nullptr) {
      marker = PoolManager::Instance()->GetMarkerObject();
      listMarker.push_back(marker);
    }
    marker->transform().SetPosition(position);
    // Activation is what claims a marker: the search skips active ones, and without this it would
    // return the same marker again.
    marker->SetActive(true);
  }
}

platform::GameObject* PlayerController::GetExistingMarkerObject() {
  // Markers before the cursor were shown since the last hiding, so the first hidden one lies at or
  // after it: one preview walks the list once, not once per marker.
  for (; markerCursor_ < listMarker.size(); ++markerCursor_) {
    const auto& marker = listMarker[markerCursor_];
    if (marker && !marker->activeInHierarchy()) return marker.get();
  }
  return nullptr;
}

void PlayerController::WriteReport(nlohmann::json& state) const {
  state["playerState"] = PlayerStateName(playerState_);
  state["pushForce"] = pushForce_;
  const platform::Vector3 p = transform().position();
  state["playerPosition"] = {p.x, p.y, p.z};
  state["forceDir"] = {forceDir_.x, forceDir_.y, forceDir_.z};
  int shown = 0;
  // The list also keeps hidden markers for reuse, so its size would not tell how many are on view.
  for (const auto& marker : listMarker)
    if (marker && marker->activeInHierarchy()) ++shown;
  state["markersShown"] = shown;
  // What the piece wears: the material of the selected character.
  const platform::MaterialPtr skin = meshRenderer ? meshRenderer->sharedMaterial() : nullptr;
  state["pieceMaterial"] = skin ? skin->name() : std::string();
}

}  // namespace Tarquel
