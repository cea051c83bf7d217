#pragma once
// The pause over a level in play: a small panel with resume and home. While it shows, the game's
// clock stands still (so the piece, the tiles and every timed wait of the level freeze) and the
// sound is ducked. Losing the window's focus pauses the same way and mutes the sound until the
// window comes back; the level then stays paused until the player resumes it.
//
// Element names, for scripts: `pauseView`, `resumeBtn`, `pauseHomeBtn`.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Tarquel {

class PauseViewController : public platform::ComponentT<PauseViewController> {
 public:
  /// The master volume while paused (music and effects alike, over their own volumes).
  static constexpr float kDuckedVolume = 0.3f;

  platform::Ref<platform::GameObject> pauseView;

  bool IsPaused() const { return paused_; }
  /// Pauses a level in play ("Ingame" playing or waiting for a revive); anything else is left as is.
  void Pause();
  void ResumeBtn();
  /// Resumes the clock and returns home, as the end-of-level screen's home button does.
  void HomeBtn();

  /// The window lost or regained its focus (or was minimised or restored); the application saves
  /// the store on the way to the background.
  void OnFocusChanged(bool focused);

  /// Hides the pause if its level ended under it (a scene change).
  void Update() override;
  /// Gives the game its clock and volume back.
  void OnDisable() override;
  void WriteReport(nlohmann::json& state) const override;

 private:
  void Resume();
  void ApplyVolume();

  bool paused_ = false;
  bool background_ = false;
  float pausedTimeScale_ = 1;
};

}  // namespace Tarquel
