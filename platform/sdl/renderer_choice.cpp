/*
 * Turns the requested choice into a renderer, falling back to the compositor when textures cannot
 * start or, under Auto, when their GL runs on the processor. The GL's name is known only once a
 * texture renderer exists, so one is created first and may be discarded. The reason for a fallback
 * is carried along for the log.
 */
#include "platform/sdl/renderer_choice.h"

#include "platform/log.h"
#include "platform/sdl/texture_renderer.h"

namespace platform::sdl {

// When the text matches nothing, out keeps its value. Case counts, so "GPU" is refused.
bool ParseRendererChoice(std::string_view text, RendererChoice& out) {
  if (text == "auto") out = RendererChoice::Auto;
  else if (text == "gpu") out = RendererChoice::Gpu;
  else if (text == "software") out = RendererChoice::Software;
  else return false;
  return true;
}

bool IsSoftwareGl(std::string_view glRenderer) {
  // Searched for as substrings, since drivers add details after the name. An empty name gives
  // false.
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (glRenderer.find(name) != std::string_view::npos) return true;
  return false;
}

std::unique_ptr<Renderer> MakeRenderer(SDL_Window* window, bool offscreen, int width, int height, RendererChoice choice,
                                       PictureCache& pictures, SdlFontSource* font, Log* log) {
  auto info = [log](const std::string& text) {
    if (log) log->Info(text);
  };
  auto compositor = [&]() { return MakeCompositor(window, offscreen, width, height, pictures, font); };
  // A screenshot is composited unless textures are asked for by name.
  if (HasCompositor() && (choice == RendererChoice::Software || (offscreen && choice == RendererChoice::Auto))) {
    info(choice == RendererChoice::Software ? "Renderer: pixman, as asked" : "Renderer: pixman, for the screenshot");
    return compositor();
  }
  std::string why;
  std::unique_ptr<TextureRenderer> textures = TextureRenderer::Create(window, pictures, font, why);
  if (textures && choice == RendererChoice::Auto && HasCompositor() && IsSoftwareGl(textures->GlRenderer())) {
    why = "the GL there is " + textures->GlRenderer() + ", which draws on the processor";
    // Destroyed before the compositor is made, because SDL does not allow a window's surface to be
    // combined with its rendering API.
    textures.reset();
  }
  if (textures) {
    info("Renderer: " + textures->Name() + (textures->GlRenderer().empty() ? "" : " on " + textures->GlRenderer()) +
         (choice == RendererChoice::Gpu ? ", as asked" : ", the accelerated renderer"));
    return textures;
  }
  if (!HasCompositor()) {
    if (log) log->Warning("The renderer did not start (" + why + "): nothing is drawn");
  } else if (choice == RendererChoice::Gpu) {
    if (log) log->Warning("The accelerated renderer did not start (" + why + "): pixman draws instead");
  } else {
    info("Renderer: pixman (" + why + ")");
  }
  return compositor();
}

}  // namespace platform::sdl
