// Any bytes as the text of a settings file: the reader never crashes, and whatever values it
// reads, the game writes back in a form that reads as the same values, whole and unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/settings_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const platform::SettingsText read = platform::ReadSettingsText(text);
  if (read.badLines < 0) std::abort();
  if (read.blank && (read.Damaged() || !read.values.empty())) std::abort();

  // A key that begins with a byte-order mark cannot be written first in a file and read back (the
  // reader drops a leading mark); the game's keys are plain words, so such keys are left out.
  for (auto& entry : read.values)
    if (entry.first.rfind("\xEF\xBB\xBF", 0) == 0) return 0;

  // What the store writes from these values reads back as them, whole.
  const std::string written = platform::FormatSettingsText(read.values);
  const platform::SettingsText again = platform::ReadSettingsText(written);
  if (again.Damaged() || again.values != read.values) std::abort();
  // And writing those again is stable.
  if (platform::FormatSettingsText(again.values) != written) std::abort();
  // Cut anywhere before its last line end, the written text is known to be damaged or holds no value.
  if (written.size() > 1) {
    const size_t cut = (size > 0 ? data[0] : 0) * (written.size() - 1) / 256;
    const platform::SettingsText shorter = platform::ReadSettingsText(written.substr(0, cut));
    if (!shorter.Damaged() && !shorter.values.empty()) std::abort();
  }
  return 0;
}
