#pragma once
// Which OpenGL context is current, so that GPU objects made in one context are never deleted
// through another (or after theirs is gone, when the driver has already freed them).
#include <cstdint>

namespace platform {

/// Id of the live GL context, or 0 when there is none (headless runs, tests without a display).
uint64_t LiveGlContext();
/// True when GL calls may be made on this thread.
inline bool HasGlContext() { return LiveGlContext() != 0; }

namespace detail {
/// Called by Window when its context is made and when it is destroyed.
uint64_t BeginGlContext();
void EndGlContext();
}  // namespace detail

}  // namespace platform
