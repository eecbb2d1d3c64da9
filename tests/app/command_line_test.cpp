// The numberpath command line, parsed without running the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/screens.h"
#include "screens/screen_builders.h"
#include "screens/screen_names.h"

namespace {

// Hands argument lists straight to the parser and checks the options it fills in or the one-line
// error it returns, with no process or window involved. Parse takes the arguments without the
// program name; the argv form, which strips it, has a test of its own. ParseCommandLine refuses
// the whole line for one fault, while ParseEachOption drops the bad arguments and keeps the rest.
// The last test ties the screen names the check accepts to those the game registers, so the two
// lists cannot drift apart.
game::CommandLineResult Parse(std::vector<std::string_view> args) { return game::ParseCommandLine(args); }

TEST(CommandLine, NoArgumentsPlaysInAWindowWithTheDefaults) {
  auto r = Parse({});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.options.help);
  EXPECT_FALSE(r.options.culture.has_value());
  EXPECT_FALSE(r.options.dataDir.has_value());
  EXPECT_EQ(r.options.rhythm, "skip");
  EXPECT_FALSE(r.options.fullscreen);
  // 0 stands for "no --window given"; it cannot be confused with a request, since a size of 0 is
  // refused.
  EXPECT_EQ(r.options.windowWidth, 0);
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_TRUE(r.options.screenshot.empty());
  EXPECT_EQ(r.options.screen, "MainMenu");
  EXPECT_DOUBLE_EQ(r.options.after, 1.0);
}

