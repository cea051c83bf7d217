#pragma once
// The in-game camera's motion. While the piece is aimed the view is the authored one, always; once
// launched the view drifts after the piece and closes in a little while tiles fall, so toppling reads
// as motion, keeps the piece's centre within `margin` of the screen's half-size whatever it does,
// punches on a strong hit (not under reduced motion), and eases back while the piece is put back.
// The piece aims through AimView, the authored view, so its controls never depend on this motion.
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/render/CameraView.h"

namespace platform {
class Camera;
}

namespace Tarquel {

class FieldCamera : public platform::ComponentT<FieldCamera> {
 public:
  float follow = 0.4f;          ///< share of the way from the authored aim point to the piece the view follows
  float pushIn = 0.08f;         ///< share of the viewing distance closed while the piece is out
  float pushInDelay = 0.25f;    ///< scaled seconds after the launch before closing in
  float followRate = 3.0f;      ///< 1/s, towards the followed view
  float returnRate = 9.0f;      ///< 1/s, back to the authored view (quick: a moving view redraws the shadows)
  float margin = 0.8f;          ///< the piece's centre stays within this share of the half-screen
  float shake = 0.12f;          ///< world units of the punch at a strong hit's full strength
  float strongHitSpeed = 12.0f; ///< speed (units/s) from which a change of direction punches

  /// The view through `camera` from its authored pose: what the piece projects the pointer through.
  /// A camera without this component gives its own view.
  static platform::CameraView AimView(platform::Camera& camera);

  /// How far the camera stands from its authored place now (0 at rest).
  float Displacement() const;
  /// A punch is playing.
  bool Shaking() const { return shakeAmplitude_ > 0.0f; }

  void Update() override;
  static void Describe(platform::Fields<FieldCamera>& f);

 private:
  void CaptureRest();
  platform::Vector3 RestFocus() const;

  bool captured_ = false;
  platform::Vector3 restPosition_{0.0f};
  platform::Quaternion restRotation_{1, 0, 0, 0};
  glm::vec2 focus_{0.0f};  // offset of the aim point from the authored one, in x and z
  float push_ = 0.0f;
  float outFor_ = 0.0f;  // scaled seconds since the launch
  platform::Vector3 lastDirection_{0.0f};
  float shakeAmplitude_ = 0.0f;
  float shakeTime_ = 0.0f;
};

}  // namespace Tarquel
