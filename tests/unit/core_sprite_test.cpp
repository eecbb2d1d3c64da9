// Pictures read their natural size and slice borders from their own SVG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sprite.h"

namespace {

// The asset directory is shared by the whole process, so each test points it at a fresh temporary
// folder and puts the earlier one back afterwards. The tests use different picture names, because
// a found entry outlives its file.
class Sprites : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/np_sprites_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    previous = platform::AssetDirectory();
    platform::SetAssetDirectory(dir);
  }
  void TearDown() override {
    platform::SetAssetDirectory(previous);
    std::filesystem::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // lookup reads it.
  void Svg(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name + ".svg") << text; }
  std::string dir;
  std::string previous;
};

// The last two viewBox numbers are the size, and data-slice runs left, bottom, right, top, so 20
// is the bottom border and 24 the top.
TEST_F(Sprites, TheViewBoxGivesTheSizeAndDataSliceTheBorders) {
  Svg("panel_test", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"\n"
                    "     viewBox=\"0 0 240 120.5\" data-slice=\"30 20 30 24\"><rect width=\"240\"/></svg>");
  const platform::Sprite* s = platform::FindSprite("panel_test");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, platform::Vec2(240, 120.5f));
  EXPECT_EQ(s->border.left, 30);
  EXPECT_EQ(s->border.bottom, 20);
  EXPECT_EQ(s->border.right, 30);
  EXPECT_EQ(s->border.top, 24);
  EXPECT_EQ(s->path, dir + "/panel_test.svg");
  // Read once: the same stable entry afterwards, even if the file goes.
  std::filesystem::remove(dir + "/panel_test.svg");
  EXPECT_EQ(platform::FindSprite("panel_test"), s);
}

TEST_F(Sprites, WidthAndHeightStandInForAMissingViewBoxAndNoSliceMeansNoBorders) {
  Svg("plain_test", "<svg width='64' height='32' xmlns='http://www.w3.org/2000/svg'></svg>");
  const platform::Sprite* s = platform::FindSprite("plain_test");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size, platform::Vec2(64, 32));
  EXPECT_EQ(s->border.left + s->border.right + s->border.top + s->border.bottom, 0);
}

TEST_F(Sprites, AMissingOrBrokenPictureIsNullAndARegisteredOneKeepsItsEntry) {
  EXPECT_EQ(platform::FindSprite("no_such_picture"), nullptr);
  Svg("broken_test", "this is not an svg");
  EXPECT_EQ(platform::FindSprite("broken_test"), nullptr);
  const platform::Sprite* made = platform::RegisterSprite("made_test", {10, 20});
  EXPECT_EQ(platform::FindSprite("made_test"), made);
  // Registering a name again updates the existing entry in place, so pointers handed out earlier
  // stay valid and see the new size, here 30 by 40.
  EXPECT_EQ(platform::RegisterSprite("made_test", {30, 40}, {1, 2, 3, 4}), made);
  EXPECT_EQ(made->size, platform::Vec2(30, 40));
}

// This runs without the fixture, so it looks in the directory the process already had and depends
// on the other tests restoring it.
TEST(SpriteCatalogue, TheGamesPicturesAreFoundInTheBuildsAssetFolder) {
  const platform::Sprite* s = platform::FindSprite("button_exit");
  ASSERT_NE(s, nullptr) << "looked in " << platform::AssetDirectory();
  EXPECT_GT(s->size.x, 0);
  EXPECT_GT(s->size.y, 0);
}

}  // namespace
