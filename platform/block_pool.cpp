#include "platform/block_pool.h"

#include "platform/address_sanitizer.h"

namespace platform {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = kLargestPooledBlock / kGrain;
constexpr std::size_t kChunkBytes = 16 << 10;
constexpr std::size_t kLeastBlocksPerChunk = 8;

struct FreeBlockLink {
  FreeBlockLink* next;
};

// Per thread, so that no list needs a lock; a block given back on another thread than the one
// that took it simply joins that thread's list.
thread_local FreeBlockLink* t_free[kClasses + 1] = {};

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

void Refill(std::size_t cls) {
  const std::size_t block = cls * kGrain;
  std::size_t count = kChunkBytes / block;
  if (count < kLeastBlocksPerChunk) count = kLeastBlocksPerChunk;
  // Aligned to a cache line, so that blocks of a multiple of 64 bytes each start one.
  auto* chunk = static_cast<unsigned char*>(::operator new(block * count, std::align_val_t{64}));
  for (std::size_t i = count; i-- > 0;) t_free[cls] = new (chunk + i * block) FreeBlockLink{t_free[cls]};
}

}  // namespace

void* AllocateBlock(std::size_t size) {
  const std::size_t cls = ClassOf(size == 0 ? 1 : size);
  if (kAddressSanitized || cls > kClasses) return ::operator new(size, std::align_val_t{64});
  if (!t_free[cls]) Refill(cls);
  FreeBlockLink* b = t_free[cls];
  t_free[cls] = b->next;
  return b;
}

void FreeBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t cls = ClassOf(size == 0 ? 1 : size);
  if (kAddressSanitized || cls > kClasses) {
    ::operator delete(block, std::align_val_t{64});
    return;
  }
  t_free[cls] = new (block) FreeBlockLink{t_free[cls]};
}

}  // namespace platform
