#pragma once
// Bullet's small allocations (broadphase proxies and tree nodes) served from size classes that keep
// freed blocks for reuse; larger ones go to the system heap. Bullet's broadphase frees a body's proxy and nodes when
// the body leaves the world and makes new ones when it comes back, which a tile does at every
// change of mode; with the blocks kept, that churn reaches the system heap only while a class
// grows, and a level can make its blocks ready when it starts.
//
// Bullet offers only a process-wide allocator hook, so this is process-wide too (as the task frame
// pool is); like the rest of the engine it is single-threaded. Kept blocks go back to the system
// when a world ends and none is in use: handed out again in the order they were freed, the blocks
// of an ended world scattered the next large world over memory and slowed its building by half.
#include <cstddef>

namespace platform {

struct BulletHeapStats {
  long long systemAllocations = 0;  ///< blocks taken from the system heap since the process began
  long long requests = 0;           ///< Bullet's allocation calls, served from kept blocks or not
};

/// Puts the kept-block allocator under Bullet; every physics world does this before it is made.
void InstallBulletHeap();
/// Makes `count` blocks ready for Bullet allocations of `bytes` each (as Bullet asks for them).
void ReserveBulletBlocks(std::size_t bytes, std::size_t count);
/// Gives the kept blocks back to the system when none is in use (a world has ended).
void TrimBulletHeap();
/// Free kept blocks of the class that serves `bytes`.
std::size_t FreeBulletBlocks(std::size_t bytes);
BulletHeapStats GetBulletHeapStats();
/// Called with the size of every block taken from the system heap (a benchmark names the sites).
void SetBulletHeapObserver(void (*observer)(std::size_t bytes));
/// Whether allocations of `a` and `b` bytes are served by one class (their reserves then add up).
bool SameBulletBlockClass(std::size_t a, std::size_t b);

}  // namespace platform
