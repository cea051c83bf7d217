#pragma once
// The controlling component of the "Home" scene and its backdrop: when the scene starts it tells the
// screen manager, applies the first-run level rule, dresses floor and walls in the current theme and
// the character in the selected skin; then the character rolls over the floor behind the home
// screen at a constant speed for as long as the scene lasts, bouncing off the side walls.
//
// A simpler cousin of the player piece's motion: constant speed (10 units a second, 10 degrees of
// roll a frame), walls only, a thinner and longer cast (radius s / 4, length 1.5, where s is the
// character's width), the direction normalised after each bounce, no sound and no field bounds.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "gameplay/GameContent.h"
#include "gameplay/LevelConfig.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace Tarquel {

class HomeManager : public platform::ComponentT<HomeManager> {
 public:
  /// The live backdrop of the current "Home" scene, or none. A newer one destroys the older one's
  /// object at once; cleared when the one it names is destroyed.
  static HomeManager* Instance() { return instance_.get(); }

  /// The moving character (its transform moves and faces the direction of travel).
  platform::Ref<platform::GameObject> characterTrans;
  platform::Ref<platform::MeshFilter> characterMeshFilter;
  /// The character's renderer: its transform is the one that rolls, its bounds give the width.
  platform::Ref<platform::MeshRenderer> characterMeshRenderer;
  /// The side walls.
  platform::LayerMask wallLayer;
  platform::Ref<platform::MeshFilter> groundTopMeshFilter;
  platform::Ref<platform::MeshRenderer> groundTopMeshRenderer;
  platform::Ref<platform::MeshFilter> groundBottomMeshFilter;
  platform::Ref<platform::MeshRenderer> groundBottomMeshRenderer;
  platform::Ref<platform::MeshFilter> wallMeshFilter;
  platform::Ref<platform::MeshRenderer> wallMeshRenderer;
  /// One record per theme.
  std::vector<EnvironmentSelectionData> listEnvironmentSelectionData;
  /// Direction of travel (unit length once started).
  platform::Vector3 forceDir{0.0f};
  /// The last sphere cast's hit.
  platform::RaycastHit hitInfo;
  /// Units a second, and degrees of roll a frame.
  float pushForce = 0;

  static constexpr float kPushForce = 10;
  /// A saved level of exactly this is raised to kFirstLevel whenever the scene starts.
  static constexpr int kFreshLevel = 1;
  static constexpr int kFirstLevel = 5;

  void Awake() override;
  void OnDestroy() override;
  /// The scene's start-up, before its first frame.
  void Start() override;
  /// Move, roll, and bounce off a wall ahead.
  void Update() override;

  /// The start direction from the two draws: `side01` in [0, 1] (below 0.5 goes right) and `k` in
  /// [0.5, 2]; sets forceDir, pushForce and the character's facing.
  void StartMoving(float side01, float k);

  /// "homeBackdrop": {"position", "forceDir", "pushForce", "bounces"}.
  void WriteReport(nlohmann::json& state) const override;

  static void Describe(platform::Fields<HomeManager>& f);

  /// Bounces since the scene started.
  int bounces() const { return bounces_; }

 private:
  void ApplyFirstRunLevelRule();
  void DressEnvironment();
  void DressCharacter();

  static platform::Ref<HomeManager> instance_;
  int bounces_ = 0;
};

}  // namespace Tarquel
