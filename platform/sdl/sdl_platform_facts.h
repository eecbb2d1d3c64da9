#pragma once
// What the SDL backend learns about the device: the culture from the preferred locales, the
// preferences folder.

#include <string>
#include <string_view>

namespace platform::sdl {

// "tr" + "TR" gives "tr-TR"; a language without a country stays alone ("tr"); an empty language
// gives "" (the caller falls back).
std::string CultureName(std::string_view language, std::string_view country);
// The first preferred locale as a culture name, or `fallback` when SDL knows none.
std::string PreferredCulture(const std::string& fallback = "en-US");
// The platform's preferences folder for the game (created by SDL), or "" when there is none.
std::string PreferencesFolder();

}  // namespace platform::sdl