TEST(CommandLine, EveryOptionIsReadWithItsValue) {
  auto r = Parse({"--culture", "tr-TR", "--data-dir", "/tmp/np", "--rhythm", "remainder", "--fullscreen",
                  "--window", "1280x720", "--seed", "4294967295", "--screenshot", "out.png", "--screen",
                  "Division", "--after", "2.5"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(*r.options.culture, "tr-TR");
  EXPECT_EQ(*r.options.dataDir, "/tmp/np");
  EXPECT_EQ(r.options.rhythm, "remainder");
  EXPECT_TRUE(r.options.fullscreen);
  EXPECT_EQ(r.options.windowWidth, 1280);
  EXPECT_EQ(r.options.windowHeight, 720);
  // 4294967295 is 2^32 - 1, the largest seed a uint32_t holds; the table of bad input has the next
  // number up.
  EXPECT_EQ(*r.options.seed, 4294967295u);
  EXPECT_EQ(r.options.screenshot, "out.png");
  EXPECT_EQ(r.options.screen, "Division");
  EXPECT_DOUBLE_EQ(r.options.after, 2.5);
}

TEST(CommandLine, ValuesMayFollowAnEqualsSign) {
  auto r = Parse({"--rhythm=range", "--window=800x600", "--screenshot=a.png", "--after=0"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.rhythm, "range");
  EXPECT_EQ(r.options.windowWidth, 800);
  EXPECT_EQ(r.options.windowHeight, 600);
  // Zero is a valid wait before a screenshot, though --quit-after refuses it.
  EXPECT_DOUBLE_EQ(r.options.after, 0.0);
}

TEST(CommandLine, HelpIsAskedFor) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);
  std::string help = game::CommandLineHelp();
  for (const char* option : {"--culture", "--data-dir", "--rhythm", "--fullscreen", "--window", "--seed",
                             "--screenshot", "--screen", "--after", "--help"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(CommandLine, VersionIsAskedForAndTakesNoValue) {
  EXPECT_TRUE(Parse({"--version"}).options.version);
  EXPECT_FALSE(Parse({}).options.version);
  // A value given to a plain switch is an error rather than ignored, just as with
  // --fullscreen=yes.
  auto bad = Parse({"--version=2"});
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("--version"), std::string::npos) << bad.error;
  EXPECT_NE(game::CommandLineHelp().find("--version"), std::string::npos);
}

struct BadInput {
  std::vector<std::string_view> args;
  const char* named;  // what the one-line error must name
};

void PrintTo(const BadInput& bad, std::ostream* os) {
  for (std::string_view a : bad.args) *os << a << ' ';
}

class CommandLineRejects : public testing::TestWithParam<BadInput> {};

// The error must both name the fault and hold no newline, since the game prints it as its single
// line on stderr.
TEST_P(CommandLineRejects, WithOneLineNamingTheFault) {
  auto r = Parse(GetParam().args);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(GetParam().named), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  EXPECT_FALSE(r.error.empty());
}

// The bad --after values come with --screenshot so that the value is what gets refused; the row
// with "--after 1" alone has a good value and fails for want of --screenshot. "--culture
// --fullscreen" shows that an option is not swallowed as the value before it, and "mainmenu" that
// screen names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    BadOptionsAndValues, CommandLineRejects,
    testing::Values(BadInput{{"--bogus"}, "--bogus"}, BadInput{{"-x"}, "-x"}, BadInput{{"stray"}, "stray"},
                    BadInput{{"--rhythm", "bogus"}, "--rhythm"}, BadInput{{"--rhythm"}, "--rhythm"},
                    BadInput{{"--window", "0x0"}, "--window"}, BadInput{{"--window", "800"}, "--window"},
                    BadInput{{"--window", "800x-6"}, "--window"}, BadInput{{"--window", "99999x10"}, "--window"},
                    BadInput{{"--window", "x600"}, "--window"},
                    BadInput{{"--screenshot", "a.png", "--after", "-1"}, "--after"},
                    BadInput{{"--screenshot", "a.png", "--after", "nan"}, "--after"},
                    BadInput{{"--screenshot", "a.png", "--after", "1e3"}, "--after"},
                    BadInput{{"--screenshot", "a.png", "--after", "."}, "--after"},
                    BadInput{{"--screenshot", "a.png", "--after", "99999"}, "--after"},
                    BadInput{{"--seed", "x"}, "--seed"}, BadInput{{"--seed", "-1"}, "--seed"},
                    BadInput{{"--seed", "4294967296"}, "--seed"}, BadInput{{"--seed"}, "--seed"},
                    BadInput{{"--culture"}, "--culture"}, BadInput{{"--culture", "tr TR"}, "--culture"},
                    BadInput{{"--culture", "--fullscreen"}, "--culture"}, BadInput{{"--data-dir"}, "--data-dir"},
                    BadInput{{"--screenshot"}, "--screenshot"}, BadInput{{"--quit-after", "0"}, "--quit-after"},
                    BadInput{{"--after", "1"}, "--after"}, BadInput{{"--fullscreen=yes"}, "--fullscreen"},
                    BadInput{{"--screenshot", "a.png", "--screen"}, "--screen"},
                    BadInput{{"--screen", "Bogus"}, "unknown screen 'Bogus'"},
                    BadInput{{"--screen", "Startup"}, "Startup with --screenshot"},
                    BadInput{{"--screen", "mainmenu"}, "'mainmenu'"}),
    [](const testing::TestParamInfo<BadInput>& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLine, NumbersParseOnlyWhenWhole) {
  double s = -1;
  EXPECT_TRUE(game::ParseSeconds("0.25", s));
  EXPECT_DOUBLE_EQ(s, 0.25);
  EXPECT_TRUE(game::ParseSeconds(".5", s));
  EXPECT_DOUBLE_EQ(s, 0.5);
  EXPECT_TRUE(game::ParseSeconds("3.", s));
  EXPECT_DOUBLE_EQ(s, 3.0);
  // Only digits and at most one point pass, with a digit on at least one side of it. Signs,
  // spaces, hexadecimal and "inf", which strtod would take, are refused.
  for (const char* bad : {"", ".", "+1", "1.2.3", " 1", "1 ", "0x10", "inf"}) EXPECT_FALSE(game::ParseSeconds(bad, s)) << bad;
  uint32_t seed = 0;
  EXPECT_TRUE(game::ParseSeed("0", seed));
  EXPECT_EQ(seed, 0u);
  // The last value has twenty digits and exceeds even 64 bits (18446744073709551615), so the
  // overflow has to be noticed while parsing and must not wrap round to a small seed.
  for (const char* bad : {"", "+3", "3a", "99999999999999999999"}) EXPECT_FALSE(game::ParseSeed(bad, seed)) << bad;
  int w = 0, h = 0;
  EXPECT_TRUE(game::ParseWindowSize("1x1", w, h));
  // 16384 is the largest side accepted and 1 the smallest; 16385 and 0 are in the list of bad
  // sizes below.
  EXPECT_TRUE(game::ParseWindowSize("16384x16384", w, h));
  // The separator is a lowercase x, so "10X10" fails, and anything left after the height, as in
  // "1x1x1", fails too.
  for (const char* bad : {"", "x", "1x", "1x0", "16385x10", "10X10", "1x1x1", "ax b"})
    EXPECT_FALSE(game::ParseWindowSize(bad, w, h)) << bad;
}

TEST(CommandLine, ArgvSkipsTheProgramName) {
  const char* argv[] = {"numberpath", "--seed", "7"};
  // The count includes the program name, as in main, so two arguments are parsed here.
  auto r = game::ParseCommandLine(3, argv);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(*r.options.seed, 7u);
}

// The browser page hands over its address's parameters one to an argument; a bad one costs only itself.
struct EachOptionCase {
  const char* name;
  std::vector<std::string_view> args;
  std::vector<std::string> skippedContain;  // one entry per skipped option, in order
  uint32_t seed;                            // 0: none read
  std::string rhythm;
  std::string culture;                      // "": none read
};

class EachOption : public ::testing::TestWithParam<EachOptionCase> {};

TEST_P(EachOption, KeepsTheGoodOnesAndNamesEachBadOne) {
  const EachOptionCase& c = GetParam();
  std::vector<std::string> skipped;
  game::CommandLineResult r = game::ParseEachOption(c.args, skipped);
  // The result stays ok even when options were skipped; the list of skipped ones is where the
  // faults are reported.
  ASSERT_TRUE(r.ok) << r.error;
  // Has to stop the test on a mismatch, because the loop below indexes both lists by the same i.
  ASSERT_EQ(skipped.size(), c.skippedContain.size());
  for (size_t i = 0; i < skipped.size(); ++i) {
    EXPECT_NE(skipped[i].find(c.skippedContain[i]), std::string::npos) << skipped[i];
    EXPECT_EQ(skipped[i].find('\n'), std::string::npos);
  }
  EXPECT_EQ(r.options.seed.value_or(0), c.seed);
  EXPECT_EQ(r.options.rhythm, c.rhythm);
  EXPECT_EQ(r.options.culture.value_or(""), c.culture);
}

// In the overflow row the bad seed is dropped and the later --seed=3 still counts. In
// "AValueApart" the arguments are taken one by one, so "--seed" lacks its value and "5" stands
// alone: one slip gives two entries. A skipped rhythm leaves the default, "skip".
INSTANTIATE_TEST_SUITE_P(
    Page, EachOption,
    ::testing::Values(
        EachOptionCase{"AllGood", {"--culture=tr-TR", "--seed=7", "--rhythm=range"}, {}, 7, "range", "tr-TR"},
        EachOptionCase{"ABadSeed", {"--seed=seven", "--rhythm=range"}, {"'seven' for --seed"}, 0, "range", ""},
        EachOptionCase{"TwoBadValues", {"--seed=1", "--rhythm=fast", "--culture=tr TR"},
                       {"'fast' for --rhythm", "for --culture"}, 1, "skip", ""},
        EachOptionCase{"AnUnknownOptionAndAnOverflow", {"--colour=red", "--seed=99999999999", "--seed=3"}, {"'--colour'", "for --seed"}, 3, "skip", ""},
        EachOptionCase{"AValueApart", {"--seed", "5"}, {"--seed needs a value", "unexpected argument '5'"}, 0, "skip", ""},
        EachOptionCase{"None", {}, {}, 0, "skip", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever a value holds, the error stays one line a terminal shows as it is: control bytes are
// written as escapes, not obeyed.
TEST(CommandLine, ValuesInErrorsAreEscapedOntoOneLine) {
  // The backslash row matters as much as the control bytes: a backslash in the value is doubled,
  // so that escaped text cannot be mistaken for a value that held those characters itself.
  const struct {
    std::vector<std::string_view> args;
    const char* shown;
  } cases[] = {
      {{"--screen", "Bo\ngus"}, "'Bo\\ngus'"},
      {{"--rhythm", "\x1b[2J"}, "'\\x1b[2J'"},
      {{"--culture", "tr\r\tTR"}, "'tr\\r\\tTR'"},
      {{"--window", "8\\0x6"}, "'8\\\\0x6'"},
      {{"--bogus\x7f"}, "'--bogus\\x7f'"},
  };
  for (const auto& c : cases) {
    const auto r = Parse(c.args);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.shown), std::string::npos) << r.error;
    // The cast is needed where char is signed: a byte of 0x80 or more would be negative there and
    // fail the comparison with 0x20.
    for (char ch : r.error) EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7f) << r.error;
  }
}

// The check knows exactly the screens the game registers, before any world exists.
TEST(CommandLine, EveryScreenTheGameRegistersIsKnownToTheCheckAndNoOther) {
  platform::ScreenRegistry registry;
  game::RegisterGameScreens(registry, {});
  std::vector<std::string> known(game::kGameScreenNames.begin(), game::kGameScreenNames.end());
  // Names() is compared as it comes, so it has to return the names sorted; the constant list may
  // be in another order.
  std::sort(known.begin(), known.end());
  EXPECT_EQ(registry.Names(), known);
  for (const std::string& name : known) EXPECT_TRUE(Parse({"--screen", name}).ok) << name;
  // Startup is accepted with --screenshot but refused without it, so it cannot be in
  // kGameScreenNames: the loop above would fail on it.
  EXPECT_TRUE(Parse({"--screenshot", "a.png", "--screen", "Startup"}).ok);
}

}  // namespace
