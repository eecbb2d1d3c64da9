/*
 * Looks up two SDL2_image functions at run time and forwards calls to them. The first call of
 * either wrapper opens the library, and the outcome, the functions or the reason they are missing,
 * serves the later calls of both.
 */
#include "platform/sdl/sdl_image_library.h"

#include <SDL.h>

#include <mutex>
#include <string>

#include "platform/sdl/sdl_shared_library.h"

namespace platform::sdl {

namespace {

struct ImageLibrary {
  using LoadSizedSvgFunction = SDL_Surface* (*)(SDL_RWops*, int, int);
  using SavePngFunction = int (*)(SDL_Surface*, const char*);
  LoadSizedSvgFunction loadSizedSvg = nullptr;
  SavePngFunction savePng = nullptr;
  std::string missing;  // why it is not there, once tried
};

const ImageLibrary& Library() {
  static ImageLibrary library;
  static std::once_flag opened;
  // Other threads wait here until the first has finished, so none sees a half-filled table, and a
  // failed opening is not tried again.
  std::call_once(opened, [] {
    void* handle = OpenSdlLibrary("SDL2_image", library.missing);
    if (!handle) return;
    library.loadSizedSvg = reinterpret_cast<ImageLibrary::LoadSizedSvgFunction>(SDL_LoadFunction(handle, "IMG_LoadSizedSVG_RW"));
    library.savePng = reinterpret_cast<ImageLibrary::SavePngFunction>(SDL_LoadFunction(handle, "IMG_SavePNG"));
    if (library.loadSizedSvg && library.savePng) return;
    // Both or neither: when one function is absent the other is dropped too, so both wrappers fail
    // with the same reason.
    library.loadSizedSvg = nullptr;
    library.savePng = nullptr;
    library.missing = "SDL2_image lacks IMG_LoadSizedSVG_RW or IMG_SavePNG";
  });
  return library;
}

void SetMissing(const ImageLibrary& library) {
  SDL_SetError("the picture library SDL2_image is not available (%s)", library.missing.c_str());
}

}  // namespace

SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height) {
  const ImageLibrary& library = Library();
  if (!library.loadSizedSvg) {
    SetMissing(library);
    return nullptr;
  }
  return library.loadSizedSvg(source, width, height);
}

int SavePng(SDL_Surface* surface, const char* path) {
  const ImageLibrary& library = Library();
  if (!library.savePng) {
    SetMissing(library);
    return -1;
  }
  return library.savePng(surface, path);
}

}  // namespace platform::sdl
