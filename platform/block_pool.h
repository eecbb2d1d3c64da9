#pragma once
// Small blocks for what the game's frames make and drop all the time: tweens, routine frames and
// their states, the anchors that Refs watch, callbacks too big to keep in place. Each size class
// (multiples of 16 bytes, up to 1 KiB) keeps a free list of its own, per thread, filled a chunk
// at a time and never handed back: once a screen has run a little, starting a tween or a routine
// takes a block off a list instead of asking the heap. Larger blocks come from the heap. Under
// AddressSanitizer every block is its own allocation, so that misuse is caught where it happens.

#include <cstddef>
#include <new>

namespace platform {

inline constexpr std::size_t kLargestPooledBlock = 1024;

// A block of at least `size` bytes, aligned to 16 (to 64 when `size` is a multiple of 64).
void* AllocateBlock(std::size_t size);
// Gives back a block from AllocateBlock, with the size it was asked for.
void FreeBlock(void* block, std::size_t size) noexcept;

// The pool as a standard allocator (for std::allocate_shared and containers).
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}  // NOLINT: rebinding, as allocators do
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace platform
