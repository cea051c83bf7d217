#include "platform/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace platform {

namespace {
// Each block starts with a header naming its class, so that a free (which Bullet makes without a
// size) finds its list. 8 bytes suffice: Bullet aligns what it is given itself, and a smaller block
// keeps its tree nodes closer together (a 10,000-body tree walked every step feels the difference).
constexpr std::size_t kHeader = 8;
// Only small blocks are kept: the broadphase's proxies and tree nodes, which churn. Bodies, shapes
// and arrays go to the system heap as before.
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 16;  // 16 .. 256 bytes in steps of 16
constexpr uint32_t kUnpooled = 0xffffffffu;

struct FreeBlock {
  FreeBlock* next;
};
// Blocks of a class are carved from slabs, so that a class's blocks lie together (a tree's nodes
// walked every step) rather than among everything else the heap hands out.
struct Slab {
  Slab* next;
  std::size_t pad;  // keeps the blocks after it 16-byte aligned, as malloc's are
};
constexpr std::size_t kSlabBlocks = 64;
std::array<FreeBlock*, kClasses> gFree{};
std::array<std::size_t, kClasses> gFreeCount{};
Slab* gSlabs = nullptr;
std::size_t gInUse = 0;  // kept-class blocks handed out and not yet freed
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

bool AddSlab(std::size_t c, std::size_t blocks) {
  const std::size_t stride = kHeader + SizeOf(c);
  auto* slab = static_cast<Slab*>(FromSystem(sizeof(Slab) + stride * blocks));
  if (slab == nullptr) return false;
  slab->next = gSlabs;
  gSlabs = slab;
  // Pushed last to first, so that the class hands its blocks out in address order.
  auto* first = reinterpret_cast<std::byte*>(slab + 1);
  for (std::size_t i = blocks; i-- > 0;) {
    auto* block = reinterpret_cast<FreeBlock*>(first + i * stride);
    block->next = gFree[c];
    gFree[c] = block;
  }
  gFreeCount[c] += blocks;
  return true;
}

void* Allocate(std::size_t bytes) {
  ++gStats.requests;
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses) {
    void* block = FromSystem(bytes + kHeader);
    return block ? Carry(block, kUnpooled) : nullptr;
  }
  if (gFree[c] == nullptr && !AddSlab(c, kSlabBlocks)) return nullptr;
  FreeBlock* block = gFree[c];
  gFree[c] = block->next;
  --gFreeCount[c];
  ++gInUse;
  return Carry(block, static_cast<uint32_t>(c));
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
  --gInUse;
}
}  // namespace

void InstallBulletHeap() {
  if (gInstalled) return;
  gInstalled = true;
  btAlignedAllocSetCustom(Allocate, Free);
}

void ReserveBulletBlocks(std::size_t bytes, std::size_t count) {
  const std::size_t c = ClassOf(bytes);
  if (c >= kClasses || gFreeCount[c] >= count) return;
  AddSlab(c, count - gFreeCount[c]);
}

void TrimBulletHeap() {
  // Slabs go back whole, so only once no block of theirs is in use (no world holds any).
  if (gInUse != 0) return;
  while (Slab* slab = gSlabs) {
    gSlabs = slab->next;
    std::free(slab);
  }
  gFree.fill(nullptr);
  gFreeCount.fill(0);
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
