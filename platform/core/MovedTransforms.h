#pragma once
// The transforms, of those watched, whose world pose changed: a layer that mirrors some transforms
// (physics bodies) walks this list instead of every transform it mirrors, so its cost follows
// what moves, not what stands.
#include <vector>

namespace platform {

class Transform;

class MovedTransforms {
 public:
  MovedTransforms() { moved_.reserve(256); }
  MovedTransforms(const MovedTransforms&) = delete;
  MovedTransforms& operator=(const MovedTransforms&) = delete;
  ~MovedTransforms();

  /// Lists `t` from now on whenever its world pose changes (its own move or an ancestor's). Counted:
  /// as many Unwatch calls end it. A transform reports to one list at a time.
  void Watch(Transform& t);
  void Unwatch(Transform& t);

  /// Watched transforms that changed since the last Clear, each once, in the order of their first change.
  const std::vector<Transform*>& moved() const { return moved_; }
  void Clear();

 private:
  friend class Transform;
  void Report(Transform& t);
  void Drop(Transform& t);  // a watched transform goes away

  std::vector<Transform*> moved_;
  int watched_ = 0;  // transforms with a count above zero
};

}  // namespace platform
