#include "platform/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {
// Each block starts with a header naming its class, so that a free (which Bullet makes without a
// size) finds its list. 16 bytes keep the payload as aligned as malloc's.
constexpr std::size_t kHeader = 16;
// Only small blocks are kept: the broadphase's proxies and tree nodes, which churn. Bodies, shapes
// and arrays go to the system heap as before.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 16;  // 16 .. 256 bytes in steps of 16
constexpr uint32_t kUnpooled = 0xffffffffu;

struct FreeBlock {
  FreeBlock* next;
};
std::array<FreeBlock*, kClasses> gFree{};
std::array<std::size_t, kClasses> gFreeCount{};
BulletHeapStats gStats;
void (*gObserver)(std::size_t) = nullptr;

void* FromSystem(std::size_t bytes) {
  ++gStats.systemAllocations;
  if (gObserver != nullptr) gObserver(bytes);
  return std::malloc(bytes);
}
bool gInstalled = false;

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

std::size_t SizeOf(std::size_t c) { return (c + 1) * kGranule; }

void* Carry(void* block, uint32_t c) {
  *static_cast<uint32_t*>(block) = c;
  return static_cast<std::byte*>(block) + kHeader;
}

void* Allocate(std::size_t bytes) {
  ++gStats.requests;
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) {
    void* block = FromSystem(bytes + kHeader);
    return block ? Carry(block, kUnpooled) : nullptr;
  }
  if (FreeBlock* block = gFree[c]) {
    gFree[c] = block->next;
    --gFreeCount[c];
    return Carry(block, static_cast<uint32_t>(c));
  }
  void* block = FromSystem(SizeOf(c) + kHeader);
  return block ? Carry(block, static_cast<uint32_t>(c)) : nullptr;
}

void Free(void* p) {
  if (p == nullptr) return;
  void* block = static_cast<std::byte*>(p) - kHeader;
  const uint32_t c = *static_cast<uint32_t*>(block);
  if (c == kUnpooled) {
    std::free(block);
    return;
  }
  auto* free = static_cast<FreeBlock*>(block);
  free->next = gFree[c];
  gFree[c] = free;
  ++gFreeCount[c];
}
}  // namespace

void InstallBulletHeap() {
  if (gInstalled) return;
  gInstalled = true;
  btAlignedAllocSetCustom(Allocate, Free);
}

void ReserveBulletBlocks(std::size_t bytes, std::size_t count) {
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) return;
  while (gFreeCount[c] < count) {
    void* block = FromSystem(SizeOf(c) + kHeader);
    if (block == nullptr) return;
    auto* free = static_cast<FreeBlock*>(block);
    free->next = gFree[c];
    gFree[c] = free;
    ++gFreeCount[c];
  }
}

void TrimBulletHeap() {
  for (std::size_t c = 0; c < kClasses; ++c) {
    while (FreeBlock* block = gFree[c]) {
      gFree[c] = block->next;
      std::free(block);
    }
    gFreeCount[c] = 0;
  }
}

std::size_t FreeBulletBlocks(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  return c < kClasses ? gFreeCount[c] : 0;
}

BulletHeapStats GetBulletHeapStats() { return gStats; }

void SetBulletHeapObserver(void (*observer)(std::size_t bytes)) { gObserver = observer; }

bool SameBulletBlockClass(std::size_t a, std::size_t b) { return ClassOf(a) == ClassOf(b); }

namespace {
// Before main, so that no block Bullet frees was taken from another allocator (a free reads the
// block's header). Every world also asks for it, which keeps this file in the link.
const bool kInstalledAtStart = [] {
  InstallBulletHeap();
  return true;
}();
}  // namespace

}  // namespace platform
