#pragma once
// The unit of behaviour on a scene object, called by the runtime at fixed moments.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>

#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace platform {

class Collider;
class GameObject;
class Input;
class Runtime;
class Scene;
class Time;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  /// Copies authored fields only; the copy starts a fresh lifecycle.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  Runtime& runtime() const;
  const Time& time() const;
  Input& input() const;

  bool enabled() const { return enabled_; }
  /// Switching a component calls OnEnable or OnDisable when its object is active.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the runtime calls them.
  /// Once, on creation in an active object, or at the first activation of an inactive one.
  virtual void Awake() {}
  /// On every activation (and when the component is enabled).
  virtual void OnEnable() {}
  /// Once, before the component's first Update.
  virtual void Start() {}
  /// Every frame while active and enabled.
  virtual void Update() {}
  /// From the fixed step, when `other` entered a trigger volume of this object.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  /// On every deactivation (and when disabled).
  virtual void OnDisable() {}
  /// Once, when destroyed after having been awoken.
  virtual void OnDestroy() {}

  /// Adds what this component wants in the headless runner's report under `state`.
  virtual void WriteReport(nlohmann::json& state) const { (void)state; }

  /// Runs `task` at once up to its first wait; it ends with its body, by its handle, or when this
  /// component's object is deactivated or destroyed. An inactive owner starts nothing.
  TaskHandle StartCoroutine(Task task);
  void StopAllCoroutines();

  virtual std::unique_ptr<Component> Clone() const = 0;
  /// On each component of a new copy once its fields and references are set, before it wakes (a
  /// copy made ahead by Runtime::ReserveCopies wakes much later): what depends on the fields alone,
  /// such as buffers sized by the settings, is made here rather than in play.
  virtual void OnCopied() {}
  /// What a copy takes from the base: whether the component is enabled.
  void CopyBaseSettings(const Component& other) { enabled_ = other.enabled_; }
  virtual bool HasUpdate() const = 0;

  // Lifecycle bookkeeping, kept by the runtime.
  bool awoken() const { return awoken_; }
  void MarkAwoken() { awoken_ = true; }
  bool onEnableDelivered() const { return onEnableDelivered_; }
  void MarkEnableDelivered(bool delivered) { onEnableDelivered_ = delivered; }
  bool started() const { return started_; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class TaskScheduler;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableDelivered_ = false;
  bool queuedForStart_ = false;
  int updateSlot_ = -1;
  int taskCount_ = 0;
};

template <class T>
class Fields;

/// A type that lists its own authored fields in `static void Describe(Fields<T>&)` (ComponentRegistry.h);
/// one that inherits a base's description only is not.
template <class T>
concept Describable = requires { static_cast<void (*)(Fields<T>&)>(&T::Describe); };
namespace detail {
template <class T>
void CopyDescribedFields(T& to, const T& from);  // defined in ComponentRegistry.h
}

/// Every concrete component derives from ComponentT<Self>, which gives it cloning. A described
/// component is copied through its description: a copy gets exactly the authored fields, and
/// run-time state (bodies, handlers, caches) starts afresh. Others are copied member by member.
template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    const Derived& self = static_cast<const Derived&>(*this);
    if constexpr (Describable<Derived>) {
      auto copy = std::make_unique<Derived>();
      copy->CopyBaseSettings(self);
      detail::CopyDescribedFields(*copy, self);
      return copy;
    } else {
      return std::make_unique<Derived>(self);
    }
  }
  bool HasUpdate() const override {
    // A class that declares Update itself has a member pointer of its own type.
    return !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
  }
};

}  // namespace platform
