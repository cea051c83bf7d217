/*
 * Gathers the watched transforms that have moved, with the watch count and the listed flag stored
 * in each transform itself.
 */
#include "platform/core/MovedTransforms.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

MovedTransforms::~MovedTransforms() {
  // Whoever watched must have unwatched: a transform left pointing here would report into freed memory.
  PLATFORM_ASSERT(watched_ == 0);
}

void MovedTransforms::Watch(Transform& t) {
  PLATFORM_ASSERT(t.movedList_ == nullptr || t.movedList_ == this);
  if (t.watchCount_++ == 0) {
    t.movedList_ = this;
    ++watched_;
  }
}

void MovedTransforms::Unwatch(Transform& t) {
  PLATFORM_ASSERT(t.movedList_ == this && t.watchCount_ > 0);
  if (--t.watchCount_ == 0) Drop(t);
}

void MovedTransforms::Drop(Transform& t) {
  if (t.listed_) moved_.erase(std::find(moved_.begin(), moved_.end(), &t));
  t.listed_ = false;
  t.movedList_ = nullptr;
  t.watchCount_ = 0;
  --watched_;
}

void MovedTransforms::Report(Transform& t) {
  // The flag is not tested here, so the caller must do it or the transform would be listed twice.
  t.listed_ = true;
  moved_.push_back(&t);
}

void MovedTransforms::Clear() {
  // Without this reset, Drop would look for a transform no longer in moved_ and erase end().
  for (Transform* t : moved_) t->listed_ = false;
  moved_.clear();
}

}  // namespace platform
