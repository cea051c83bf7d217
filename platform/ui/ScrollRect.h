#pragma once
// A viewport that clips its content and lets the pointer drag it, with begin and end drag events.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

class RectTransform;

/// The pointer as a drag handler sees it; positions in screen pixels, y up.
struct PointerEventData {
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};  ///< since the previous frame
};

/// The element carrying it is the viewport: children are clipped to its rectangle.
class ScrollRect : public ComponentT<ScrollRect> {
 public:
  enum class MovementType {
    Unrestricted,  ///< the content goes wherever it is dragged
    Elastic,       ///< past an edge it springs back
    Clamped,       ///< it never passes an edge
  };


  /// The dragged element, a child of this one.
  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = false;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the spring takes to bring the content back inside (about).
  float elasticity = 0.1f;
  /// The content keeps gliding after the release, slowing by `decelerationRate` per second.
  bool inertia = true;
  float decelerationRate = 0.135f;

  std::vector<std::function<void(const PointerEventData&)>> onBeginDrag;
  std::vector<std::function<void(const PointerEventData&)>> onEndDrag;

  /// Canvas units per second of the glide after a release.
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }

  void Update() override;
  /// The settings and the content; drag handlers are not copied (they capture their owner).
  static void Describe(Fields<ScrollRect>& f) {
    f("content", &ScrollRect::content)("horizontal", &ScrollRect::horizontal)("vertical", &ScrollRect::vertical)(
        "movementType", &ScrollRect::movementType)("elasticity", &ScrollRect::elasticity)(
        "inertia", &ScrollRect::inertia)("decelerationRate", &ScrollRect::decelerationRate);
  }

  // Called by the interface system; `canvasDelta` is in canvas units.
  void BeginDrag(const PointerEventData& data);
  void Drag(const PointerEventData& data, Vector2 canvasDelta, float dt);
  void EndDrag(const PointerEventData& data);

 private:
  /// How far the content must move to be back inside the viewport (0 when it is).
  Vector2 Overshoot() const;
  Vector2 velocity_{0, 0};
  bool dragging_ = false;
};

}  // namespace platform::ui

template <>
struct platform::EnumNames<platform::ui::ScrollRect::MovementType> {
  static constexpr const char* names[] = {"Unrestricted", "Elastic", "Clamped"};
};
