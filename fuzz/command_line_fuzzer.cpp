// Any bytes as the arguments of numberpath (split at NUL bytes), through the whole check that runs
// before the game touches anything: it never crashes, answers either with options the game can
// start with (a screen it has among them) or with one line of error that holds no control byte,
// and the small parsers it is built from agree with a plain reading of their input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "screens/screen_names.h"

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The value of a digit string, or -1 when it passes `limit`.
long long DigitsValue(std::string_view s, long long limit) {
  long long v = 0;
  for (char c : s) {
    v = v * 10 + (c - '0');
    if (v > limit) return -1;
  }
  return v;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckSmallParsers(std::string_view text) {
  uint32_t seed = 0;
  const bool seedOk = game::ParseSeed(text, seed);
  const long long seedValue = AllDigits(text) ? DigitsValue(text, 4294967295LL) : -1;
  Check(seedOk == (seedValue >= 0));
  if (seedOk) Check(seed == static_cast<uint32_t>(seedValue));

  int w = -1, h = -1;
  if (game::ParseWindowSize(text, w, h)) {
    Check(w >= 1 && w <= 16384 && h >= 1 && h <= 16384);
    const size_t x = text.find('x');
    Check(x != std::string_view::npos);
    Check(AllDigits(text.substr(0, x)) && AllDigits(text.substr(x + 1)));
    Check(DigitsValue(text.substr(0, x), 16384) == w && DigitsValue(text.substr(x + 1), 16384) == h);
  }

  double seconds = -1;
  if (game::ParseSeconds(text, seconds)) {
    Check(seconds >= 0 && seconds < 1e10);
    for (char c : text) Check((c >= '0' && c <= '9') || c == '.');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> storage;
  size_t start = 0;
  while (start <= input.size() && storage.size() < 64) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    storage.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string_view> args(storage.begin(), storage.end());
  for (auto& a : args) CheckSmallParsers(a);

  const game::CommandLineResult result = game::ParseCommandLine(args);
  if (!result.ok) {
    // One line that names the program, and nothing else decided.
    Check(!result.error.empty());
    for (char c : result.error) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    Check(result.error.rfind("numberpath: ", 0) == 0);
  } else {
    const game::CommandLineOptions& o = result.options;
    Check(result.error.empty());
    Check(o.rhythm == "skip" || o.rhythm == "range" || o.rhythm == "remainder");
    Check((o.windowWidth == 0) == (o.windowHeight == 0));
    Check(o.windowWidth >= 0 && o.windowWidth <= 16384 && o.windowHeight >= 0 && o.windowHeight <= 16384);
    Check(o.after >= 0 && o.after <= 3600);
    bool known = o.screen == game::kStartupScreenName && !o.screenshot.empty();
    for (std::string_view name : game::kGameScreenNames) known = known || o.screen == name;
    Check(known);
    if (o.culture) Check(!o.culture->empty());
    if (o.dataDir) Check(!o.dataDir->empty());
    Check(!(o.exitAfterFirstFrame && !o.screenshot.empty()));
  }

  // The argc/argv form reads the same.
  std::vector<const char*> argv{"numberpath"};
  bool hasNul = false;
  for (auto& s : storage) {
    argv.push_back(s.c_str());
    hasNul = hasNul || s.find('\0') != std::string::npos;
  }
  if (!hasNul) {
    const game::CommandLineResult again = game::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    Check(again.ok == result.ok && again.error == result.error);
  }
  return 0;
}
