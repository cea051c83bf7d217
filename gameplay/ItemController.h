#pragma once
#include "gameplay/StaticEvent.h"
#include <vector>

// A coin: spins about the vertical axis and is collected when the piece or a tile touches it.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/LayerMask.h"

namespace platform {
class Collider;
class MeshRenderer;
}  // namespace platform

namespace Tarquel {

class ItemController : public platform::ComponentT<ItemController> {
 public:
  float minRotatingSpeed = 150;  ///< degrees per second
  float maxRotatingSpeed = 350;
  platform::Ref<platform::MeshRenderer> meshRender;  ///< its bounds give the detection box
  platform::LayerMask playerLayer;
  platform::LayerMask dominoLayer;

  /// Raised with the coin's world position when the piece or a tile collects it, after the coin
  /// is counted; the in-play feedback (the sparkle's "+1" and the counter) listens.
  static StaticEvent<platform::Vector3> CoinCollected;

  float RotatingSpeed() const { return rotatingSpeed_; }
  /// Smoke at the coin's position, then deactivated (the pack clearing away).
  void DisableObject();

  /// Room for the overlap test, made when the pack is copied at the level's start, not in play.
  void Awake() override;
  void Start() override;
  void Update() override;
  static void Describe(platform::Fields<ItemController>& f);

 private:
  float rotatingSpeed_ = 0;
  std::vector<platform::Collider*> overlaps_;  // kept between frames: the test allocates nothing
};

/// An obstacle: deflects the piece through the piece's casts; it only vanishes with the pack.
class ObstacleController : public platform::ComponentT<ObstacleController> {
 public:
  platform::Ref<platform::MeshRenderer> meshRenderer;  ///< the object's own renderer when left empty
  void DisableObject();
  void Start() override;
  static void Describe(platform::Fields<ObstacleController>& f);
};

}  // namespace Tarquel
