#include "platform/sdl/sdl_image_library.h"

#include <SDL.h>

#include <mutex>
#include <string>

namespace platform::sdl {

namespace {

#if defined(_WIN32)
constexpr const char* kLibraryNames[] = {"SDL2_image.dll"};
#elif defined(__APPLE__)
constexpr const char* kLibraryNames[] = {"libSDL2_image-2.0.0.dylib", "SDL2_image.framework/SDL2_image"};
#else
constexpr const char* kLibraryNames[] = {"libSDL2_image-2.0.so.0", "libSDL2_image.so"};
#endif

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
  std::call_once(opened, [] {
    for (const char* name : kLibraryNames) {
      void* handle = SDL_LoadObject(name);
      if (!handle) {
        if (library.missing.empty()) library.missing = SDL_GetError();
        continue;
      }
      // Kept open for the rest of the run.
      library.loadSizedSvg = reinterpret_cast<ImageLibrary::LoadSizedSvgFunction>(SDL_LoadFunction(handle, "IMG_LoadSizedSVG_RW"));
      library.savePng = reinterpret_cast<ImageLibrary::SavePngFunction>(SDL_LoadFunction(handle, "IMG_SavePNG"));
      if (library.loadSizedSvg && library.savePng) {
        library.missing.clear();
        return;
      }
      library.loadSizedSvg = nullptr;
      library.savePng = nullptr;
      library.missing = std::string(name) + " lacks IMG_LoadSizedSVG_RW or IMG_SavePNG";
    }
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
