#pragma once
// Looping animators of level objects: slide left and right, turn step by step, grow and shrink.
// Each runs as a timed task shaped by an easing curve and goes at half pace while the piece is
// not in play (every step then costs two frames).
#include "gameplay/LerpType.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"

namespace platform {
class MeshCollider;
}

namespace Tarquel {

class ObjectMover : public platform::ComponentT<ObjectMover> {
 public:
  float limitLeftXAxis = -1.5f;  ///< world x of the left end
  float limitRightXAxis = 1.5f;
  float movingTime = 2;  ///< seconds for one slide
  float movingDelay = 0.3f;
  LerpType lerpType = Liner;
  void Start() override;
  /// The frames of `count` such objects' loops, for the level's reserve (never run).
  void AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count);
  static void Describe(platform::Fields<ObjectMover>& f);

 private:
  platform::Task CRLoopMoving();
  platform::Task Slide(float target);
};

class ObjectRotator : public platform::ComponentT<ObjectRotator> {
 public:
  float rotateAngle = 90;     ///< degrees per step
  float rotatingSpeed = 150;  ///< degrees per second
  float rotatingDelay = 0.5f;
  LerpType lerpType = Liner;
  void Start() override;
  /// The frames of `count` such objects' loops, for the level's reserve (never run).
  void AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count);
  static void Describe(platform::Fields<ObjectRotator>& f);

 private:
  platform::Task CRLoopRotating();
};

class ObjectScaler : public platform::ComponentT<ObjectScaler> {
 public:
  platform::Vector3 minScale{1, 1, 1};
  platform::Vector3 maxScale{1, 1, 1};
  float scaleTime = 1;
  float scaleDelay = 0.3f;
  LerpType lerpType = Liner;
  platform::Ref<platform::MeshCollider> meshCollider;  ///< the object's own when left empty
  void Start() override;
  /// The frames of `count` such objects' loops, for the level's reserve (never run).
  void AddTaskNeeds(platform::TaskFrameNeeds& tasks, std::size_t count);
  static void Describe(platform::Fields<ObjectScaler>& f);

 private:
  platform::Task CRLoopScaling();
  platform::Task Scale(const platform::Vector3& from, const platform::Vector3& to);
};

}  // namespace Tarquel

template <>
struct platform::EnumNames<Tarquel::LerpType> {
  static constexpr const char* names[] = {"Liner",          "EaseInQuad",     "EaseOutQuad",      "EaseInOutQuad",
                                          "EaseInCubic",    "EaseOutCubic",   "EaseInOutCubic",   "EaseInQuart",
                                          "EaseOutQuart",   "EaseInOutQuart", "EaseInQuint",      "EaseOutQuint",
                                          "EaseInOutQuint", "EaseInElastic",  "EaseOutElastic",   "EaseInOutElastic"};
};
