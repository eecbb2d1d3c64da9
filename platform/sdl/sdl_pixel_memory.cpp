#include "platform/sdl/sdl_pixel_memory.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/address_sanitizer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::sdl {

namespace {

constexpr size_t kLargePage = size_t{2} << 20;
#if defined(__linux__)
constexpr size_t kLargeBlock = kLargePage;  // from this size on a block is mapped on its own
#else
constexpr size_t kLargeBlock = SIZE_MAX;  // elsewhere every block comes from the heap
#endif
constexpr uint32_t kHeapMagic = 0x4E50484Du, kMappedMagic = 0x4E504D4Du;

// Just before every block: where it came from. 32 bytes keep the block 16-byte aligned.
struct Header {
  void* base;     // the start of the heap block or of the mapping
  size_t length;  // mapped blocks: the mapping's length
  size_t size;    // the size asked for
  uint32_t magic;
  uint32_t pad;
};
static_assert(sizeof(Header) == 32);

Header* HeaderOf(void* block) { return reinterpret_cast<Header*>(static_cast<unsigned char*>(block) - sizeof(Header)); }

void* MapBlock(size_t size) {
#if defined(__linux__)
  if (size > SIZE_MAX - sizeof(Header) - kLargePage) return nullptr;
  // Room to start the block on a large page, so that its whole pages are large ones.
  const size_t length = sizeof(Header) + size + kLargePage;
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  const uintptr_t block = (start + sizeof(Header) + kLargePage - 1) & ~(uintptr_t{kLargePage} - 1);
  // Only the large pages that lie wholly inside the block: the rest stays in small pages, and
  // nothing past the block is ever made resident.
  const uintptr_t end = (block + size) & ~(uintptr_t{kLargePage} - 1);
#if defined(MADV_HUGEPAGE)
  if (end > block) madvise(reinterpret_cast<void*>(block), end - block, MADV_HUGEPAGE);
#endif
  void* result = reinterpret_cast<void*>(block);
  *HeaderOf(result) = Header{base, length, size, kMappedMagic, 0};
  return result;
#else
  (void)size;
  return nullptr;
#endif
}

void* HeapBlock(size_t size) {
  if (size > SIZE_MAX - sizeof(Header)) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(sizeof(Header) + size));
  if (!raw) return nullptr;
  void* result = raw + sizeof(Header);
  *HeaderOf(result) = Header{raw, 0, size, kHeapMagic, 0};
  return result;
}

}  // namespace

namespace pixel_memory {

void* Allocate(size_t size) {
  if (size == 0) size = 1;
  if (size >= kLargeBlock)
    if (void* block = MapBlock(size)) return block;
  return HeapBlock(size);
}

void* AllocateZeroed(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  const size_t total = count * size;
  void* block = Allocate(total);
  // A fresh mapping is zero already.
  if (block && !IsMapped(block)) std::memset(block, 0, total == 0 ? 1 : total);
  return block;
}

void* Reallocate(void* block, size_t size) {
  if (!block) return Allocate(size);
  if (size == 0) size = 1;
  Header* header = HeaderOf(block);
  if (header->magic == kHeapMagic && size < kLargeBlock && size <= SIZE_MAX - sizeof(Header)) {
    auto* raw = static_cast<unsigned char*>(std::realloc(header->base, sizeof(Header) + size));
    if (!raw) return nullptr;
    void* result = raw + sizeof(Header);
    *HeaderOf(result) = Header{raw, 0, size, kHeapMagic, 0};
    return result;
  }
  void* moved = Allocate(size);
  if (!moved) return nullptr;
  std::memcpy(moved, block, header->size < size ? header->size : size);
  Free(block);
  return moved;
}

void Free(void* block) {
  if (!block) return;
  const Header header = *HeaderOf(block);
#if defined(__linux__)
  if (header.magic == kMappedMagic) {
    munmap(header.base, header.length);
    return;
  }
#endif
  std::free(header.base);
}

bool IsMapped(const void* block) { return block && HeaderOf(const_cast<void*>(block))->magic == kMappedMagic; }

}  // namespace pixel_memory

bool UseLargePagesForPixels() {
  if (kAddressSanitized) return true;
  return SDL_SetMemoryFunctions(pixel_memory::Allocate, pixel_memory::AllocateZeroed, pixel_memory::Reallocate,
                                pixel_memory::Free) == 0;
}

}  // namespace platform::sdl
