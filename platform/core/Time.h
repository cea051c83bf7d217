#pragma once
// The frame clock: scaled time drives the game, real time ignores the time scale.
#include <cstdint>

namespace platform {

class Time {
 public:
  /// Scaled seconds of this frame (what "the frame's scaled time step" means everywhere).
  float deltaTime() const { return deltaTime_; }
  /// Real seconds of this frame.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since start.
  double time() const { return time_; }
  /// Real seconds since start; simulated from the frame count when headless.
  double realtimeSinceStartup() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frameCount_; }
  /// Frames per second the game asks for; the windowed loop honours it.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static constexpr float kFixedDeltaTime = 1.0f / 60.0f;

  /// Starts a new frame of `realSeconds` real time (the runtime calls this).
  void BeginFrame(double realSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realSeconds);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += realSeconds * timeScale_;
    realTime_ += realSeconds;
  }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
};

}  // namespace platform
