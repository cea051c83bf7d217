#pragma once
// Scenes registered by name, loaded plainly at the end of a frame or asynchronously over frames.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Scene.h"

namespace platform {

/// Progress of an asynchronous load, shared with whoever asked for it.
struct AsyncOperation {
  float progress = 0;  ///< 0..1
  bool isDone = false;
};

class SceneManager {
 public:
  void Register(std::string name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }
  /// Replaces the active scene at the end of this frame; surviving objects stay.
  /// An unknown name logs one error and changes nothing.
  void LoadScene(const std::string& name);
  /// Builds the scene over the next frames and activates it when done.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  const std::string& ActiveSceneName() const { return activeName_; }

 private:
  friend class Runtime;
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::string pendingPlain_;
  std::string pendingAsync_;
  std::shared_ptr<AsyncOperation> asyncOp_;
  std::unique_ptr<Scene> staged_;
  int asyncStep_ = 0;
  std::string activeName_;
};

}  // namespace platform
