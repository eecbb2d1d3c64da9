#pragma once
// How the game meets the user's desktop: whether there is a display to open its window on, and the
// name under which the desktop matches its windows with its menu entry.

#include <string>
#include <string_view>

namespace platform::sdl {

// True when the comma-separated list of video drivers names `driver` (as SDL compares them,
// ignoring case and spaces around the names).
bool NamesVideoDriver(std::string_view list, std::string_view driver);

// Before SDL's video starts: why no window can be opened, or "". With no video driver named
// (SDL_VIDEODRIVER) and neither DISPLAY nor WAYLAND_DISPLAY set there is no display to look for.
std::string NoDisplayToOpen();
// After SDL's video has started: "" unless SDL fell back to its `offscreen` driver, which draws
// where nobody can see, without being asked for it by name.
std::string HiddenDisplayChosen();

// Windows opened from now on carry `desktopId` as their X11 class and Wayland application id, so
// that the desktop shows them under the menu entry's name and icon. Call before SDL's video
// starts; a class already set in the environment wins.
void NameWindowsAfter(const std::string& desktopId);

}  // namespace platform::sdl
