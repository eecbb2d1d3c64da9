#pragma once
// Which renderer draws in a window: the textures where there is a GPU, the compositor where there
// is none. "auto" takes the accelerated SDL renderer unless there is none or it is a software GL
// (Mesa's llvmpipe, softpipe or swrast: the processor drawing through GL, several times dearer
// than the compositor); "gpu" and "software" choose by hand. Every choice is said in the log with
// its reason, and an accelerated renderer that cannot start hands over to the compositor.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/renderer.h"

namespace platform {
class Log;
}

namespace platform::sdl {

class PictureCache;
class SdlFontSource;

enum class RendererChoice { Auto, Gpu, Software };

// "auto", "gpu" or "software"; false for anything else.
bool ParseRendererChoice(std::string_view text, RendererChoice& out);
// Whether a GL renderer string names a GL that draws on the processor.
bool IsSoftwareGl(std::string_view glRenderer);

// The renderer for the window (offscreen: a surface of its own of width × height for a
// screenshot, unless "gpu" asks for textures), as `choice` asks. Null only in a build without the
// compositor when the textures cannot start either. `log` may be null.
std::unique_ptr<Renderer> MakeRenderer(SDL_Window* window, bool offscreen, int width, int height, RendererChoice choice,
                                       PictureCache& pictures, SdlFontSource* font, Log* log);

// Whether this build has the compositor: the desktop's has; the browser's draws with WebGL's
// textures alone (pixman_renderer.cpp, or no_compositor.cpp there).
bool HasCompositor();
// The compositor into the window's surface (offscreen: into a surface of its own of width ×
// height); null without one.
std::unique_ptr<Renderer> MakeCompositor(SDL_Window* window, bool offscreen, int width, int height,
                                         PictureCache& pictures, SdlFontSource* font);

}  // namespace platform::sdl
