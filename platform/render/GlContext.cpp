/*
 * Hands out a new id per context, counting from 1 because 0 means none is live.
 */
#include "platform/render/GlContext.h"

namespace platform {
namespace {
uint64_t gLive = 0;
uint64_t gNext = 1;
}  // namespace

uint64_t LiveGlContext() { return gLive; }

namespace detail {
uint64_t BeginGlContext() { return gLive = gNext++; }
void EndGlContext() { gLive = 0; }
}  // namespace detail

}  // namespace platform
