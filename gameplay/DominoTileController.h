#pragma once
// One domino tile: a kinematic trigger volume while it stands; at its first push a free solid body
// that gets one push of the level's force two tile heights above its position, changes colour,
// reports the push to the session and watches for the moment it comes to rest.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace platform {
class Rigidbody;
class BoxCollider;
class MeshRenderer;
}  // namespace platform

namespace Tarquel {

class DominoTileController : public platform::ComponentT<DominoTileController> {
 public:
  platform::Color collisionColor{1, 1, 1, 1};  ///< the colour a pushed tile turns to
  platform::Ref<platform::Rigidbody> rigid;
  platform::Ref<platform::MeshRenderer> meshRenderer;
  platform::Ref<platform::BoxCollider> boxCollider;

  /// The pushed tile has come to rest, or its watch has timed out.
  bool IsRigidbodySleep() const { return isRigidbodySleep_; }
  bool IsPushed() const { return isHitByPlayer_ || isHitByOtherDomino_; }

  /// Makes the tile's own material copy now, when the session copies its pack, not in play.
  void Awake() override;
  void OnSetup();
  void OnReset();
  void DisableObject();
  /// The piece's sphere cast hit this tile; only the direction of `force` is used.
  void OnHitByPlayer(const platform::Vector3& force);

  void OnTriggerEnter(platform::Collider& other) override;
  /// The frames of the colour and rest watches of `count` tiles pushed at once (never run).
  void AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count);
  static void Describe(platform::Fields<DominoTileController>& f);

 private:
  /// Frees the body, pushes it along `direction` (unit or zero) and starts the colour and rest watches.
  void Push(const platform::Vector3& direction);
  platform::Vector3 ForcePos() const;
  platform::Task CRChangingColor();
  platform::Task CRCheckingRigidbody();

  bool isRigidbodySleep_ = false;
  platform::Vector3 localPos_{0.0f};
  platform::Vector3 localAngles_{0.0f};
  platform::Color originalColor_{1, 1, 1, 1};
  bool isHitByPlayer_ = false;
  bool isHitByOtherDomino_ = false;
};

}  // namespace Tarquel
