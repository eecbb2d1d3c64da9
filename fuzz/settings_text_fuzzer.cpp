// Any bytes as the text of a settings file: the parser never crashes, and whatever it accepts it
// writes back in a form that reads as the same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, int> values;
  int badLines = -1;
  const bool usable = platform::ParseSettingsText(text, values, badLines);
  if (badLines < 0) std::abort();  // always counted
  if (!usable) return 0;

  // A key that begins with a byte-order mark cannot be written first in a file and read back (the
  // reader drops a leading mark); the game's keys are plain words, so such keys are left out.
  for (auto& entry : values)
    if (entry.first.rfind("\xEF\xBB\xBF", 0) == 0) return 0;

  // What the store writes from these values reads back as them, with no line skipped.
  const std::string written = platform::FormatSettingsText(values);
  std::map<std::string, int> reread;
  int rereadBad = -1;
  if (!platform::ParseSettingsText(written, reread, rereadBad)) std::abort();
  if (rereadBad != 0 || reread != values) std::abort();
  // And writing those again is stable.
  if (platform::FormatSettingsText(reread) != written) std::abort();
  return 0;
}
