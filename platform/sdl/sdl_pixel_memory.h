#pragma once
// Memory for SDL. The window's surface and a full-screen picture are megabytes each, and touched
// at once: in pages of 4 KB that is two thousand page faults per buffer, the largest single cost
// of opening the game. Blocks that size are mapped on their own and, where the system offers it,
// in 2 MB pages, so the same bytes cost a handful of faults. Smaller blocks come from the heap.

#include <cstddef>

namespace platform::sdl {

// Hands SDL these allocation functions. Call before any other SDL function (SDL_free must see
// only blocks of its own allocator); does nothing in builds checked by AddressSanitizer, so that
// it still sees SDL's buffers. False if SDL refused.
bool UseLargePagesForPixels();

// The allocation functions themselves, as SDL gets them (malloc, calloc, realloc and free).
namespace pixel_memory {
void* Allocate(size_t size);
void* AllocateZeroed(size_t count, size_t size);
void* Reallocate(void* block, size_t size);
void Free(void* block);
// Whether the block was mapped on its own (a large one) rather than taken from the heap.
bool IsMapped(const void* block);
}  // namespace pixel_memory

}  // namespace platform::sdl
