/*
 * Builds and searches a scene's object tree, and steps its systems in the order they were first
 * requested.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"

namespace platform {

Scene::Scene(Runtime& runtime, std::string name, Kind kind)
    : runtime_(runtime), name_(std::move(name)), kind_(kind), live_(kind == Kind::Persistent) {}

Scene::~Scene() {
  // Objects go before the scene's systems: a component may still reach the physics world.
  roots_.clear();
  extensions_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  // A child joins its parent's scene, even when CreateObject is called on another one.
  auto object = std::make_unique<GameObject>(parent ? parent->scene() : *this, std::move(name));
  GameObject& ref = *object;
  if (parent) {
    ref.AttachTo(parent, std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  ref.activeInHierarchy_ = ref.activeSelf_ && ref.ParentActive();
  return ref;
}

GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->name() != head) continue;
    if (slash == std::string_view::npos) return root.get();
    // Root names may repeat, so a failed search below one root moves on to the next match. For
    // "A/B", the head is "A" and the rest "B".
    if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::FixedStep(float dt) {
  // Indexed, so a system added during a step does not break the loop.
  for (size_t i = 0; i < extensions_.size(); ++i) extensions_[i].system->FixedStep(dt);
}

}  // namespace platform
