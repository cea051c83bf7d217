#pragma once
// A camera on a scene object: its transform is the view, its fields the lens. The main camera is
// the one the frame is drawn with and the one the game projects the pointer through.
#include "platform/core/ComponentRegistry.h"
#include "platform/render/CameraView.h"

namespace platform {

class RenderWorld;
class Runtime;

class Camera : public ComponentT<Camera> {
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees
  /// On a screen narrower than this (width / height) the view widens its vertical angle so the
  /// horizontal one stays as at this aspect: a tall phone sees the whole width of the field. 0: never.
  float minAspect = 9.0f / 16.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  /// Shown where nothing is drawn, when the scene has no background material.
  Color backgroundColor{0.8f, 0.85f, 0.92f, 1.0f};
  /// Distance fog towards `fogColor` (none while fogEnd <= fogStart).
  Color fogColor{1, 1, 1, 1};
  float fogStart = 0.0f;
  float fogEnd = 0.0f;

  /// The main camera of the runtime's live scenes, or none.
  static Camera* main(Runtime& runtime);

  /// The view through this camera onto a screen of `screen` pixels.
  CameraView View(glm::ivec2 screen) const;
  /// The same onto the runtime's screen (the window's drawable, or the headless screen).
  CameraView View() const;

  /// Screen pixels (x right, y up from the bottom-left) and depth along the view, in world units.
  Vector3 WorldToScreenPoint(const Vector3& world) const { return View().WorldToScreenPoint(world); }
  Vector3 ScreenToWorldPoint(const Vector3& screen) const { return View().ScreenToWorldPoint(screen); }
  Ray ScreenPointToRay(const Vector2& screen) const { return View().ScreenPointToRay(screen); }

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(Fields<Camera>& f);

 private:
  RenderWorld* world_ = nullptr;
};

}  // namespace platform
