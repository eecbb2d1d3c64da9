// The allocation functions SDL is given: large blocks mapped on their own, on large-page
// boundaries and zeroed; small ones from the heap; a block keeps its bytes across a reallocation
// from one kind to the other; sizes that overflow fail instead of wrapping round.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/sdl/sdl_pixel_memory.h"

namespace {

namespace memory = platform::sdl::pixel_memory;

#if defined(__linux__)
TEST(PixelMemory, AWindowSizedSurfaceIsMappedOnALargePageAndComesZeroed) {
  const size_t bytes = size_t{1920} * 1080 * 4;
  auto* block = static_cast<unsigned char*>(memory::AllocateZeroed(1920 * 1080, 4));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(memory::IsMapped(block));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t{2} << 20), 0u);
  size_t nonZero = 0;
  for (size_t i = 0; i < bytes; i += 4093) nonZero += block[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  EXPECT_EQ(block[bytes - 1], 0);
  std::memset(block, 0xAB, bytes);  // all of it is ours to write
  memory::Free(block);
}
#endif

TEST(PixelMemory, SmallBlocksComeFromTheHeapAlignedAndZeroedWhenAsked) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{24}, size_t{4096}, size_t{1} << 20}) {
    SCOPED_TRACE(size);
    auto* block = static_cast<unsigned char*>(memory::AllocateZeroed(1, size));
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(memory::IsMapped(block));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    for (size_t i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << i;
    memory::Free(block);
  }
  memory::Free(nullptr);  // as free(nullptr): nothing
}

TEST(PixelMemory, ABlockKeepsItsBytesWhenItGrowsLargeAndShrinksAgain) {
  auto* block = static_cast<unsigned char*>(memory::Reallocate(nullptr, 1000));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 1000; ++i) block[i] = static_cast<unsigned char>(i * 7);
  block = static_cast<unsigned char*>(memory::Reallocate(block, size_t{3} << 20));
  ASSERT_NE(block, nullptr);
#if defined(__linux__)
  EXPECT_TRUE(memory::IsMapped(block));
#endif
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
  block[(size_t{3} << 20) - 1] = 1;
  block = static_cast<unsigned char*>(memory::Reallocate(block, 500));
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(memory::IsMapped(block));
  for (int i = 0; i < 500; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
  memory::Free(block);
}

TEST(PixelMemory, SizesThatOverflowFailRatherThanWrapRound) {
  EXPECT_EQ(memory::AllocateZeroed(SIZE_MAX / 2, 4), nullptr);
  EXPECT_EQ(memory::Allocate(SIZE_MAX - 8), nullptr);
  void* small = memory::Allocate(16);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(memory::Reallocate(small, SIZE_MAX - 8), nullptr);
  memory::Free(small);  // a failed reallocation leaves the block as it was
}

}  // namespace
