/*
 * Turns program arguments into checked options or a single error line. The vector form of
 * ParseCommandLine walks the arguments once, takes each value from after '=' or from the following
 * argument, and hands numbers to small parsers that write their outputs only on success. Rules
 * that join two options wait until the walk is over, so their order does not matter there. The
 * argc/argv form only builds the vector, while ParseEachOption repeats the whole parse with one
 * more argument each time to find the ones to leave out.
 */
#include "app/command_line.h"

#include <algorithm>

#include "platform/format.h"
#include "screens/screen_names.h"

namespace game {

namespace {

constexpr int kMaxWindowSide = 16384;
// Screenshots run the game at 60 steps a second; an hour of game time is more than any screen needs.
constexpr double kMaxAfterSeconds = 3600.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, no sign, no spaces; false on overflow past `limit`.
bool ParseUnsigned(std::string_view text, uint64_t limit, uint64_t& out) {
  // Without this, empty text would come out as 0, and "--seed=" would quietly mean seed 0.
  if (text.empty()) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Tested after each digit, so the value is within the limit before it is multiplied again; a
    // limit must leave room for ten times itself plus 9 in 64 bits. With limit 16384, "16385"
    // passes 1638, reaches 16385 and is refused.
    if (value > limit) return false;
  }
  out = value;
  return true;
}

// The value as the error shows it: quoted, on one line whatever it holds.
std::string Quoted(std::string_view text) { return "'" + platform::OneLine(text) + "'"; }

bool KnownScreen(std::string_view name) {
#ifndef NDEBUG
  // Application::Init registers the debug screens under the same NDEBUG condition; the two must
  // stay alike, or a name accepted here would have no screen.
  if (std::find(kDebugScreenNames.begin(), kDebugScreenNames.end(), name) != kDebugScreenNames.end()) return true;
#endif
  return std::find(kGameScreenNames.begin(), kGameScreenNames.end(), name) != kGameScreenNames.end();
}

// Checks the shape only, not whether such a culture exists: 1 to 64 ASCII letters, digits, '-' or
// '_'. "tr-TR" passes, "tr_TR.UTF-8" fails at the dot.
bool ValidCultureName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// Starts from a fresh result, so options read before the error are dropped and the caller gets
// defaults with ok false.
CommandLineResult Fail(std::string message) {
  CommandLineResult r;
  r.ok = false;
  r.error = "numberpath: " + std::move(message) + " (try --help)";
  return r;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  uint64_t w = 0, h = 0;
  if (!ParseUnsigned(text.substr(0, x), kMaxWindowSide, w)) return false;
  // The rest after the first 'x' must be digits to its end, so "1280x720x2" fails on "720x2". Both
  // sides are checked before either output is written.
  if (!ParseUnsigned(text.substr(x + 1), kMaxWindowSide, h)) return false;
  if (w == 0 || h == 0) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool ParseSeconds(std::string_view text, double& seconds) {
  size_t dot = text.find('.');
  // Without a dot the position is npos, and substr then takes the whole text.
  std::string_view whole = text.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  // Either side of the dot may be missing, as in ".25" or "3.", but a lone "." or empty text is no
  // number.
  if (whole.empty() && fraction.empty()) return false;
  // Bounded lengths keep the arithmetic exact enough and reject absurd inputs early.
  if (whole.size() > 9 || fraction.size() > 9) return false;
  uint64_t w = 0, f = 0;
  if (!whole.empty() && !ParseUnsigned(whole, UINT64_MAX / 10, w)) return false;
  if (!fraction.empty() && !ParseUnsigned(fraction, UINT64_MAX / 10, f)) return false;
  double scale = 1.0;
  // The scale counts the digits of the fraction, leading zeros included: "2.05" gives w = 2, f = 5
  // and scale = 100, hence 2.05 and not 2.5.
  for (size_t i = 0; i < fraction.size(); ++i) scale *= 10.0;
  seconds = static_cast<double>(w) + static_cast<double>(f) / scale;
  return true;
}

bool ParseSeed(std::string_view text, uint32_t& seed) {
  uint64_t v = 0;
  if (!ParseUnsigned(text, UINT32_MAX, v)) return false;
  seed = static_cast<uint32_t>(v);
  return true;
}

// A repeated option overwrites the earlier one, so "--seed=1 --seed=2" plays with seed 2. The
// first error ends the parse.
CommandLineResult ParseCommandLine(const std::vector<std::string_view>& args) {
  CommandLineResult result;
  CommandLineOptions& o = result.options;
  bool afterGiven = false;

  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      size_t eq = arg.find('=');
      // Only the first '=' splits, so "--data-dir=a=b" names the folder "a=b". An empty value
      // still counts as given, which keeps "--verbose=" apart from "--verbose".
      if (eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    }

    auto flag = [&](bool& target) -> bool {
      if (inlineValue) return false;
      target = true;
      return true;
    };
    // The option's value: after '=' or the next argument (which must not be another option).
    auto value = [&](std::string_view& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      std::string_view next = args[i + 1];
      // Only a double dash marks the next argument as an option. "--seed -5" therefore takes "-5"
      // as its value and fails as a bad number, and a folder whose name begins with "--" has to be
      // given after '='.
      if (next.size() >= 2 && next.substr(0, 2) == "--") return false;
      out = next;
      // Moves the outer loop past the value, which would otherwise be read again as an unexpected
      // argument.
      ++i;
      return true;
    };

    std::string_view v;
    if (name == "--help" || name == "-h") {
      // Help does not cut the parse short: a wrong argument later on still turns the whole result
      // into an error.
      if (!flag(o.help)) return Fail("--help takes no value");
    } else if (name == "--version") {
      if (!flag(o.version)) return Fail("--version takes no value");
    } else if (name == "--fullscreen") {
      if (!flag(o.fullscreen)) return Fail("--fullscreen takes no value");
    } else if (name == "--exit-after-first-frame") {
      if (!flag(o.exitAfterFirstFrame)) return Fail("--exit-after-first-frame takes no value");
    } else if (name == "--verbose") {
      if (!flag(o.verbose)) return Fail("--verbose takes no value");
    } else if (name == "--culture") {
      if (!value(v)) return Fail("--culture needs a value (a culture name such as tr-TR)");
      if (!ValidCultureName(v)) return Fail("bad value " + Quoted(v) + " for --culture (a name such as tr-TR or en-US)");
      o.culture = std::string(v);
    } else if (name == "--data-dir") {
      if (!value(v)) return Fail("--data-dir needs a value (a folder)");
      if (v.empty()) return Fail("bad value '' for --data-dir (a folder)");
      o.dataDir = std::string(v);
    } else if (name == "--rhythm") {
      if (!value(v)) return Fail("--rhythm needs a value (skip, range or remainder)");
      if (v != "skip" && v != "range" && v != "remainder")
        return Fail("bad value " + Quoted(v) + " for --rhythm (skip, range or remainder)");
      o.rhythm = std::string(v);
    } else if (name == "--renderer") {
      if (!value(v)) return Fail("--renderer needs a value (auto, gpu or software)");
      if (v != "auto" && v != "gpu" && v != "software")
        return Fail("bad value " + Quoted(v) + " for --renderer (auto, gpu or software)");
      o.renderer = std::string(v);
    } else if (name == "--window") {
      if (!value(v)) return Fail("--window needs a value (WIDTHxHEIGHT, such as 1280x720)");
      if (!ParseWindowSize(v, o.windowWidth, o.windowHeight))
        return Fail("bad value " + Quoted(v) + " for --window (WIDTHxHEIGHT, each 1 to 16384)");
    } else if (name == "--seed") {
      if (!value(v)) return Fail("--seed needs a value (a whole number)");
      uint32_t seed = 0;
      if (!ParseSeed(v, seed)) return Fail("bad value " + Quoted(v) + " for --seed (a whole number 0 to 4294967295)");
      o.seed = seed;
    } else if (name == "--screenshot") {
      if (!value(v)) return Fail("--screenshot needs a value (a PNG file to write)");
      // An empty file name is how the options say "play in a window", so accepting one here would
      // silently turn the screenshot off.
      if (v.empty()) return Fail("bad value '' for --screenshot (a PNG file to write)");
      o.screenshot = std::string(v);
    } else if (name == "--screen") {
      if (!value(v)) return Fail("--screen needs a value (a screen name such as MainMenu)");
      if (v.empty()) return Fail("bad value '' for --screen (a screen name such as MainMenu)");
      // The name is not looked up yet, because whether Startup is allowed depends on a
      // --screenshot that may come later.
      o.screen = std::string(v);
    } else if (name == "--after") {
      if (!value(v)) return Fail("--after needs a value (seconds of game time)");
      double seconds = 0;
      if (!ParseSeconds(v, seconds) || seconds > kMaxAfterSeconds)
        return Fail("bad value " + Quoted(v) + " for --after (seconds, 0 to 3600)");
      o.after = seconds;
      afterGiven = true;
    } else if (name == "--quit-after") {
      if (!value(v)) return Fail("--quit-after needs a value (seconds)");
      double seconds = 0;
      // Zero is refused because quitAfter = 0 stands for never quitting.
      if (!ParseSeconds(v, seconds) || seconds <= 0 || seconds > kMaxAfterSeconds)
        return Fail("bad value " + Quoted(v) + " for --quit-after (seconds, more than 0 up to 3600)");
      o.quitAfter = seconds;
    } else if (arg.size() >= 1 && arg[0] == '-') {
      return Fail("unknown option " + Quoted(name));
    } else {
      return Fail("unexpected argument " + Quoted(arg));
    }
  }

  // The default of 1 second cannot be told from a given "--after 1" by its value, hence the
  // separate afterGiven.
  if (afterGiven && o.screenshot.empty()) return Fail("--after needs --screenshot");
  if (o.exitAfterFirstFrame && !o.screenshot.empty())
    return Fail("--exit-after-first-frame and --screenshot exclude each other");
  // The start-up screen is never opened by name; only a screenshot may show it.
  if (!KnownScreen(o.screen) && !(o.screen == kStartupScreenName && !o.screenshot.empty()))
    return Fail("unknown screen " + Quoted(o.screen) + " for --screen (try MainMenu, or Startup with --screenshot)");
  result.ok = true;
  return result;
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  // A string_view cannot be built from a null pointer; a null entry becomes an empty argument,
  // which the parse refuses as unexpected.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return ParseCommandLine(args);
}

// Each argument must stand alone: "--seed" followed by "7" loses both, the first for want of a
// value and the second as unexpected.
CommandLineResult ParseEachOption(const std::vector<std::string_view>& args, std::vector<std::string>& skipped) {
  std::vector<std::string_view> accepted;
  for (std::string_view arg : args) {
    accepted.push_back(arg);
    // The trial includes the checks across options, so "--after=2" is kept only when
    // "--screenshot=..." was accepted before it. What is refused leaves the list again and cannot
    // spoil later trials.
    CommandLineResult trial = ParseCommandLine(accepted);
    if (!trial.ok) {
      accepted.pop_back();
      skipped.push_back(std::move(trial.error));
    }
  }
  return ParseCommandLine(accepted);
}

// Written by hand and not tied to the parser: a new option, default or range has to be changed in
// both.
std::string CommandLineHelp() {
  return
      "Usage: numberpath [options]\n"
      "Number Path (Sayi Yolu): an arithmetic game for young children.\n"
      "\n"
      "Options:\n"
      "  --culture NAME        language and region, e.g. tr-TR or en-US (default: the device's)\n"
      "  --data-dir DIR        folder of the settings file (default: the user's preferences folder)\n"
      "  --rhythm MODE         skip counting screen: skip (default), range or remainder\n"
      "  --fullscreen          start in full screen (F11 switches at any time)\n"
      "  --window WxH          window size in pixels, e.g. 1280x720\n"
      "  --seed N              seed of the random numbers (a whole number)\n"
      "  --renderer MODE       auto (default: the GPU unless there is none), gpu or software\n"
      "  --screenshot FILE     render without a display, write a PNG of the window size and quit\n"
      "  --screen NAME         the screen to open once the main menu is up (default MainMenu;\n"
      "                        with --screenshot, Startup shows the start-up screen)\n"
      "  --after SECONDS       with --screenshot: seconds of game time on that screen (default 1)\n"
      "  --help                show this text and quit\n"
      "  --version             print the version and quit\n"
      "\n"
      "For measuring and debugging:\n"
      "  --exit-after-first-frame  quit once the main menu has been presented\n"
      "  --quit-after SECONDS      quit after that many seconds\n"
      "  --verbose                 print the information lines of the debug log too\n";
}

}  // namespace game
