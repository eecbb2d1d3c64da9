// The glyphs of a size of the font kept on disk: they come back as written; a file whose glyph
// does not add up is refused whole, however far out of range its numbers are.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/glyph_file.h"
#include "tests/app/file_bytes.h"

namespace {

using platform::sdl::StoredGlyph;
using platform::sdl::StoredGlyphs;

StoredGlyphs Two() {
  StoredGlyphs glyphs;
  glyphs.pixelSize = 30;
  glyphs.bold = true;
  glyphs.ascent = 28;
  glyphs.descent = 7;
  StoredGlyph a;
  a.minX = 0, a.maxX = 3, a.minY = 0, a.maxY = 2, a.advance = 17, a.w = 5, a.h = 4;
  for (int i = 0; i < 20; ++i) a.alpha.push_back(static_cast<uint8_t>(i * 12));
  glyphs.glyphs[U'A'] = a;
  StoredGlyph space;
  space.advance = 8;
  glyphs.glyphs[U' '] = space;
  return glyphs;
}

TEST(GlyphFile, GlyphsComeBackAsWrittenAndOneThatDoesNotAddUpIsRefused) {
  const StoredGlyphs written = Two();
  const std::vector<unsigned char> bytes =
      testing_files::WrittenBytes([&](std::FILE* f) { return platform::sdl::WriteGlyphs(f, written); });
  ASSERT_FALSE(bytes.empty());
  StoredGlyphs back;
  ASSERT_TRUE(testing_files::ReadFromBytes(bytes, [&](std::FILE* f) { return platform::sdl::ReadGlyphs(f, 30, true, back); }));
  ASSERT_EQ(back.glyphs.size(), 2u);
  EXPECT_EQ(back.glyphs[U'A'].alpha, written.glyphs.at(U'A').alpha);
  EXPECT_EQ(back.glyphs[U' '].advance, 8);

  // The records follow a header of six numbers, ten numbers each: the space (U+0020) comes
  // first, then the A, whose minX is the third number of its record.
  const size_t minXOfA = 6 * 4 + 10 * 4 + 2 * 4;
  struct Broken {
    const char* what;
    int32_t minX;
  };
  for (const Broken& b : {Broken{"a box one pixel off", 1}, Broken{"the lowest number there is", INT_MIN}}) {
    SCOPED_TRACE(b.what);
    std::vector<unsigned char> patched = bytes;
    std::memcpy(patched.data() + minXOfA, &b.minX, sizeof b.minX);
    StoredGlyphs refused;
    EXPECT_FALSE(testing_files::ReadFromBytes(patched, [&](std::FILE* f) { return platform::sdl::ReadGlyphs(f, 30, true, refused); }));
    EXPECT_TRUE(refused.glyphs.empty());
  }
  StoredGlyphs otherSize;
  EXPECT_FALSE(testing_files::ReadFromBytes(bytes, [&](std::FILE* f) { return platform::sdl::ReadGlyphs(f, 31, true, otherSize); }));
}

}  // namespace
