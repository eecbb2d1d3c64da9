#pragma once
// The numberpath command line: a pure parse of argv into options, checked whole (the screen name
// included) before the game touches anything, or a one-line error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The name under which the screenshot mode shows the start-up screen (it is never opened by name).
inline constexpr std::string_view kStartupScreenName = "Startup";

struct CommandLineOptions {
  bool help = false;
  bool version = false;                // print the version and quit
  std::optional<std::string> culture;  // overrides the device's preferred locale
  std::optional<std::string> dataDir;  // overrides the platform's preferences folder
  std::string rhythm = "skip";         // skip | range | remainder
  bool fullscreen = false;
  int windowWidth = 0;                 // 0: the default window size
  int windowHeight = 0;
  std::optional<uint32_t> seed;
  std::string screenshot;              // empty: play in a window
  std::string screen = "MainMenu";     // the screen to show once the main menu has opened
  double after = 1.0;                  // screenshot mode: seconds of game time on that screen
  bool exitAfterFirstFrame = false;    // measuring: quit once the main menu has been presented
  double quitAfter = 0;                // measuring: quit after that many seconds of real time (0: never)
  bool verbose = false;                // information lines of the debug log on stderr too
  std::string renderer = "auto";       // auto | gpu | software
};

struct CommandLineResult {
  bool ok = false;
  CommandLineOptions options;
  std::string error;  // one line, without a trailing newline, when !ok
};

// Parses and checks the arguments after the program name. Never exits, throws, touches a file or
// global state.
CommandLineResult ParseCommandLine(const std::vector<std::string_view>& args);
// The same for main's argc/argv (argv[0] is the program name and is skipped).
CommandLineResult ParseCommandLine(int argc, const char* const* argv);
// Parses options that come one to an argument ("--seed=7"), as the browser page passes the
// parameters of its address: an option that the command line refuses is left out, its one-line
// error added to `skipped`, and the others are read as ParseCommandLine reads them.
CommandLineResult ParseEachOption(const std::vector<std::string_view>& args, std::vector<std::string>& skipped);
// The text that --help prints.
std::string CommandLineHelp();

// Parses a whole "WxH" with both sides in 1..16384; false otherwise.
bool ParseWindowSize(std::string_view text, int& width, int& height);
// Parses a whole non-negative decimal number ("2", "0.5", ".25", "3."); false otherwise.
bool ParseSeconds(std::string_view text, double& seconds);
// Parses a whole unsigned 32-bit decimal integer; false otherwise.
bool ParseSeed(std::string_view text, uint32_t& seed);

}  // namespace game
