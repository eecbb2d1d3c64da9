#pragma once
// Room for pixels that are written before anything reads them (a file read in, a picture
// rasterised): made without clearing it first, which for a backdrop is 8 MB written for nothing.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform::sdl {

// std::allocator, except that growing a vector leaves the new elements default-initialised
// (for words: as they come) instead of zeroed.
template <class T>
struct UnclearedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnclearedAllocator<U>;
  };
  UnclearedAllocator() = default;
  template <class U>
  UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

using PixelWords = std::vector<uint32_t, UnclearedAllocator<uint32_t>>;

}  // namespace platform::sdl
