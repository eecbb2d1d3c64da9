// The browser's build has no compositor: WebGL's textures always draw there, and pixman is not
// linked in.

#include "platform/sdl/renderer_choice.h"

namespace platform::sdl {

bool HasCompositor() { return false; }

std::unique_ptr<Renderer> MakeCompositor(SDL_Window*, bool, int, int, PictureCache&, SdlFontSource*) { return nullptr; }

}  // namespace platform::sdl
