/*
 * Copies what SDL reports into strings of the game's own and frees SDL's memory, with a fallback
 * or "" when SDL returns null.
 */
#include "platform/sdl/sdl_platform_facts.h"

#include <SDL.h>

namespace platform::sdl {

std::string CultureName(std::string_view language, std::string_view country) {
  if (language.empty()) return {};
  std::string name(language);
  if (!country.empty()) {
    name += '-';
    name += country;
  }
  return name;
}

std::string PreferredCulture(const std::string& fallback) {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return fallback;
  std::string name;
  // The list ends at an entry whose language is null.
  for (SDL_Locale* l = locales; l->language; ++l) {
    name = CultureName(l->language, l->country ? l->country : "");
    if (!name.empty()) break;
  }
  // One call frees the array and its strings together.
  SDL_free(locales);
  return name.empty() ? fallback : name;
}

std::string PreferencesFolder() {
  char* path = SDL_GetPrefPath("NumberPath", "NumberPath");
  if (!path) return {};
  std::string folder = path;
  SDL_free(path);
  return folder;
}

}  // namespace platform::sdl
