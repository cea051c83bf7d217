/*
 * Keeps a tree of scene nodes and tells their components when they become active or inactive.
 * SetActive first rewrites activeInHierarchy_ through the subtree, then walks it again to run the
 * callbacks, so a callback finds the flags below it already set. Callbacks may change the tree or
 * kill the object, so the walks go by index and activation rechecks its state after each step. A
 * parent, or the scene for a root, owns the node through a unique_ptr, and detaching and attaching
 * move that ownership.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ParentActive() const { return parent_ ? parent_->activeInHierarchy_ : scene_->live_; }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const bool now = active && ParentActive();
  // Under an inactive parent only activeSelf_ changes: now is false, equals the old flag, and no
  // callback runs.
  if (now == activeInHierarchy_) return;
  SetActiveInHierarchyFlags(now);
  if (now) {
    DeliverActivation();
  } else {
    DeliverDeactivation();
  }
}

void GameObject::SetActiveInHierarchyFlags(bool active) {
  activeInHierarchy_ = active;
  for (const auto& child : children_) child->SetActiveInHierarchyFlags(active && child->activeSelf_);
}

namespace {
// Awake once, then OnEnable; false when the call destroyed the component or its object.
bool ActivateComponent(Runtime& runtime, GameObject& object, Component& c) {
  if (!c.IsAlive()) return object.IsAlive();
  if (!c.awoken()) {
    // Marked before the call, so a nested activation from inside Awake cannot run it twice.
    c.MarkAwoken();
    c.Awake();
    if (!object.IsAlive()) return false;
    // Awake may have killed just the component or switched the object off. True means the object
    // still lives; DeliverActivation checks the active flag itself.
    if (!c.IsAlive() || !object.activeInHierarchy()) return true;
  }
  if (c.enabled() && !c.onEnableDelivered()) {
    // Set before OnEnable, so a SetActive(false) made inside it finds the flag and delivers the
    // matching OnDisable.
    c.MarkEnableDelivered(true);
    runtime.RegisterForUpdate(c);
    runtime.QueueStart(c);
    c.OnEnable();
  }
  return object.IsAlive();
}
}  // namespace

void GameObject::DeliverActivation() {
  Runtime& runtime = scene_->runtime();
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!activeInHierarchy_) return;
    if (!ActivateComponent(runtime, *this, *components_[i])) return;
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    if (child->activeInHierarchy_) child->DeliverActivation();
    if (!IsAlive() || !activeInHierarchy_) return;
  }
}

void GameObject::DeliverDeactivation() {
  Runtime& runtime = scene_->runtime();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    runtime.tasks().StopOwnedBy(&c);
    if (c.onEnableDelivered()) {
      c.MarkEnableDelivered(false);
      runtime.UnregisterFromUpdate(c);
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    // This also enters children that were inactive before; onEnableDelivered keeps them from
    // getting a second OnDisable.
    if (!child->activeInHierarchy_) child->DeliverDeactivation();
  }
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) ActivateComponent(scene_->runtime(), *this, c);
  return c;
}

GameObject* GameObject::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name_ != head) continue;
    if (slash == std::string_view::npos) return child.get();
    // A miss does not end the search: with two children named "a", the path "a/b" is found even if
    // only the second holds "b".
    if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  if (name_ == name) return const_cast<GameObject*>(this);
  for (const auto& child : children_)
    if (GameObject* found = child->FindDescendant(name)) return found;
  return nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& child : children_) child->SetSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == this) {
      // Ownership is taken out first, since erasing a filled entry would destroy this object.
      std::unique_ptr<GameObject> self = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  return nullptr;
}

void GameObject::AttachTo(GameObject* parent, std::unique_ptr<GameObject> self, int index) {
  parent_ = parent;
  SetSceneRecursive(parent->scene_);
  auto& list = parent->children_;
  if (index < 0 || index >= static_cast<int>(list.size())) {
    list.push_back(std::move(self));
  } else {
    list.insert(list.begin() + index, std::move(self));
  }
}

}  // namespace platform
