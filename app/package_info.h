#pragma once
// What the build tells the game about itself: its version, the name of its menu entry, and where
// its pictures lie beside the executable. Each is set once, in cmake/packaging.cmake.

#if !defined(NUMBERPATH_VERSION) || !defined(NUMBERPATH_DESKTOP_ID) || !defined(NUMBERPATH_INSTALLED_ASSETS)
#error "cmake/packaging.cmake sets the game's version, desktop id and installed asset folder"
#endif

namespace game {

inline constexpr const char* kVersion = NUMBERPATH_VERSION;
// The menu entry's id, which its windows carry so that the desktop shows them under its icon.
inline constexpr const char* kDesktopId = NUMBERPATH_DESKTOP_ID;
// Where the pictures lie from the executable's folder: installed (<prefix>/bin beside
// <prefix>/share/numberpath), then in the build folder (<build>/app beside <build>/assets).
inline constexpr const char* kInstalledAssets = NUMBERPATH_INSTALLED_ASSETS;
inline constexpr const char* kBuildAssets = "../assets";

}  // namespace game
