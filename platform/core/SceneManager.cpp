#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"

namespace platform {

void SceneManager::Register(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

void SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    LogError("scene load: no scene named '" + name + "' is registered");
    return;
  }
  pendingPlain_ = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!IsRegistered(name)) {
    LogError("scene load: no scene named '" + name + "' is registered");
    return op;  // never done: the caller keeps waiting, as a loader with nothing to load would
  }
  pendingAsync_ = name;
  asyncOp_ = op;
  asyncStep_ = 0;
  staged_.reset();
  return op;
}

}  // namespace platform
