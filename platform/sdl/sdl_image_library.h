#pragma once
// The picture library (SDL2_image), opened the first time a picture must be rasterised or a
// screenshot written. A start whose pictures are all kept on disk never needs it, and so never
// loads it and the dozen image codecs it brings: that start is a few milliseconds quicker and
// some megabytes smaller.

struct SDL_RWops;
struct SDL_Surface;

namespace platform::sdl {

// The SVG in `source` rasterised at width × height, or null with SDL's error set (also when the
// library is missing). Does not close `source`. Safe from any thread.
SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height);
// Writes the surface as a PNG file; 0, or -1 with SDL's error set.
int SavePng(SDL_Surface* surface, const char* path);

}  // namespace platform::sdl
