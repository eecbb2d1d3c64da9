/*
 * Tells whether SDL has a visible display to open a window on, and sets the name its windows
 * carry. NoDisplayToOpen looks at the hint and environment before video starts,
 * HiddenDisplayChosen at the driver SDL then took; both return an empty string when there is
 * nothing to report.
 */
#include "platform/sdl/sdl_desktop.h"

#include <SDL.h>

namespace platform::sdl {

namespace {

constexpr const char* kNoDisplay =
    "no display was found to open the game's window on (DISPLAY and WAYLAND_DISPLAY lead to none); "
    "--screenshot FILE draws a screen without one";

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (SDL_tolower(static_cast<unsigned char>(a[i])) != SDL_tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A variable set to an empty string counts as unset.
bool IsSet(const char* name) {
  const char* value = SDL_getenv(name);
  return value && *value;
}

}  // namespace

bool NamesVideoDriver(std::string_view list, std::string_view driver) {
  while (!list.empty()) {
    const size_t comma = list.find(',');
    // Names are compared whole: "x11, Offscreen" names offscreen, "off" does not. Without a comma,
    // substr takes the rest of the list.
    if (SameIgnoringCase(Trimmed(list.substr(0, comma)), driver)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

std::string NoDisplayToOpen() {
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if ((named && *named) || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) return {};
  return kNoDisplay;
}

std::string HiddenDisplayChosen() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current || !SameIgnoringCase(current, "offscreen")) return {};
  const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // An offscreen driver asked for by name is a choice, not a fallback, so it is not reported.
  if (named && NamesVideoDriver(named, "offscreen")) return {};
  return kNoDisplay;
}

void NameWindowsAfter(const std::string& desktopId) {
  // SDL 2 reads these from the environment, once, when its video starts.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopId.c_str(), 0);
  // The final 0 tells SDL_setenv not to overwrite an existing value.
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopId.c_str(), 0);
}

}  // namespace platform::sdl
