/*
 * Rolls the home scene's character over the floor and dresses the scene around it. Start reports
 * the scene to the screen manager, settles the saved level, copies theme and skin onto the
 * authored meshes, then draws two random numbers for StartMoving. From then on Update carries
 * forceDir and pushForce from frame to frame: it moves, rolls and, near a wall, reflects forceDir.
 * Scene references are tested before use, so an unset one skips its step.
 */
#include "screens/HomeManager.h"

#include <nlohmann/json.hpp>

#include "gameplay/CharacterController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Random.h"
#include "platform/physics/PhysicsScene.h"
#include "screens/ViewManager.h"
#include "services/PreferenceKey.h"
#include "services/Preferences.h"
#include "services/ServicesManager.h"

namespace Tarquel {

platform::Ref<HomeManager> HomeManager::instance_;

// forceDir, pushForce and hitInfo are left out because StartMoving and Update fill them while the
// scene runs.
void HomeManager::Describe(platform::Fields<HomeManager>& f) {
  f("characterTrans", &HomeManager::characterTrans)("characterMeshFilter", &HomeManager::characterMeshFilter)(
      "characterMeshRenderer", &HomeManager::characterMeshRenderer)("wallLayer", &HomeManager::wallLayer)(
      "groundTopMeshFilter", &HomeManager::groundTopMeshFilter)("groundTopMeshRenderer", &HomeManager::groundTopMeshRenderer)(
      "groundBottomMeshFilter", &HomeManager::groundBottomMeshFilter)(
      "groundBottomMeshRenderer", &HomeManager::groundBottomMeshRenderer)("wallMeshFilter", &HomeManager::wallMeshFilter)(
      "wallMeshRenderer", &HomeManager::wallMeshRenderer)("listEnvironmentSelectionData",
                                                          &HomeManager::listEnvironmentSelectionData);
}

void HomeManager::Awake() { TakeSceneInstance(instance_, *this); }

void HomeManager::OnDestroy() { ReleaseSceneInstance(instance_, *this); }

void HomeManager::Start() {
  // Update rolls by a fixed angle each frame, so this rate also sets the visible spin: 60 frames
  // of 10 degrees make 600 degrees a second.
  runtime().time().SetTargetFrameRate(60);
  ViewManager::Instance->OnLoadingSceneDone(runtime().scenes().ActiveSceneName());
  ApplyFirstRunLevelRule();
  DressEnvironment();
  DressCharacter();
  platform::Random* random = runtime().Get<platform::Random>();
  // Used only when the runtime offers no random source, so a direction is still drawn.
  platform::Random fallback(0);
  platform::Random& r = random != nullptr ? *random : fallback;
  const float side01 = r.Range(0.0f, 1.0f);
  const float k = r.Range(0.5f, 2.0f);
  StartMoving(side01, k);
}

// A missing entry reads as kFreshLevel through the default, so it is treated like a stored 1: both
// become 5. A stored 2 or 7 is left alone, and once 5 is stored later starts write nothing.
void HomeManager::ApplyFirstRunLevelRule() {
  platform::PreferenceStore& store = Preferences(*this);
  // The saved level is progress: written to disk with the change, like every change of it.
  if (store.GetInt(PreferenceKey::SAVED_LEVEL_PPK, kFreshLevel) == kFreshLevel) {
    store.SetInt(PreferenceKey::SAVED_LEVEL_PPK, kFirstLevel);
    if (platform::Status s = store.Save(); !s) platform::LogError(s.error().message);
  }
}

// The first record of the current theme wins and ends the search. With no matching record, the
// authored floor and walls stay.
void HomeManager::DressEnvironment() {
  const EnvironmentType current = IngameManager::EnvironmentType();
  for (const EnvironmentSelectionData& record : listEnvironmentSelectionData) {
    if (record.environmentType != current) continue;
    if (groundTopMeshFilter) groundTopMeshFilter->SetSharedMesh(record.groundTopMesh);
    if (groundTopMeshRenderer) groundTopMeshRenderer->SetSharedMaterial(record.groundTopMaterial);
    if (groundBottomMeshFilter) groundBottomMeshFilter->SetSharedMesh(record.groundBottomMesh);
    if (groundBottomMeshRenderer) groundBottomMeshRenderer->SetSharedMaterial(record.groundBottomMaterial);
    if (wallMeshFilter) wallMeshFilter->SetSharedMesh(record.wallMesh);
    if (wallMeshRenderer) wallMeshRenderer->SetSharedMaterial(record.wallMaterial);
    return;
  }
}

void HomeManager::DressCharacter() {
  const CharacterContainer& container = ServicesManager::Instance()->CharacterContainer();
  const int index = container.SelectedCharacterIndex();
  const auto& characters = container.CharacterControls();
  // Only valid sequence numbers are ever stored; a list that has since become shorter (content
  // changed under a saved choice) keeps the authored look rather than reading past its end.
  if (index < 0 || index >= static_cast<int>(characters.size()) || !characters[static_cast<size_t>(index)]) {
    platform::LogWarning("home: the selected character " + std::to_string(index) + " is not among the " +
                         std::to_string(characters.size()) + " characters; the backdrop keeps its authored character");
    return;
  }
  // Mesh and material come from the character's part 0 and are taken independently: if one is
  // absent there, that half of the authored look stays.
  const CharacterController& character = *characters[static_cast<size_t>(index)];
  if (characterMeshFilter)
    if (const platform::MeshFilter* filter = character.GetMeshFilter(0)) characterMeshFilter->SetSharedMesh(filter->sharedMesh());
  if (characterMeshRenderer)
    if (const platform::MeshRenderer* renderer = character.GetMeshRender(0))
      characterMeshRenderer->SetSharedMaterial(renderer->sharedMaterial());
}

void HomeManager::StartMoving(float side01, float k) {
  // Forward always has weight 1 and sideways k, so the start leans about 27 degrees off the z axis
  // at k = 0.5 and 63 at k = 2. For example, side01 = 0.2 and k = 1 give (0.71, 0, 0.71).
  const platform::Vector3 side = side01 < 0.5f ? platform::Vector3(1, 0, 0) : platform::Vector3(-1, 0, 0);
  forceDir = platform::Normalize(platform::Vector3(0, 0, 1) + side * k);
  pushForce = kPushForce;
  if (characterTrans) characterTrans->transform().SetForward(forceDir);
}

void HomeManager::Update() {
  if (!characterTrans || !characterMeshRenderer) return;
  platform::Transform& character = characterTrans->transform();
  // Travel is scaled by frame time, the roll below is not: a 1/60 second frame moves about 0.17
  // units and still turns 10 degrees.
  platform::Vector3 p = character.position() + forceDir * pushForce * time().deltaTime();
  p.y = 0;
  character.SetPosition(p);
  characterMeshRenderer->transform().Rotate(platform::Vector3(1, 0, 0), pushForce, platform::Space::Self);

  const float s = characterMeshRenderer->bounds().size().x;
  platform::PhysicsScene& physics = scene().Extension<platform::PhysicsScene>();
  // A cheap nearness test before the cast. With s = 1 its radius is 0.67, a little more than the
  // half width of 0.5.
  if (!physics.CheckSphere(p, s / 1.5f, wallLayer)) return;
  const platform::Vector3 dir = platform::Normalize(forceDir);
  // The cast starts one unit behind the centre and runs 1.5, so its centre ends 0.5 ahead. Only a
  // hit here supplies the normal that the bounce needs.
  if (!physics.SphereCast(p - dir * 1.0f, s * 0.25f, dir, hitInfo, 1.5f, wallLayer)) return;
  // Heading (0.71, 0, 0.71) into a wall with normal (-1, 0, 0) becomes (-0.71, 0, 0.71): the
  // sideways part flips and the forward part stays.
  forceDir = platform::Normalize(platform::Reflect(forceDir, hitInfo.normal));
  character.SetForward(forceDir);
  ++bounces_;
}

void HomeManager::WriteReport(nlohmann::json& state) const {
  nlohmann::json& out = state["homeBackdrop"];
  const platform::Vector3 p = characterTrans ? characterTrans->transform().position() : platform::Vector3(0.0f);
  out["position"] = {p.x, p.y, p.z};
  out["forceDir"] = {forceDir.x, forceDir.y, forceDir.z};
  out["pushForce"] = pushForce;
  out["bounces"] = bounces_;
}

}  // namespace Tarquel
