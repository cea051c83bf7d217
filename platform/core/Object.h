#pragma once
// Identity shared by scene objects and components, and the checked reference to them.
#include <cstddef>
#include <memory>

namespace platform {

/// Base of everything a checked reference can point at. Destroying the object (or copying it)
/// never lets an old reference reach the new memory: each instance has its own life token.
class Object;

namespace detail {
/// While a template is being copied, every copied reference reports itself here so that
/// references into the copied tree can be pointed at the copy afterwards.
struct CopyContext {
  virtual void Note(void* ref, const Object* target, void (*rebind)(void* ref, Object* target)) = 0;
};
/// The copy in progress, or none. Game code runs on one thread, so one slot serves.
inline CopyContext*& CurrentCopyContext() {
  static CopyContext* slot = nullptr;
  return slot;
}
}  // namespace detail

class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  Object(const Object&) : life_(std::make_shared<char>(0)) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  /// False once the object has been destroyed, even while its memory still waits to be freed.
  bool IsAlive() const { return life_ != nullptr; }
  const std::shared_ptr<char>& LifeToken() const { return life_; }

 protected:
  /// Ends every reference to this object at once; the memory may live on until the frame's end.
  void Kill() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

/// A reference that compares equal to none once its target has been destroyed, so a stale
/// `Instance` or list entry never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target != nullptr) life_ = target->LifeToken();
  }
  Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) {
    if (ptr_ != nullptr)
      if (detail::CopyContext* copy = detail::CurrentCopyContext()) copy->Note(this, static_cast<const Object*>(ptr_), &Ref::Rebind);
  }
  Ref& operator=(const Ref& other) = default;
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  /// The raw target even when dead; only for remapping copies of templates.
  T* UncheckedPointer() const { return ptr_; }

 private:
  static void Rebind(void* ref, Object* target) { *static_cast<Ref*>(ref) = Ref(dynamic_cast<T*>(target)); }

 public:
 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace platform
